/*
 * Moves a schedule row's values between the record and the controls that are not bound to it.
 * fillUnbound and the show methods go from row to window, and writeUnbound goes back before a
 * save. readCase does both: it puts the case's client into the row, which showClient then reads,
 * so it has to run first, and its answer is what showHours needs. The case and client reads each
 * open and close their own connection, and their errors go to the record's data source.
 */
#include "scheduling/ScheduleView.h"

#include "core/CaseTotals.h"
#include "core/Connections.h"
#include "core/DateEntry.h"
#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "scheduling/ScheduleHours.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace scheduling {

namespace {

// Paired by position with the ratings boxes that ScheduleControlsOf sets; both must keep the same
// order.
const char16_t* const kRatingColumns[4] = {u"Rating_Attendance", u"Rating_Attitude", u"Rating_Punctuality",
                                           u"Rating_Work_Quality"};

QString stampText(const db::Value& v)
{
    if (v.isNull())
        return QString();
    // Only a real date value gets the date format; other kinds, such as the names of who posted or
    // updated, are shown as their text.
    return v.kind() == db::Value::Kind::Date ? core::GeneralDateText(v.toDateTime()) : v.toString();
}

} // namespace

QString DateBoxText(const db::Value& v) { return v.isNull() ? QString() : core::ShortDateText(v.toDate()); }

db::Value DateBoxValue(const QString& text)
{
    const std::optional<QDate> d = core::ParseDateEntry(text);
    return d ? db::Value(*d) : db::Value();
}

// writeUnbound stores the chosen position, not the word, so with this list 1 is Excellent and 5 is
// Failed. Inserting or reordering entries would change the meaning of ratings already stored.
QStringList RatingEntries()
{
    return {QString(),
            QStringLiteral("Excellent"),
            QStringLiteral("Good"),
            QStringLiteral("Fair"),
            QStringLiteral("Poor"),
            QStringLiteral("Failed")};
}

void ScheduleView::fillUnbound(const db::Recordset& rs)
{
    c_.starting->setText(DateBoxText(rs.value(u"Date Starting")));
    c_.ending->setText(DateBoxText(rs.value(u"Date Ending")));
    for (int i = 0; i < 4; ++i) {
        const db::Value v = rs.value(kRatingColumns[i]);
        QComboBox* box = c_.ratings[i];
        // A Null rating, or one outside the list's positions, shows as no choice (-1).
        box->setCurrentIndex(v.isNull() || v.toInt() < 0 || v.toInt() >= box->count() ? -1 : v.toInt());
    }
    c_.agencyList->setBoundText(db::Value(rs.value(u"Agency ID").toInt()));
    c_.caseList->setBoundText(db::Value(rs.value(u"Case ID").toInt()));
    const db::Value minutes = rs.value(u"Total_Minutes");
    if (minutes.isNull())
        c_.minutes->setCurrentIndex(c_.minutes->findText(QStringLiteral("0")));
    else
        showMinutes(minutes.toLong());
}

void ScheduleView::showMinutes(qint64 minutes)
{
    const QString text = QString::number(minutes);
    // For example, 20 is added to a list with a step of 15. Without the entry nothing could be
    // selected, and writeUnbound, which reads the minutes from the list's text, would lose the
    // stored value. The test keeps an entry from being added twice.
    if (c_.minutes->findText(text) < 0)
        c_.minutes->addItem(text); // minutes off the step (stored before it changed)
    c_.minutes->setCurrentIndex(c_.minutes->findText(text));
}

std::optional<qint64> ScheduleView::readCase(db::Recordset& rs, qint32 caseId, bool editable, bool addMode)
{
    // With no case yet, an editable window keeps the list enabled so that one can be chosen; a
    // window that is not editable gets it disabled.
    if (caseId == 0 || !editable) {
        c_.caseList->setEnabled(editable);
        return std::nullopt;
    }
    // Starts at 0, so a failed connection or a case not on file answers 0, for which showHours
    // draws no line, just as for none.
    std::optional<qint64> hoursAssigned = 0;
    db::Connection c;
    if (core::OpenConnection(c, core::session().MainConnectionString)) {
        try {
            const db::ResultTable t =
                c.Query(QStringLiteral("SELECT [People ID], [Hours Assigned] FROM Cases WHERE [ID] = ?"), {db::Value(caseId)});
            if (const auto row = db::FirstNamedRow(t)) {
                // This changes only the row in memory; nothing is saved here.
                rs[u"Client ID"] = (*row)[u"People ID"];
                const db::Value& hours = (*row)[u"Hours Assigned"];
                hoursAssigned = hours.isNull() ? std::nullopt : std::optional<qint64>(hours.toLong());
            }
            if (addMode) {
                // the hours still open on the case
                const HoursAndMinutes open =
                    ProposedHours(hoursAssigned.value_or(0), OtherSchedulesTotal(c, caseId, rs.value(u"ID").toInt()));
                // Row and controls are set together, so that the window shows the same offer the
                // row holds.
                rs[u"Total Hours"] = db::Value(open.hours);
                rs[u"Total_Minutes"] = db::Value(open.minutes);
                c_.hours->setText(QString::number(open.hours));
                showMinutes(open.minutes);
            }
        } catch (const db::DbError& e) {
            c_.record->reportError(e);
        }
        core::CloseConnection(c);
    }
    c_.caseList->setEnabled(false);
    return hoursAssigned;
}

