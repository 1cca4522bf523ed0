#include "cases/CaseNotes.h"

#include "cases/TemporaryFiles.h"
#include "cases/frmCaseMaint.h"
#include "core/FileTools.h"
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

namespace cases {

namespace {

const QString kResetFamily = QStringLiteral("MS Sans Serif");
constexpr qreal kResetPointSize = 8;

} // namespace

CaseNotes::CaseNotes(frmCaseMaint& w) : w_(w)
{
    w.rtxtNotes->installEventFilter(this);
    connect(w.cmdResetFont, &QPushButton::clicked, this, &CaseNotes::ResetNotesFont);
    connect(w.cmdViewNotes, &QPushButton::clicked, this, &CaseNotes::ShowNotesInNotepad);
    connect(w.SSIndexTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == frmCaseMaint::Notes)
            caretToEnd();
    });
}

void CaseNotes::caretToEnd()
{
    QTextCursor c = w_.rtxtNotes->textCursor();
    c.movePosition(QTextCursor::End);
    w_.rtxtNotes->setTextCursor(c);
}

void CaseNotes::InsertNotesStamp()
{
    w_.rtxtNotes->textCursor().insertText(core::NotesStamp(platform::clock().now(), core::session().CurrentUserName));
    w_.rtxtNotes->ensureCursorVisible();
}

void CaseNotes::ResetNotesFont()
{
    ui::WaitCursor hourglass;
    QTextEdit* box = w_.rtxtNotes;
    if (!box->document()->isEmpty()) {
        QTextCharFormat f;
        f.setFontFamilies({kResetFamily});
        f.setFontPointSize(kResetPointSize);
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        QTextCursor all(box->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(f);
        box->setCurrentCharFormat(f);
        caretToEnd();
    }
    w_.cmdResetFont->setFocus();
}

bool CaseNotes::ShowNotesInNotepad()
{
    ui::WaitCursor hourglass;
    const QString path = core::GetTempFileNameText(QStringLiteral("CV"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write((w_.rtxtNotes->document()->toPlainText() + u'\n').toUtf8()) < 0 || !file.flush()) {
        if (!path.isEmpty())
            QFile::remove(path);
        ui::MsgBox(QStringLiteral("The notes could not be written to a temporary file.\n") + file.errorString(),
                   ui::vbExclamation);
        return false;
    }
    file.close();
    // the editor reads the file after it has started: it goes when the program ends
    cases::RemoveAtProgramEnd(path);
    if (!ui::OpenInTextEditor(path)) {
        ui::MsgBox(QStringLiteral("The text editor could not be started."), ui::vbExclamation);
        return false;
    }
    return true;
}

bool CaseNotes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == w_.rtxtNotes) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
                if (event->type() == QEvent::KeyPress && !w_.rtxtNotes->isReadOnly() && w_.rtxtNotes->isEnabled())
                    InsertNotesStamp();
                event->accept();
                return true;
            }
            break;
        case QEvent::FocusIn:
            w_.SSIndexTab1->setCurrentIndex(frmCaseMaint::Notes);
            w_.setDefaultButton(nullptr);
            caretToEnd();
            break;
        case QEvent::FocusOut:
            w_.setDefaultButton(w_.OkButton);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace cases
