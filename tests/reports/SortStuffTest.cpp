// The request's sort list applied to a report: directions, table names with
// blanks or "_", the file's own sort fields, and items the report lacks.
#include "reports/SortStuff.h"
#include "platform/report/DefinitionFile.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <gmock/gmock.h>

namespace {

// Builds a small report to sort: three tables and one sort field of its own, {Clients.Last Name}.
// The first table is declared with a blank, [Work Schedules], while the join fields and the sort
// results below write it as Work_Schedules.
std::unique_ptr<report::Report> workSchedules()
{
    return std::make_unique<report::Report>(report::parseDefinition(
        QStringLiteral("table [Work Schedules]\n"
                       "table [Agencies] join on {Work_Schedules.Agency ID} = {Agencies.ID}\n"
                       "table [Clients] left join on {Work_Schedules.Client ID} = {Clients.ID}\n"
                       "formula RptTitle1 = ''\nformula RptTitle2 = ''\nformula RptTitle3 = ''\nformula RptTitle4 = ''\n"
                       "sort {Clients.Last Name}\n"),
        QStringLiteral("test.rpt"), schema::currentMainTable));
}

// The sort fields as "Table.Field ASC|DESC".
QStringList sorts(const report::Report& r)
{
    // A sort field holds its table as an index into the report, so the name is looked up before
    // the text is built. List order is sort priority, which the tests compare as well.
    QStringList out;
    for (const report::SortField& f : r.SortFields())
        out << r.TableName(f.tableIndex) + u'.' + f.column + (f.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return out;
}

TEST(SortStuffTest, OnlyATrailingAscOrDescSetsTheDirection)
{
    // "{Clients.Other Phone Description}" holds a blank followed by "Desc" inside the braces. A
    // search for " DESC" anywhere in the item would cut the field there and turn the direction
    // round; the word counts only after the closing brace.
    const struct {
        const char* item;
        const char* field;
        bool descending;
    } cases[] = {
        {"{Agencies.Sort Name}", "{Agencies.Sort Name}", false},
        {"  {Agencies.Sort Name} DESC ", "{Agencies.Sort Name}", true},
        {"{Agencies.Sort Name} desc", "{Agencies.Sort Name}", true},
        {"{Agencies.Sort Name} Asc", "{Agencies.Sort Name}", false},
        {"{Clients.Other Phone Description} ASC", "{Clients.Other Phone Description}", false},
        {"{Clients.Other Phone Description}", "{Clients.Other Phone Description}", false},
        {"{Clients.Other Phone Description} DESC", "{Clients.Other Phone Description}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const reports::SortItem item = reports::parseSortItem(QString::fromUtf8(c.item));
        EXPECT_EQ(item.field, QString::fromUtf8(c.field));
        EXPECT_EQ(item.descending, c.descending);
    }
}

TEST(SortStuffTest, ItemsFollowTheFileSortsUnlessTheySupersedeThem)
{
    // With supercede false the file's own sort stays first and the items follow it. With true the
    // items replace it, but an empty list replaces nothing, so Clients.Last Name remains.
    const struct {
        const char* sortInfo;
        bool supercede;
        QStringList expected;
    } cases[] = {
        {"", true, {QStringLiteral("Clients.Last Name ASC")}},
        {"{Agencies.Sort Name} DESC", false, {QStringLiteral("Clients.Last Name ASC"), QStringLiteral("Agencies.Sort Name DESC")}},
        {"{Work_Schedules.Case ID},{Agencies.Sort Name},{Work_Schedules.Date_Completed}", true,
         {QStringLiteral("Work_Schedules.Case ID ASC"), QStringLiteral("Agencies.Sort Name ASC"),
          QStringLiteral("Work_Schedules.Date_Completed ASC")}},
        // saved sort lines write the table with its blanks
        {"{Clients.Last Name} ASC, {Work Schedules.Date_Completed} DESC", true,
         {QStringLiteral("Clients.Last Name ASC"), QStringLiteral("Work_Schedules.Date_Completed DESC")}},
        {"{Clients.Other Phone Description} ASC", true, {QStringLiteral("Clients.Other Phone Description ASC")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sortInfo);
        // SetSortStuff changes the report it is given, so each case starts from a fresh one.
        auto r = workSchedules();
        reports::SetSortStuff(*r, QString::fromUtf8(c.sortInfo), c.supercede);
        EXPECT_EQ(sorts(*r), c.expected);
    }
}

TEST(SortStuffTest, ATableOrFieldTheReportLacksEndsTheSorting)
{
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "SetSortStuff could not find the table 'Cases'\nThis should never happen.");
        auto r = workSchedules();
        // Items are applied from left to right. {Agencies.Sort Name} is in place before Cases
        // fails, and {Clients.First Name} is not added although the report has that table.
        reports::SetSortStuff(*r, QStringLiteral("{Agencies.Sort Name},{Cases.ID},{Clients.First Name}"), true);
        EXPECT_EQ(sorts(*r), QStringList{QStringLiteral("Agencies.Sort Name ASC")});
        // 0x70 masks the icon bits of the box style, leaving out the buttons.
        EXPECT_EQ(boxes.shown().front().style & 0x70, ui::vbCritical);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "SetSortStuff could not find the field '{Agencies.sort name}'");
        auto r = workSchedules();
        // fields are matched exactly, letter case included
        reports::SetSortStuff(*r, QStringLiteral("{Agencies.sort name} DESC,{Clients.First Name}"), true);
        // The first item fails here, yet the file's Clients.Last Name is gone too: the superseded
        // sort is not put back.
        EXPECT_TRUE(sorts(*r).isEmpty());
    }
}

} // namespace
