#include "reference/CombineWindow.h"

#include "core/LayoutHelpers.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference {

namespace {

QGroupBox* frameOf(QWidget* parent, const QString& title, const QString& name, QList<QLabel*>& lines, int count,
                   const char* lineName)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < count; ++i) {
        auto* line = new QLabel(frame);
        line->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(lineName)).arg(i));
        line->setMinimumWidth(220);
        lines << line;
        layout->addWidget(line);
    }
    layout->addStretch(1);
    return frame;
}

} // namespace

CombineWindow::CombineWindow(const QString& name, CombineKind kind, const Texts& texts) : ui::Form(name), kind_(kind)
{
    setWindowTitle(texts.caption);
    const int lines = kind == CombineKind::Jurisdictions ? 6 : 7;
    const QString prompts[2] = {texts.sourcePrompt, texts.destinationPrompt};
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->installEventFilter(this);
        Label1[i] = new QLabel(prompts[i], this);
        Label1[i]->setWordWrap(true);
        Label1[i]->setBuddy(Text1[i]);
    }
    QGroupBox* source = frameOf(this, texts.sourceFrame, texts.sourceFrameName, Label2, lines, "Label2");
    QGroupBox* destination = frameOf(this, texts.destinationFrame, texts.destinationFrameName, Label3, lines, "Label3");
    cmdProceed = new QPushButton(QStringLiteral("&Proceed"), this);
    cmdProceed->setObjectName(QStringLiteral("cmdProceed"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(texts.cancelName);
    setDefaultButton(texts.enterCancels ? cancelButton : cmdProceed);
    setCancelButton(cancelButton);

    connect(Text1[0], &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            ShowSource();
    });
    connect(Text1[1], &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            ShowDestination();
    });
    connect(cmdProceed, &QPushButton::clicked, this, &CombineWindow::cmdProceed_Click);
    connect(cancelButton, &QPushButton::clicked, this, [this] { unload(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1[0], 0, 0, Qt::AlignTop);
    grid->addWidget(Text1[0], 1, 0, Qt::AlignTop);
    grid->addWidget(source, 0, 1, 3, 1);
    grid->addWidget(Label1[1], 3, 0, Qt::AlignTop);
    grid->addWidget(Text1[1], 4, 0, Qt::AlignTop);
    grid->addWidget(destination, 3, 1, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdProceed);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 6, 1);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(5, 1);
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], cmdProceed);
    setTabOrder(cmdProceed, cancelButton);
    // the designed size is also the smallest
    resize(sizeHint().expandedTo(QSize(536, 312)));
    setMinimumSize(size());
}

bool CombineWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
        }
        // digits and Backspace only; anything else that types (the clipboard keys too) beeps
        const QString text = key->text();
        if (!text.isEmpty() && text != QStringLiteral("\b") && !(text.size() == 1 && text[0].isDigit() && text[0] <= u'9')) {
            QApplication::beep();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void CombineWindow::showLines(QLineEdit* box, const QList<QLabel*>& lines)
{
    for (QLabel* line : lines)
        line->clear();
    if (box->text().isEmpty())
        return;
    const QStringList shown = RecordDisplayLines(kind_, box->text());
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
    cmdProceed->setEnabled(false);
    const CombineOutcome outcome = CombineRecords(kind_, Text1[0]->text(), Text1[1]->text());
    if (outcome == CombineOutcome::Complete) {
        for (QLineEdit* box : Text1) {
            const QSignalBlocker quiet(box); // emptied boxes look nothing up
            box->clear();
        }
        for (QLabel* line : Label2 + Label3)
            line->clear();
    }
    cmdProceed->setEnabled(true);
}

frmCombineJurisdictions::frmCombineJurisdictions()
    : CombineWindow(QStringLiteral("frmCombineJurisdictions"), CombineKind::Jurisdictions,
                    {QStringLiteral("Combine Jurisdictions"), QStringLiteral("Jurisdiction ID to move:"),
                     QStringLiteral("Destination Jurisdiction ID:"), QStringLiteral("Jurisdiction to Move "),
                     QStringLiteral("Destination Jurisdiction"), QStringLiteral("Frame1"), QStringLiteral("Frame2"),
                     QStringLiteral("SSCommand1"), true})
{
}

void frmCombineJurisdictions::showEvent(QShowEvent* e)
{
    CombineWindow::showEvent(e);
    if (!placed_) {
        placed_ = true;
        core::MoveToScreenBottomLeft(this);
    }
}

frmCombineProbationOfficers::frmCombineProbationOfficers()
    : CombineWindow(QStringLiteral("frmCombineProbationOfficers"), CombineKind::ProbationOfficers,
                    {QStringLiteral("Combine Probation Officers"), QStringLiteral("Probation Officer ID to move:"),
                     QStringLiteral("Destination Probation Officer ID:"), QStringLiteral("Probation Officer to Move "),
                     QStringLiteral("Destination Probation Officer "), QStringLiteral("Frame3"), QStringLiteral("Frame1"),
                     QStringLiteral("cmdCancel"), false})
{
}

} // namespace reference
