/*
 * Builds the weekly hours page and moves its times between the pickers and the agency row. The
 * check boxes, both picker arrays and the table of field names share one index, 0 for Sunday to 6
 * for Saturday, whatever the order on the page. Loading and writing handle the times alone; the
 * open flags must be in the check boxes before write runs, since they decide which times are kept.
 */
#include "agencies/AgencyHours.h"

#include "agencies/AgencyRules.h"
#include "core/FocusEvents.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>

namespace agencies {

namespace {
// The pickers' names, Sunday to Saturday.
constexpr const char* kOpening[] = {"dpStartSun", "DTPicker1", "DTPicker3", "DTPicker5", "DTPicker7", "DTPicker9", "dpStartSat"};
// Same index as the opening names: day 3, Wednesday, has DTPicker5 and DTPicker6, its check box is
// Check5, and it stands in page row 3.
constexpr const char* kClosing[] = {"dpEndSun", "DTPicker2", "DTPicker4", "DTPicker6", "DTPicker8", "DTPicker10", "dpEndSat"};
// The check boxes' names, Sunday (Check2) to Saturday (Check8).
QString checkName(int day) { return QStringLiteral("Check") + QString::number(day + 2); }
// Monday first on the page, as the checks go.
constexpr int kPageOrder[] = {1, 2, 3, 4, 5, 6, 0};
} // namespace

AgencyHours::AgencyHours(QWidget* page, QGridLayout* layout, const std::function<bool()>& cancelPressed)
    : QObject(page), cancelPressed_(cancelPressed)
{
    layout->addWidget(new QLabel(QStringLiteral("Opens"), page), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Closes"), page), 0, 2);
    int row = 1;
    for (int day : kPageOrder) {
        days[size_t(day)] = new QCheckBox(QString::fromLatin1(AgencyDays()[size_t(day)].name), page);
        days[size_t(day)]->setObjectName(checkName(day));
        // The first pass makes the day's opening picker, the second its closing picker.
        for (auto [pickers, names] : {std::pair{&opening, kOpening}, {&closing, kClosing}}) {
            auto* picker = new QTimeEdit(page);
            picker->setObjectName(QString::fromLatin1(names[day]));
            picker->setDisplayFormat(QStringLiteral("hh:mm AP"));
            (*pickers)[size_t(day)] = picker;
        }
        layout->addWidget(days[size_t(day)], row, 0);
        layout->addWidget(opening[size_t(day)], row, 1);
        layout->addWidget(closing[size_t(day)], row, 2);
        ++row;
        connect(days[size_t(day)], &QCheckBox::clicked, this, &AgencyHours::EnableHourPickers);
        // Leaving the opening picker checks nothing, as the closing time may still be about to
        // change; CheckAllDays covers a day left that way.
        core::OnLostFocus(closing[size_t(day)], [this, day] {
            if (!cancelPressed_())
                CheckDayHours(day);
        });
    }
    // After seven days `row` is 8, the first empty row, which takes up the spare height.
    layout->setRowStretch(row, 1); // the days at the top of the page
}

void AgencyHours::EnableHourPickers()
{
    // The clicked signal does not come from setChecked, so call this after ticking days by code. A
    // check box that is itself disabled keeps its pickers disabled, even when ticked.
    for (size_t d = 0; d < days.size(); ++d) {
        const bool open = days[d]->isChecked();
        opening[d]->setEnabled(open && days[d]->isEnabled());
        closing[d]->setEnabled(open && days[d]->isEnabled());
    }
}

bool AgencyHours::CheckDayHours(int day)
{
    const size_t d = size_t(day);
    if (!days[d]->isChecked() || ClosingAfterOpening(opening[d]->time(), closing[d]->time()))
        return true;
    ui::MsgBox(ClosingTimeMessage(), ui::vbInformation);
    opening[d]->setFocus();
    return false;
}

bool AgencyHours::CheckAllDays()
{
    // Stops at the first day that fails, so one message appears and the focus stays on that day's
    // opening picker.
    for (int day : kHoursCheckOrder)
        if (!CheckDayHours(day))
            return false;
    return true;
}

void AgencyHours::load(const db::Recordset& row)
{
    for (size_t d = 0; d < days.size(); ++d) {
        const AgencyDay& day = AgencyDays()[d];
        const db::Value start = row.value(QString::fromLatin1(day.startTime));
        const db::Value end = row.value(QString::fromLatin1(day.endTime));
        opening[d]->setTime(start.isNull() ? QTime(8, 0) : start.toDateTime().time());
        closing[d]->setTime(end.isNull() ? QTime(17, 0) : end.toDateTime().time());
    }
}

void AgencyHours::write(db::Recordset& row) const
{
    for (size_t d = 0; d < days.size(); ++d) {
        const AgencyDay& day = AgencyDays()[d];
        const bool open = days[d]->isChecked();
        // A closed day's times are not kept: one saved closed with 09:00 to 12:00 comes back from
        // load as 08:00 to 17:00.
        row[QString::fromLatin1(day.startTime)] = open ? db::Value(StoredTimeOfDay(opening[d]->time())) : db::Value();
        row[QString::fromLatin1(day.endTime)] = open ? db::Value(StoredTimeOfDay(closing[d]->time())) : db::Value();
    }
}

} // namespace agencies
