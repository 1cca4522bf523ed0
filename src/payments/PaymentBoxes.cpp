/*
 * Sets up the input boxes of the payment windows and converts between their text and database
 * values. The SetUp functions attach typing and focus behaviour to an existing box, the Text
 * functions format a value for display, and the Of functions read typed text back. The remaining
 * functions build labelled rows in a window's grid and hook the focus of its controls.
 */
#include "payments/PaymentBoxes.h"

#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/TextBoxTools.h"
#include "core/TypingRules.h"
#include "platform/base/Clock.h"
#include "platform/ui/ValueText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <limits>

namespace payments {

void SetUpAmountBox(QLineEdit* box)
{
    core::SetTypingRule(box, core::TypingRule::Money);
    core::SelectAllOnFocus(box);
}

QString AmountText(const db::Value& amount) { return amount.isNull() ? QString() : amount.toCurrency().toMoneyText(); }

std::optional<db::Currency> AmountOf(const QString& text) { return db::Currency::parse(text.trimmed()); }

void SetUpPaymentDateBox(QLineEdit* box)
{
    core::OnFocusIn(box, [box] {
        if (box->text().isEmpty())
            box->setText(core::ShortDateText(platform::clock().now().date()));
        // Selecting comes after the fill, so today's date can be typed over at once.
        box->selectAll();
    });
    // A mouse press in a QLineEdit places the cursor, which would otherwise undo the selection
    // made on focus.
    core::KeepSelectionOnClick(box);
}

QString DateText(const db::Value& date) { return date.isNull() ? QString() : core::ShortDateText(date.toDate()); }

// Text that cannot be read as a date gives Null just as an empty box does, so the two must be told
// apart before this call.
db::Value DateOf(const QString& text)
{
    const auto date = core::ParseDateEntry(text.trimmed());
    return date ? db::Value(*date) : db::Value();
}

std::optional<db::Value> ReceiptNumberOf(const QString& text)
{
    const QString t = text.trimmed();
    // std::in_place yields a filled optional holding a Null value; a plain empty optional would
    // mean invalid text.
    if (t.isEmpty())
        return std::optional<db::Value>(std::in_place);
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // toLongLong also accepts a sign, so "+5" is turned away here. "007" passes as 7, while
    // 2147483648 parses but fails the qint32 limit below.
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            ok = false;
    if (!ok || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return std::optional<db::Value>(std::in_place, qint32(n));
}

// The search covers nested children too, but only those existing at the time of the call.
void EndCancelPressOnFocus(QWidget* window, QWidget* cancel, std::function<void()> clear)
{
    // every control of the window that can take the focus, but Cancel
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control != cancel && control->focusPolicy() != Qt::NoFocus)
            core::OnFocusIn(control, clear);
}

QLineEdit* MakeDescriptionBox(QWidget* window, const char* name)
{
    auto* box = new QLineEdit(window);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(30);
    // room for the 30 characters of an ordinary text, frame and margins too
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    // The width follows maxLength(), so a changed limit resizes the box as well.
    const QSize text(box->fontMetrics().horizontalAdvance(QString(box->maxLength(), u'n')) + 4, box->fontMetrics().height());
    box->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, box).width());
    // textEdited fires for the user's edits but not for setText, so a description loaded by code
    // keeps its capitals.
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { core::ProperCaseText(box); });
    return box;
}

// Three pairs starting at row 2 fill rows 2 to 4 and return 5, ready to be passed on as the next
// start.
int AddPromptedRows(QGridLayout* grid, QWidget* window, int row, std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    for (const auto& [prompt, box] : rows) {
        auto* label = new QLabel(QString::fromLatin1(prompt), window);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, 1, 2);
        ++row;
    }
    return row;
}

void AddPostedLabels(QGridLayout* grid, QWidget* window, int row, int column, QLabel* (&labels)[2],
                     const std::array<const char*, 2>& names)
{
    grid->addWidget(new QLabel(QStringLiteral("When Posted:"), window), row, column, Qt::AlignTop);
    for (int i = 0; i < 2; ++i) {
        labels[i] = new QLabel(window);
        labels[i]->setObjectName(QString::fromLatin1(names[std::size_t(i)]));
        ui::keepRoomForDateTime(*labels[i]);
        grid->addWidget(labels[i], row + i, column + 1, Qt::AlignTop);
    }
}

} // namespace payments
