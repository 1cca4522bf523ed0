/*
 * Builds and runs a form with two digit-only ID boxes, each paired with a frame of label lines. A
 * change in a box goes through its Show method to showLines, which asks the derived class's
 * linesOf for the text and spreads it over that frame's labels. Proceed checks that both boxes are
 * filled and hands their texts to the derived class's combine; on true, boxes and lines are
 * emptied for the next pair. The Design kept in design_ steers key filtering, clearing and placing
 * after construction.
 */
#include "core/CombineWindow.h"

#include "core/LayoutHelpers.h"
#include "core/WindowParts.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace {

// Appends its labels to `lines` as well as to the frame, so the caller can fill them later by
// index. Each is named from lineName and its position: "Label2" with count 6 gives Label2_0 to
// Label2_5.
QGroupBox* frameOf(QWidget* parent, const QString& title, const QString& name, QList<QLabel*>& lines, const char* lineName,
                   int count, int width, bool elide)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < count; ++i) {
        QLabel* line = elide ? new ui::ElidedLabel(frame) : new QLabel(frame);
        line->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(lineName)).arg(i));
        line->setMinimumWidth(width);
        lines << line;
        layout->addWidget(line);
    }
    // The stretch takes the spare height, keeping the lines together at the top of the frame.
    layout->addStretch(1);
    return frame;
}

} // namespace

// Nothing here sets a box's text, so linesOf, which a derived class must supply, is not called
// while that class is still unbuilt.
CombineWindow::CombineWindow(const QString& name, const Texts& texts, const Design& design) : ui::Form(name), design_(design)
{
    setWindowTitle(texts.caption);
    const QString prompts[2] = {texts.sourcePrompt, texts.destinationPrompt};
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // Lets eventFilter see the box's keys before the box does; without it letters could be
        // typed.
        Text1[i]->installEventFilter(this);
        Label1[i] = new QLabel(prompts[i], this);
        Label1[i]->setBuddy(Text1[i]);
    }
    QGroupBox* source = frameOf(this, texts.sourceFrame, texts.sourceFrameName, Label2, "Label2", design.lines, design.lineWidth,
                                design.elideLines);
    QGroupBox* destination = frameOf(this, texts.destinationFrame, texts.destinationFrameName, Label3, "Label3", design.lines,
                                     design.lineWidth, design.elideLines);
    cmdProceed = new QPushButton(QStringLiteral("&Proceed"), this);
    cmdProceed->setObjectName(QStringLiteral("cmdProceed"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(texts.cancelName);
    if (design.enter != EnterKey::Nothing)
        setDefaultButton(design.enter == EnterKey::Cancels ? cancelButton : cmdProceed);
    setCancelButton(cancelButton);

    // textChanged also fires for changes made by code, so setting an ID from a program shows its
    // lines too. With emptiedBoxClears off, emptying the box leaves the last lines standing.
    connect(Text1[0], &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty() || design_.emptiedBoxClears)
            ShowSource();
    });
    connect(Text1[1], &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty() || design_.emptiedBoxClears)
            ShowDestination();
    });
    connect(cmdProceed, &QPushButton::clicked, this, &CombineWindow::cmdProceed_Click);
    connect(cancelButton, &QPushButton::clicked, this, [this] { unload(); });

    auto* grid = new QGridLayout(this);
    if (design.arrangement == Arrangement::Stacked) {
        for (QLabel* prompt : Label1)
            prompt->setWordWrap(true);
        grid->addWidget(Label1[0], 0, 0, Qt::AlignTop);
        grid->addWidget(Text1[0], 1, 0, Qt::AlignTop);
        // The source side takes grid rows 0 to 2 and the destination side rows 3 to 5, each frame
        // spanning its three rows.
        grid->addWidget(source, 0, 1, 3, 1);
        grid->addWidget(Label1[1], 3, 0, Qt::AlignTop);
        grid->addWidget(Text1[1], 4, 0, Qt::AlignTop);
        grid->addWidget(destination, 3, 1, 3, 1);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(cmdProceed);
        buttons->addWidget(cancelButton);
        buttons->addStretch(1);
        grid->addLayout(buttons, 0, 2, 6, 1);
        // Rows 2 and 5 hold nothing in the first column, so spare height goes below each box
        // instead of between prompt and box.
        grid->setRowStretch(2, 1);
        grid->setRowStretch(5, 1);
    } else {
        for (int i = 0; i < 2; ++i) {
            // Each side has two columns: 0 and 1 for the source, 2 and 3 for the destination. The
            // frames below span the same pairs.
            grid->addWidget(Label1[i], 0, i * 2);
            grid->addWidget(Text1[i], 0, i * 2 + 1);
        }
        grid->addWidget(source, 1, 0, 1, 2);
        grid->addWidget(destination, 1, 2, 1, 2);
        auto* buttons = core::ButtonsAtRight({cmdProceed, cancelButton});
        grid->addLayout(buttons, 2, 0, 1, 4);
    }
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], cmdProceed);
    setTabOrder(cmdProceed, cancelButton);
    // Takes the larger of layout hint and designed size in each direction, then makes the result
    // the minimum. An unset `smallest` leaves the hint as it is.
    resize(sizeHint().expandedTo(design.smallest));
    setMinimumSize(size());
}

