/*
 * Gives the notice tests their database rows and the means to count and read back what was
 * written. SetUp makes the tables and one row, with ID 1, for each record a case points to; the
 * add functions then put in types, clients, cases, dates and schedules as a test needs them. The
 * defaults of addCase lean on those ID 1 rows, so SetUp has to come first. boxFeedback lets a test
 * run a creation without its window and still answer its messages as boxes.
 */
#pragma once
// A small office built by code: notice types, cases with their clients,
// jurisdictions, office locations, officers and work schedules.
#include "notices/NoticeCreation.h"
#include "platform/ui/MsgBox.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include <QDate>

namespace noticetest {

// The one day the tests store, type and compare, so a case, its notice date and the text in a date
// box agree without repeating the date.
inline const QDate kDay(2026, 12, 14);

// A creation's messages and question shown as message boxes, as its window
// shows them.
inline notices::CreationFeedback boxFeedback()
{
    notices::CreationFeedback f;
    // The button pressed is dropped for a message; `ask` below returns it, since its caller has to
    // know whether Yes or No was chosen.
    f.tell = [](const QString& text, int style) { ui::MsgBox(text, style); };
    f.ask = [](const QString& text, int style) { return ui::MsgBox(text, style); };
    return f;
}

class NoticeFixture : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because makeTables and exec below work on the database it
        // connects to.
        SessionDbTest::SetUp();
        makeTables(schema::Database::Main, connectionString(),
                   {"Notice Types", "Cases", "Case Notice Dates", "Clients", "Jurisdictions", "Office_Locations",
                    "Probation_Officers", "Work Schedules", "Mail Merge Notices", "Court Charges", "CV_Lock_Queue",
                    "Case_Document_Types", "Case_Document_Log"});
        // The postal code is stored as nine bare digits, so any dash seen in a window was put in
        // by the code under test.
        exec(QStringLiteral("INSERT INTO Jurisdictions (ID, [Office Name], [Contact's Title], [Contact's Name], "
                            "[Address Line 1], City, State, [Postal Code]) VALUES (1, 'North Court', 'Judge', 'Pat Kim', "
                            "'1 Court Sq', 'Lakeview', 'NE', '685011234')"));
        // The doubled quote is SQL's way to write one: the stored name is O'Neil Office, which
        // puts an apostrophe in the data.
        exec(QStringLiteral("INSERT INTO Office_Locations (ID, Location_Name, Address_Line_1, City, State, Postal_Code) "
                            "VALUES (1, 'O''Neil Office', '9 Elm', 'Lakeview', 'NE', '68501')"));
        exec(QStringLiteral("INSERT INTO Probation_Officers (ID, Title, First_Name, Last_Name, Post_Title) "
                            "VALUES (1, 'Ms.', 'Jo', 'Park', 'PO')"));
        exec(QStringLiteral("INSERT INTO [Court Charges] (ID, Description) VALUES (1, 'Theft')"));
    }

    void addType(int id, const QString& name, bool completion, const QString& op, const QString& rule = QString())
    {
        // A null `rule` is stored without a value, while an empty but non-null string is stored as
        // empty text, because the check is isNull and not isEmpty.
        exec(QStringLiteral("INSERT INTO [Notice Types] (ID, Name, [Use Completion Date], [Date Operator], [SQL Query]) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {db::Value(id), db::Value(name), db::Value(completion), db::Value(op),
              rule.isNull() ? db::Value() : db::Value(rule)});
    }

    void addClient(int id, const char* first, const char* middle, const char* last)
    {
        // A null pointer stands for a missing name part and is bound as an empty db::Value, not as
        // empty text.
        auto t = [](const char* s) { return s ? db::Value(QString::fromUtf8(s)) : db::Value(); };
        exec(QStringLiteral("INSERT INTO Clients (ID, [First Name], Middle_Name, [Last Name], [Address Line 1], City, State, "
                            "[Postal Code], Birthdate, [Social Security Number]) VALUES (?, ?, ?, ?, '12 Oak St', "
                            "'Lakeview', 'NE', '685011234', NULL, NULL)"),
             {db::Value(id), t(first), t(middle), t(last)});
    }

    // A case of client `client`, completed on `completed` (null for open).
    void addCase(int id, int client, const QString& docket, const QDate& completed = QDate(), int hours = 40, int office = 1,
                 int referred = 1, int officer = 1)
    {
        // A null docket, an invalid date and a `referred` of 0 are bound as empty values. `office`
        // and `officer` get no such treatment: a 0 there is stored as 0.
        exec(QStringLiteral("INSERT INTO Cases (ID, [People ID], [Docket Number], [Date Completed], [Hours Assigned], "
                            "Office_Location_ID, [Referred By], Probation_Officer_ID, [Court Charge], [Case Type]) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 'A')"),
             {db::Value(id), db::Value(client), docket.isNull() ? db::Value() : db::Value(docket),
              completed.isValid() ? db::Value(completed) : db::Value(), db::Value(hours), db::Value(office),
              referred ? db::Value(referred) : db::Value(), db::Value(officer)});
    }

    void addNoticeDate(int caseId, int type, const QDate& date)
    {
        exec(QStringLiteral("INSERT INTO [Case Notice Dates] ([Case ID], [Notice Type ID], [Date]) VALUES (?, ?, ?)"),
             {db::Value(caseId), db::Value(type), db::Value(date)});
    }

    void addSchedule(int caseId, double timeCompleted, int hours = 0, int minutes = 0, bool completed = true)
    {
        // The time and the total hours and minutes are stored just as given; none is worked out
        // from the others, so a test can make them differ.
        exec(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], Time_Completed, [Total Hours], Total_Minutes, Completed) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {db::Value(caseId), db::Value(timeCompleted), db::Value(hours), db::Value(minutes), db::Value(completed)});
    }

    qint64 notices(const QString& where = QString(), const db::Params& params = {})
    {
        // `where` is handed on unchanged and so has to bring its own WHERE keyword; left out,
        // every notice is counted.
        return count(QStringLiteral("[Mail Merge Notices]"), where, params);
    }

    db::ResultTable query(const QString& sql, const db::Params& params = {})
    {
        // The connection is local and ends with the call, so callers read the returned rows after
        // it is gone.
        db::Connection c;
        c.Open(connectionString());
        return c.Query(sql, params);
    }
};

} // namespace noticetest
