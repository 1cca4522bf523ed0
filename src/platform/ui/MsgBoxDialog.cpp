#include "platform/ui/MsgBoxDialog.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace ui {

namespace {

const char* const kAnswer = "vbAnswer";
// Room a title bar takes besides its title: the window's icon and its
// buttons, as a window manager draws them.
constexpr int kTitleBarRoom = 160;

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    default: return QMessageBox::No;
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

QMessageBox* createMsgBox(const QString& prompt, int style, const QString& title, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setTextFormat(Qt::PlainText); // data may hold "<" and "&"
    // the system breaks lines with CR LF or a lone CR; a label breaks only at LF
    box->setText(QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    box->setWindowTitle(title);
    box->setIcon(iconOf(style));
    if (style & vbSystemModal)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);

    const auto answers = msgBoxButtons(style);
    std::vector<QPushButton*> buttons;
    for (int answer : answers) {
        QPushButton* b = box->addButton(standardButton(answer));
        b->setProperty(kAnswer, answer);
        buttons.push_back(b);
    }
    const std::size_t index = std::size_t((style >> 8) & 3);
    box->setDefaultButton(buttons[index < buttons.size() ? index : 0]);
    const int escape = msgBoxEscapeAnswer(style);
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i] == escape)
            box->setEscapeButton(buttons[i]);
    // a short prompt under a long title: the box is made wide enough for the
    // window manager to show the title whole, not cut in its middle
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarRoom;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

int msgBoxAnswer(const QMessageBox& box, int style)
{
    if (const QAbstractButton* b = box.clickedButton()) {
        const QVariant v = b->property(kAnswer);
        if (v.isValid())
            return v.toInt();
    }
    return msgBoxEscapeAnswer(style);
}

} // namespace ui