bool CombineWindow::eventFilter(QObject* watched, QEvent* event)
{
    // 0 is the source box, 1 the destination box; -1 marks any other watched object, which goes
    // straight to the base class.
    const int box = watched == Text1[0] ? 0 : watched == Text1[1] ? 1 : -1;
    if (box >= 0 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // These keys skip the digit check and the base filter and go on to the box, so leaving
            // it and using the default or cancel button keep working.
            return false;
        default:
            break;
        }
        // digits only; anything else that types beeps (with controlKeysBeep
        // the clipboard keys too: only Backspace edits)
        const QString text = key->text();
        // With controlKeysBeep, a key that yields text passes only if it is Backspace or a digit
        // up to '9', so Ctrl+V arriving as a control character beeps. Otherwise just the first
        // character counts: a printable non-digit such as "a" beeps, while control characters
        // pass.
        const bool beeps = design_.controlKeysBeep ? !text.isEmpty() && text != QStringLiteral("\b")
                                                         && !(text.size() == 1 && text[0].isDigit() && text[0] <= u'9')
                                                   : !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit();
        if (beeps) {
            QApplication::beep();
            // True swallows the key, so the box never receives it.
            return true;
        }
    } else if (box >= 0 && event->type() == QEvent::FocusOut && design_.reshowOnLeave) {
        // the side follows its box when the focus leaves it
        showLines(Text1[box], box == 0 ? Label2 : Label3);
    }
    return ui::Form::eventFilter(watched, event);
}

void CombineWindow::showEvent(QShowEvent* e)
{
    ui::Form::showEvent(e);
    // placed_ limits the move to the first showing; a window hidden and shown again stays where
    // the person left it.
    if (!placed_ && design_.bottomLeft) {
        placed_ = true;
        MoveToScreenBottomLeft(this);
    }
}

void CombineWindow::showLines(QLineEdit* box, const QList<QLabel*>& lines)
{
    // Clearing every label first keeps lines of the previous ID from staying below a shorter
    // answer.
    for (QLabel* line : lines)
        line->clear();
    // linesOf is therefore not called with an empty ID.
    if (box->text().isEmpty())
        return;
    const QStringList shown = linesOf(box->text());
    // Stops at the shorter list: with 6 labels, 4 lines leave two labels blank, and of 8 lines the
    // last two are dropped.
    for (int i = 0; i < lines.size() && i < shown.size(); ++i)
        lines[i]->setText(shown[i]);
}

void CombineWindow::ShowSource() { showLines(Text1[0], Label2); }

void CombineWindow::ShowDestination() { showLines(Text1[1], Label3); }

void CombineWindow::cmdProceed_Click()
{
    if (Text1[0]->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("You must first provide a source ID."), ui::vbInformation);
        Text1[0]->setFocus();
        return;
    }
    if (Text1[1]->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("You must first provide a destination ID."), ui::vbInformation);
        Text1[1]->setFocus();
        return;
    }
    // Disabled while combine runs, so a click during its messages cannot start a second combine;
    // enabled again whether or not it was done.
    cmdProceed->setEnabled(false);
    if (combine(Text1[0]->text(), Text1[1]->text())) {
        for (QLineEdit* box : Text1) {
            const QSignalBlocker quiet(box); // emptied boxes look nothing up
            box->clear();
        }
        // Needed because the blocked signals do not reach showLines, and with emptiedBoxClears off
        // they would not clear the lines anyway.
        for (QLabel* line : Label2 + Label3)
            line->clear();
    }
    cmdProceed->setEnabled(true);
}

} // namespace core