void ScheduleView::showClient(const db::Recordset& rs)
{
    // Cleared first, so that no return below leaves the previous client's lines on screen.
    for (QLabel* l : c_.clientInfo)
        l->clear();
    const db::Value id = rs.value(u"Client ID");
    if (id.isNull())
        return; // no client stored yet
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        const db::ResultTable t = c.Query(QStringLiteral("SELECT [First Name], [Last Name], [Address Line 1], [Address Line 2], "
                                                         "City, State, [Postal Code] FROM Clients WHERE [ID] = ?"),
                                          {id});
        if (const auto found = db::FirstNamedRow(t); !found) {
            // The client is not on file: its ID takes the place of the name and address.
            c_.clientInfo[1]->setText(QStringLiteral("Client ID: ") + id.toString());
        } else {
            const db::NamedRow& row = *found;
            c_.clientInfo[0]->setText(row[u"First Name"].toString() + u' ' + row[u"Last Name"].toString());
            // next moves on only for a filled address line, so the city closes up the gap: with no
            // second line it lands in label 2, with both in label 3, the last of the four.
            int next = 1;
            for (const char16_t* column : {u"Address Line 1", u"Address Line 2"})
                if (!row[column].toString().isEmpty())
                    c_.clientInfo[next++]->setText(row[column].toString());
            if (!row[u"City"].toString().isEmpty())
                c_.clientInfo[next]->setText(row[u"City"].toString() + u' ' + row[u"State"].toString() + u' '
                                             + row[u"Postal Code"].toString());
        }
    } catch (const db::DbError& e) {
        c_.record->reportError(e);
    }
    core::CloseConnection(c);
}

void ScheduleView::showStamps(const db::Recordset& rs)
{
    // The order must match the labels given to setStamps, as both are walked by the same index.
    const char16_t* const columns[6] = {u"When Posted",  u"Posted By",  u"Updated By",
                                        u"Last Updated", u"Created By", u"Date Created"};
    for (int i = 0; i < 6; ++i)
        c_.stamps[i]->setText(stampText(rs.value(columns[i])));
}

void ScheduleView::showHours(const db::Recordset& rs, qint32 scheduleId, std::optional<qint64> hoursAssigned)
{
    c_.hoursLine->clear();
    if (!hoursAssigned || *hoursAssigned == 0)
        return;
    std::int32_t completedHours = 0, completedMinutes = 0, openHours = 0, openMinutes = 0;
    try {
        core::GetCaseHoursTotal(rs.value(u"Case ID").toInt(), scheduleId, completedHours, completedMinutes, openHours, openMinutes);
    } catch (const db::DbError& e) {
        ui::ShowUnexpectedError(e); // a total that cannot be read counts as none
        // All four are reset, because the call may have filled some of them before it failed.
        completedHours = completedMinutes = openHours = openMinutes = 0;
    }
    c_.hoursLine->setText(HoursLine(*hoursAssigned, {completedHours, completedMinutes}, {openHours, openMinutes}));
    // Draws the line at once instead of waiting for the event loop.
    c_.hoursLine->repaint();
}

// Disabling the minutes list also has an effect on saving: writeUnbound leaves the row's minutes
// alone while the list is disabled.
void ScheduleView::freezePosted()
{
    for (QWidget* frozen : std::initializer_list<QWidget*>{c_.hours, c_.agencyList, c_.minutes, c_.starting, c_.ending})
        frozen->setEnabled(false);
}

db::Value ScheduleView::writeUnbound(db::Recordset& rs)
{
    // no agency or case chosen from a list that cannot show a Null one: 0
    for (const char16_t* column : {u"Agency ID", u"Case ID"})
        if (rs.value(column).isNull())
            rs[column] = db::Value(0);
    rs[u"Date Starting"] = DateBoxValue(c_.starting->text());
    rs[u"Date Ending"] = DateBoxValue(c_.ending->text());
    for (int i = 0; i < 4; ++i) {
        const int position = c_.ratings[i]->currentIndex();
        // Position 0 is the empty entry and -1 no choice, so neither is stored as a rating.
        rs[kRatingColumns[i]] = position > 0 ? db::Value(position) : db::Value(); // the empty entry or none: Null
    }
    if (c_.minutes->isEnabled()) // a posted schedule keeps its minutes
        rs[u"Total_Minutes"] = db::Value(c_.minutes->currentText().toInt());
    // Read after the minutes have been written, so that the time counts the new ones. The hours
    // come from the row, not from the text of the hours box.
    const db::Value hours = rs.value(u"Total Hours");
    const db::Value minutes = rs.value(u"Total_Minutes");
    db::Value time; // Null when either is Null
    // 7 hours 45 minutes gives 7.75. The trip through float keeps the value to single precision,
    // so 20 minutes is stored as about 0.33333334.
    if (!hours.isNull() && !minutes.isNull())
        time = db::Value(double(float(double(hours.toLong()) + double(minutes.toLong()) / 60.0)));
    rs[u"Time_Assigned"] = time;
    return time;
}

} // namespace scheduling
