/*
 * Shows one notice for editing on top of the general table detail window. Most boxes are bound to
 * their columns when they are built, but the four date boxes are not: recordOpened fills them from
 * the record and writeUnbound puts them back. kDates ties those boxes to their columns, and the
 * focus checks, ValidateRecord and both copying methods work from it, so a change to a date box
 * belongs there as well as in the constructor's table.
 */
#include "notices/frmMMMaintNotice.h"

#include "notices/NoticeList.h"

#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

namespace {

// The four date boxes: box number, column, required.
struct DateBox {
    // The index into Text, which is also the number n in the constructor's table.
    int box;
    const char* column;
    // Passed to ValidateDateEntry, which decides with it whether the box may stay empty.
    bool required;
};
constexpr DateBox kDates[] = {{7, "Date Sent", true},
                              {8, "Notice Date", true},
                              {9, "Date Completed", false},
                              {10, "Next Scheduled Visit", false}};

} // namespace

frmMMMaintNotice::frmMMMaintNotice() : TableDetailWindow(QStringLiteral("frmMMMaintNotice"), NoticeDetailSpec())
{
    setWindowTitle(QStringLiteral("Mail Merge Notice Detail"));
    struct Box {
        int n;
        const char* prompt;
        const char* column; // "" for a date box
        int maxLength;
    };
    // The order here sets both the rows on screen and the tab order; the numbers don't. Text3
    // comes first, and Text11 follows Text6.
    const Box boxes[] = {{3, "Database ID", "ID", 0},
                         {1, "Name", "Name", 45},
                         {2, "Sort Name", "Sort Name", 46},
                         {4, "Address Line 1", "Address Line 1", 40},
                         {5, "Address Line 2", "Address Line 2", 40},
                         {6, "Address Line 3", "Address Line 3", 40},
                         {11, "Probation Officer", "Probation_Officer", 50},
                         {12, "Office Name", "Location_Name", 40},
                         {13, "Office Address 1", "Location_Address_1", 30},
                         {14, "Office Address 2", "Location_Address_2", 30},
                         {15, "Office Address 3", "Location_Address_3", 30},
                         {7, "Date Sent", "", 40},
                         {8, "Notice Date", "", 40},
                         {9, "Date Completed", "", 40},
                         {10, "Next Sch. Visiit", "", 40},
                         {16, "Hours Assigned", "Hours Assigned", 40},
                         {17, "Hours Completed", "Hours_Completed", 40},
                         {18, "Hours Remaining", "Hours_Remaining", 40}};
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    int leftRow = 0, rightRow = 0;
    std::vector<QWidget*> order;
    for (const Box& b : boxes) {
        const QByteArray name = "Text" + QByteArray::number(b.n);
        QLineEdit* box = lineBox(name.constData(), b.n == 3 ? 0 : b.maxLength);
        Text[b.n] = box;
        order.push_back(box);
        // An empty column name leaves the box unbound, which keeps the four dates to recordOpened
        // and writeUnbound.
        if (*b.column)
            bind(box, QString::fromLatin1(b.column));
        // Dates and hours go to the right, the rest to the left: 9 and 16 go right, 12 goes left.
        // Each side counts its own rows, so Text16 lands in right row 4, after the four dates.
        const bool rightColumn = (b.n >= 7 && b.n <= 10) || b.n >= 16;
        if (rightColumn) {
            core::SizeAsDateBox(box);
            addPrompted(right, rightRow++, 0, QString::fromLatin1(b.prompt), box);
        } else {
            addPrompted(left, leftRow++, 0, QString::fromLatin1(b.prompt), box);
        }
    }
    Text[3]->setEnabled(false);
    Text[3]->setMaximumWidth(100);
    left->setColumnStretch(1, 1);
    // rightRow is now 7, the first free row. Its stretch takes up the spare height, so the seven
    // boxes stay together at the top beside the longer left column.
    right->setRowStretch(rightRow, 1);
    for (const DateBox& d : kDates) {
        const int n = d.box;
        // n is captured by value because the handler runs long after the loop has ended.
        core::OnLostFocus(Text[n], [this, n] {
            if (!cancelPressed())
                checkDate(n);
        });
    }
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addSpacing(16);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addStretch(1);
    addFooter(layout, Label4);
    order.push_back(OkButton);
    order.push_back(CancelButton);
    core::SetTabOrder(order);
    resize(760, 470);
    finishControls();
}

// The box number must be one from kDates, 7 to 10, since d stays null for another and is used
// without a test. Both callers take it from that table.
bool frmMMMaintNotice::checkDate(int box)
{
    const DateBox* d = nullptr;
    for (const DateBox& x : kDates)
        if (x.box == box)
            d = &x;
    if (!core::ValidateDateEntry(Text[box]->text(), d->required)) {
        Text[box]->setFocus();
        return false;
    }
    return true;
}

// Stops at the first bad date, so the focus stays in that box instead of moving on to a later one.
// Unlike the focus handlers, it does not ask whether Cancel is pressed.
bool frmMMMaintNotice::ValidateRecord()
{
    for (const DateBox& d : kDates)
        if (!checkDate(d.box))
            return false;
    return true;
}

void frmMMMaintNotice::recordOpened()
{
    db::Recordset* row = edit_.recordset();
    if (!row)
        return;
    for (const DateBox& d : kDates) {
        const db::Value v = row->Fields(QString::fromLatin1(d.column)).value();
        // A Null must clear the box, or it would keep the text it held before.
        if (v.isNull()) {
            Text[d.box]->clear();
            continue;
        }
        const QDateTime at = v.toDateTime();
        QString text = core::ShortDateText(at.date());
        // The time is added only when it isn't midnight: a value at 14:30 shows the date and
        // "14:30:00", one at midnight the date alone.
        if (at.time() != QTime(0, 0))
            text += u' ' + at.time().toString(QStringLiteral("HH:mm:ss"));
        Text[d.box]->setText(text);
    }
}

// The base class writes its own unbound values first. An empty date, or one that can't be parsed,
// is then stored as Null, so clearing Date Completed removes the stored date.
void frmMMMaintNotice::writeUnbound(db::Recordset& row)
{
    TableDetailWindow::writeUnbound(row);
    for (const DateBox& d : kDates) {
        const QString text = Text[d.box]->text().trimmed();
        const auto date = core::ParseDateEntry(text);
        row[QString::fromLatin1(d.column)] = text.isEmpty() || !date ? db::Value() : db::Value(*date);
    }
}

} // namespace notices
