/*
 * Handles the notes box of the case window: date and user stamps, font reset, a copy for an
 * external editor, and the caret and default button as focus comes and goes. The box exists only
 * once its page is made, so box() makes the page before handing it out and the event filter is
 * attached through whenMade. The filter drives the stamp and the focus rules, while the buttons
 * reach their methods through signals.
 */
#include "cases/CaseNotes.h"

#include "cases/CaseTabControls.h"
#include "cases/TemporaryFiles.h"
#include "core/FileTools.h"
#include "core/LazyPage.h"
#include "core/NotesBox.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

#include <utility>

namespace cases {

namespace {

const QString kResetFamily = QStringLiteral("MS Sans Serif");
constexpr qreal kResetPointSize = 8;

} // namespace

CaseNotes::CaseNotes(Parts parts) : c_(std::move(parts))
{
    c_.page->whenMade([this] { (*c_.rtxtNotes)->installEventFilter(this); });
    connect(c_.cmdResetFont, &QPushButton::clicked, this, &CaseNotes::ResetNotesFont);
    connect(c_.cmdViewNotes, &QPushButton::clicked, this, &CaseNotes::ShowNotesInNotepad);
    connect(c_.SSIndexTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == CaseTabControls::Notes)
            caretToEnd();
    });
}

QTextEdit* CaseNotes::box() const
{
    c_.page->make();
    return *c_.rtxtNotes;
}

void CaseNotes::caretToEnd()
{
    QTextCursor c = box()->textCursor();
    c.movePosition(QTextCursor::End);
    // textCursor() returns a copy, so moving it has no effect on the box until it is set back.
    box()->setTextCursor(c);
}

void CaseNotes::InsertNotesStamp()
{
    // Selected text is replaced by the stamp, as insertText does with a selection.
    box()->textCursor().insertText(core::NotesStamp(platform::clock().now(), core::session().CurrentUserName));
    box()->ensureCursorVisible();
}

void CaseNotes::ResetNotesFont()
{
    ui::WaitCursor hourglass;
    QTextEdit* notes = box();
    if (!notes->document()->isEmpty()) {
        QTextCharFormat f;
        f.setFontFamilies({kResetFamily});
        f.setFontPointSize(kResetPointSize);
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        QTextCursor all(notes->document());
        all.select(QTextCursor::Document);
        // Merging changes only the family, size, weight and italics set above; other formatting,
        // such as colour or underline, stays.
        all.mergeCharFormat(f);
        notes->setCurrentCharFormat(f);
        caretToEnd();
    }
    c_.cmdResetFont->setFocus();
}

bool CaseNotes::ShowNotesInNotepad()
{
    ui::WaitCursor hourglass;
    const QString path = core::GetTempFileNameText(QStringLiteral("CV"));
    QFile file(path);
    // flush is part of the test because write may only fill a buffer, and a full disk can show up
    // first when that is emptied. The conditions run left to right, so nothing is opened for an
    // empty path.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write((box()->document()->toPlainText() + u'\n').toUtf8()) < 0 || !file.flush()) {
        if (!path.isEmpty())
            QFile::remove(path);
        ui::MsgBox(QStringLiteral("The notes could not be written to a temporary file.\n") + file.errorString(),
                   ui::vbExclamation);
        return false;
    }
    file.close();
    // the editor reads the file after it has started: it goes when the program ends
    cases::RemoveAtProgramEnd(path);
    // Handed to OpenInTextEditor as its failure callback and also called here when that returns
    // false.
    const auto failed = [] { ui::MsgBox(QStringLiteral("The text editor could not be started."), ui::vbExclamation); };
    if (!ui::OpenInTextEditor(path, failed)) {
        failed();
        return false;
    }
    return true;
}

bool CaseNotes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == *c_.rtxtNotes) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            // Accepting ShortcutOverride makes Qt deliver F12 as a key press instead of triggering
            // a shortcut. The stamp waits for that KeyPress, so the two events do not insert it
            // twice. In a read-only or disabled box the key is swallowed without a stamp.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
                if (event->type() == QEvent::KeyPress && !box()->isReadOnly() && box()->isEnabled())
                    InsertNotesStamp();
                event->accept();
                return true;
            }
            break;
        case QEvent::FocusIn:
            c_.SSIndexTab1->setCurrentIndex(CaseTabControls::Notes);
            c_.setOkDefault(false);
            caretToEnd();
            break;
        case QEvent::FocusOut:
            c_.setOkDefault(true);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace cases
