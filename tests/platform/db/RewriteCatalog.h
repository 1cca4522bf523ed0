/*
 * Supplies a small fixed catalog that tests can use without a database. rewriteTables describes
 * the tables as plain data, and rewriteCatalog builds a new db::Catalog from them on each call, so
 * tests share no state and may change their copy.
 */
#pragma once
// A few tables in the shape of the system's own, for the rewrite tests.
#include "platform/db/Catalog.h"

#include <QList>

namespace rewritetest {

inline QList<db::CatalogTable> rewriteTables()
{
    using T = db::ColumnType;
    // Expands the short name and type pairs into full column entries. The last member of each
    // entry is false for YesNo columns and true for all other types.
    const auto table = [](const char* name, std::initializer_list<std::pair<const char*, T>> columns) {
        db::CatalogTable t;
        t.name = QString::fromUtf8(name);
        for (const auto& [column, type] : columns)
            t.columns.push_back({QString::fromUtf8(column), type, 0, type != T::YesNo});
        return t;
    };
    // The names matter as much as the types: spaces, a slash, an apostrophe and underscores, and
    // words such as User, Year and Date that SQL also uses. Tidying them would lose those cases.
    return {
        table("Clients", {{"ID", T::AutoNumber}, {"Last Name", T::Text}, {"First Name", T::Text},
                          {"Type", T::Text}, {"Birthdate", T::DateTime}, {"Archived", T::YesNo}, {"Notes", T::Memo}}),
        table("Cases", {{"ID", T::AutoNumber}, {"People ID", T::Long}, {"Total Fee", T::Currency},
                        {"Case Type", T::Text}, {"Date Completed", T::DateTime}, {"Docket Number", T::Text}}),
        table("Restitution Orders", {{"ID", T::AutoNumber}, {"Case ID", T::Long}, {"Description", T::Text}}),
        table("Case Notice Dates", {{"ID", T::AutoNumber}, {"Case ID", T::Long}, {"Date", T::DateTime},
                                    {"Notice Type ID", T::Long}}),
        table("Jurisdictions", {{"ID", T::AutoNumber}, {"Type", T::Long}, {"Office Name", T::Text},
                                {"Contact's Name", T::Text}}),
        table("Agencies", {{"ID", T::AutoNumber}, {"Name", T::Text}, {"City", T::Text}, {"Inactive", T::YesNo}}),
        table("Agency/Skills Cross Reference", {{"ID", T::AutoNumber}, {"Agency ID", T::Long}}),
        table("Blacklist", {{"ID", T::AutoNumber}, {"Agency_ID", T::Long}, {"Client_ID", T::Long},
                            {"Manually_Entered", T::YesNo}}),
        table("Agency Hours Summary", {{"ID", T::AutoNumber}, {"Year", T::Long}, {"User", T::Text}}),
        table("Work Schedules", {{"ID", T::AutoNumber}, {"Case ID", T::Long}, {"Date_Completed", T::DateTime},
                                 {"Time_Completed", T::Double}}),
    };
}

inline db::Catalog rewriteCatalog()
{
    db::Catalog c;
    // The loop owns the temporary list, which lives until the loop ends, so each table can be
    // moved out of it.
    for (db::CatalogTable& t : rewriteTables())
        c.addTable(std::move(t));
    return c;
}

} // namespace rewritetest
