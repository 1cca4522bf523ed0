// What the case functions read and write: new-case defaults, the save's
// write with its balances, the roll-up, the docket warning, the client box
// and the facts of the control rules.
#include "cases/CaseBalances.h"
#include "cases/CaseClient.h"
#include "cases/CaseFacts.h"
#include "cases/CaseSave.h"
#include "cases/DuplicateDocket.h"
#include "cases/NewCase.h"

#include "CasesTest.h"

#include "core/RowWrites.h"
#include "platform/base/Clock.h"

namespace {

using casetest::CaseProbe;
using casetest::CasesTest;
using testenv::kUser;

// Tests the case functions beneath the case window against a real database on each engine. Most
// tests add clients and cases through the fixture, call a function, and read the stored values
// back. For saves, edit() opens a row and claims its client, PutCaseSaveFields places the window's
// fields in the row, WriteCase stores it with recomputed balances, and the test commits. Changes
// made through exec or pay while an edit is open play the part of another user.
class CaseRecordsTest : public CasesTest {
protected:
    // The case being edited, as a case window holds it: its connection in an
    // edit session, the row read and claimed.
    struct Edit {
        // Declared before the row so that it is destroyed after it; the recordset works through
        // this connection.
        db::Connection connection;
        db::Recordset row;
    };
    // Opens the case for editing in the order a save relies on: the row is read first, its client
    // is then claimed through the same connection, and the transaction starts last. Committing is
    // left to the caller. Optimistic locking leaves the row open to other writers until it is
    // written, which the balance and conflict tests make use of.
    std::unique_ptr<Edit> edit(int caseId)
    {
        auto e = std::make_unique<Edit>();
        e->connection.Open(connectionString());
        e->row.Open(QStringLiteral("SELECT * FROM Cases WHERE [ID] = ?"), e->connection, db::CursorType::Keyset, db::LockType::Optimistic,
                    {db::Value(caseId)});
        EXPECT_EQ(core::CanEditRecord(e->row[u"People ID"], true, &e->connection), core::ClaimGranted);
        e->connection.BeginTrans();
        return e;
    }
    static QDateTime when(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }
};
INSTANTIATE_ENGINE_TESTS(CaseRecordsTest);

TEST_P(CaseRecordsTest, ANewCaseIsWrittenWithItsDefaults)
{
    const int client = addClient("Pat", "Doe");
    // Both settings run through the same checks, because the file number is the one default that
    // differs between them.
    for (const bool autoNumbers : {false, true}) {
        setParameter("Auto_Assign_File_Number", autoNumbers);
        EXPECT_EQ(cases::ReadAutoAssignFileNumber(), autoNumbers);
        db::Connection c;
        c.Open(connectionString());
        db::Recordset rs;
        // No case has ID -1, so this yields an empty recordset that still knows the columns, ready
        // for AddNew.
        rs.Open(QStringLiteral("SELECT * FROM Cases WHERE ID = -1"), c, db::CursorType::Keyset, db::LockType::Optimistic);
        rs.AddNew();
        cases::ApplyNewCaseDefaults(rs, client, autoNumbers);
        rs.Update();
        // The database assigns the ID during Update, so it is read from the row afterwards.
        const int id = rs.value(u"ID").toInt();
        EXPECT_EQ(caseValue(id, "People ID").toInt(), client);
        EXPECT_EQ(caseValue(id, "Records Check Code").toString(), "N");
        EXPECT_EQ(caseValue(id, "Classification_ID").toInt(), 1);
        EXPECT_EQ(caseValue(id, "Office_Location_ID").toInt(), 1);
        for (const char* money : {"Total Fee", "Fee Balance Due", "Total Restitution", "Restitution Balance Due"}) {
            // Null and zero are checked apart because they act differently later: a save leaves
            // the balance alone when its total is null, while a total of zero is a real amount.
            EXPECT_FALSE(caseValue(id, money).isNull()) << money;
            EXPECT_EQ(caseValue(id, money).toCurrency(), db::Currency()) << money;
        }
        EXPECT_EQ(caseValue(id, "Jail Time").toInt(), 0);
        EXPECT_EQ(caseValue(id, "Probation_Officer_ID").toInt(), 0);
        EXPECT_FALSE(caseValue(id, "Release_To_Counsel").toBool());
        EXPECT_EQ(caseValue(id, "File Number").isNull(), !autoNumbers) << "0 only with the installation-wide counter";
    }
    exec(QStringLiteral("DELETE FROM [Parameters]"));
    EXPECT_FALSE(cases::ReadAutoAssignFileNumber()) << "no settings row";
}

TEST_P(CaseRecordsTest, SavingStampsDatesAndCodes)
{
    // The clock is fixed so that the stamps can be compared to the second.
    platform::clock().fixNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    const int client = addClient("Pat", "Doe");
    // The case starts with a referral date and completion code 4, so the checks below show that an
    // emptied date and a code of 0 overwrite stored values and are not skipped.
    const int id = addCase(client, {{"Date Referred", db::Value(when(2020, 1, 1))}, {"Completion Code", db::Value(4)}});
    {
        auto e = edit(id);
        cases::CaseSaveFields f;
        // In add mode the save fills Created By and Date Created and leaves Last Updated null.
        f.addMode = true;
        f.dateReferred = QString();
        f.registrationDate = QStringLiteral("2/3/2024");
        f.completionCode = QStringLiteral("0");
        f.sentencingType = QString();
        f.probationOfficer = QStringLiteral("12");
        cases::PutCaseSaveFields(e->row, f);
        EXPECT_TRUE(cases::WriteCase(e->row));
        e->connection.CommitTrans();
    }
    EXPECT_EQ(caseValue(id, "Created By").toString(), kUser);
    EXPECT_EQ(caseValue(id, "Date Created").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(caseValue(id, "Updated By").toString(), "");
    EXPECT_TRUE(caseValue(id, "Last Updated").isNull());
    EXPECT_TRUE(caseValue(id, "Date Referred").isNull()) << "an emptied date box";
    EXPECT_EQ(caseValue(id, "Registration Date").toDate(), QDate(2024, 2, 3));
    EXPECT_EQ(caseValue(id, "Completion Code").toInt(), 0);
    EXPECT_EQ(caseValue(id, "Sentencing Type ID").toInt(), 0) << "an empty code is 0, not Null";
    EXPECT_FALSE(caseValue(id, "Sentencing Type ID").isNull());
    EXPECT_EQ(caseValue(id, "Probation_Officer_ID").toInt(), 12);

    // A later time tells the second save's stamp from the first one's.
    platform::clock().fixNow(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    {
        auto e = edit(id);
        // Fields left at their defaults make this a save of an existing case: the update stamp
        // becomes June 1 and the creation stamp stays at May 6.
        cases::CaseSaveFields f;
        cases::PutCaseSaveFields(e->row, f);
        EXPECT_TRUE(cases::WriteCase(e->row));
        e->connection.CommitTrans();
    }
    EXPECT_EQ(caseValue(id, "Created By").toString(), kUser) << "kept";
    EXPECT_EQ(caseValue(id, "Date Created").toDateTime().date(), QDate(2024, 5, 6));
    EXPECT_EQ(caseValue(id, "Updated By").toString(), kUser);
    EXPECT_EQ(caseValue(id, "Last Updated").toDateTime(), QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
}

TEST_P(CaseRecordsTest, BalancesAreTheTotalLessEveryPayment)
{
    const int client = addClient("Pat", "Doe");
    const int id = addCase(client, {{"Total Fee", money("100")}, {"Fee Balance Due", money("100")},
                                    {"Total Restitution", money("80")}, {"Restitution Balance Due", money("80")}});
    pay(id, "10", true);
    // A payment on another case of the same client, which must not enter this case's total.
    pay(addCase(client), "99");
    receive(id, "30");
    auto e = edit(id);
    // The totals are summed from the payment rows of the one case: 10 in fees and 30 in
    // restitution.
    EXPECT_EQ(cases::ReadCasePaidTotal(cases::BalanceKind::Fee, id), cur("10"));
    EXPECT_EQ(cases::ReadCasePaidTotal(cases::BalanceKind::Restitution, id), cur("30"));

    // a fee raised in the window, while a payment is recorded and posted elsewhere
    e->row[u"Total Fee"] = money("150");
    // The edit already holds the row as it was before this payment, so the save has to read the
    // payments again to count the 25.
    pay(id, "25", true);
    // Lowers the stored balance from 100 to 75 behind the edit's back. An optimistic write that
    // compared this column would take it for a conflict.
    exec(QStringLiteral("UPDATE Cases SET [Fee Balance Due] = [Fee Balance Due] - 25 WHERE ID = ?"), {db::Value(id)});
    cases::PutCaseSaveFields(e->row, {});
    EXPECT_TRUE(cases::WriteCase(e->row)) << "the posting's balance change is no conflict";
    e->connection.CommitTrans();
    EXPECT_EQ(caseValue(id, "Total Fee").toCurrency(), cur("150"));
    // 150 less 10 and 25 is 115. The stored 75 plays no part, since the balance is worked out from
    // the total and the payments.
    EXPECT_EQ(caseValue(id, "Fee Balance Due").toCurrency(), cur("115"));
    // 80 less the 30 received.
    EXPECT_EQ(caseValue(id, "Restitution Balance Due").toCurrency(), cur("50"));
}

TEST_P(CaseRecordsTest, ANullTotalLeavesItsBalance)
{
    // Total Fee is not given and stays null, while restitution has a total, so the two balances
    // take different paths through the same save.
    const int id = addCase(addClient("Pat", "Doe"), {{"Fee Balance Due", money("12")}, {"Total Restitution", money("5")}});
    pay(id, "3");
    auto e = edit(id);
    cases::PutCaseSaveFields(e->row, {});
    EXPECT_TRUE(cases::WriteCase(e->row));
    // The payment of 3 does not lower it to 9, and the missing total is not taken as 0, which
    // would give -3.
    EXPECT_EQ(caseValue(id, "Fee Balance Due").toCurrency(), cur("12"));
    // Recomputed as 5 less nothing received.
    EXPECT_EQ(caseValue(id, "Restitution Balance Due").toCurrency(), cur("5"));
}

TEST_P(CaseRecordsTest, AFailedWriteWritesNothing)
{
    const int id = addCase(addClient("Pat", "Doe"), {{"Docket Number", db::Value("D1")}, {"Total Fee", money("100")},
                                                     {"Fee Balance Due", money("100")}});
    pay(id, "40");
    auto e = edit(id);
    e->row[u"Docket Number"] = db::Value("D2");
    // Must come after edit() has read D1. The stored docket is now neither what the edit read nor
    // what it wants to write, so the optimistic write finds a conflict.
    exec(QStringLiteral("UPDATE Cases SET [Docket Number] = 'D3' WHERE ID = ?"), {db::Value(id)});
    cases::PutCaseSaveFields(e->row, {});
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "** Update Failed **");
    // WriteCase reports the failure in a message box and returns false instead of letting the
    // error through.
    EXPECT_FALSE(cases::WriteCase(e->row));
    EXPECT_EQ(caseValue(id, "Docket Number").toString(), "D3");
    // A balance written on its own would show 60, which is 100 less the payment of 40.
    EXPECT_EQ(caseValue(id, "Fee Balance Due").toCurrency(), cur("100")) << "the balance went back with the row";
    EXPECT_TRUE(caseValue(id, "Updated By").isNull());
    EXPECT_EQ(e->row[u"Docket Number"].toString(), "D2") << "what was typed stays";
}

TEST_P(CaseRecordsTest, RecordsCheckRollUp)
{
    using cases::RollUp;
    // Each entry gives the client's stored date, the dates of its cases, the expected result and
    // the client's date afterwards. The date only moves forward, and by whole days: a case date of
    // 3 pm on March 1 is not later than a client date of March 1.
    const struct {
        db::Value clientDate;
        std::vector<db::Value> caseDates;
        RollUp result;
        db::Value after;
        const char* why;
    } rows[] = {
        {db::Value(), {db::Value(when(2024, 3, 1))}, RollUp::Moved, db::Value(when(2024, 3, 1)), "the client had none"},
        {db::Value(when(2024, 1, 1)), {db::Value(when(2024, 3, 1)), db::Value(when(2024, 2, 1))}, RollUp::Moved, db::Value(when(2024, 3, 1)),
         "the newest case date wins"},
        {db::Value(when(2024, 3, 1)), {db::Value(when(2024, 2, 1))}, RollUp::NothingToDo, db::Value(when(2024, 3, 1)), "earlier"},
        {db::Value(when(2024, 3, 1)), {db::Value(QDateTime(QDate(2024, 3, 1), QTime(15, 0)))}, RollUp::NothingToDo, db::Value(when(2024, 3, 1)),
         "the same day"},
        {db::Value(when(2024, 3, 1)), {db::Value(), db::Value(when(2024, 3, 2)), db::Value()}, RollUp::Moved, db::Value(when(2024, 3, 2)),
         "Nulls are left out"},
        {db::Value(when(2024, 3, 1)), {db::Value(), db::Value()}, RollUp::NothingToDo, db::Value(when(2024, 3, 1)), "no case date"},
    };
    for (const auto& r : rows) {
        // A new client for each entry keeps the case dates of earlier entries out of the search
        // for the newest.
        const int client = insert(QStringLiteral("Clients"), {{"Last Name", db::Value("Doe")}, {"Last_Records_Check_Date", r.clientDate}});
        for (const auto& d : r.caseDates)
            addCase(client, {{"Records_Check_Date", d}});
        EXPECT_EQ(cases::RollUpRecordsCheckDate(client), r.result) << r.why;
        // Compared with the time of day, so the same-day entry would fail if 3 pm had been stored.
        EXPECT_EQ(value(QStringLiteral("SELECT Last_Records_Check_Date FROM Clients WHERE ID = ?"), {db::Value(client)}).toDateTime(),
                  r.after.toDateTime())
            << r.why;
    }
    EXPECT_EQ(cases::RollUpRecordsCheckDate(999), RollUp::NothingToDo) << "no such client";
}

TEST_P(CaseRecordsTest, ARollUpMeetingABusyClientSaysSo)
{
    // The client has no date yet and its case has one, so the roll-up would move it if the client
    // were free.
    const int client = insert(QStringLiteral("Clients"), {{"Last Name", db::Value("Doe")}});
    addCase(client, {{"Records_Check_Date", db::Value(when(2024, 3, 1))}});
    CaseProbe other(connectionString());
    // The other session must confirm its hold first; otherwise the roll-up could get through
    // before it.
    ASSERT_EQ(other.send(QStringLiteral("hold client %1").arg(client)), QStringLiteral("ok held"));
    ScriptedBoxes boxes;
    // On SQLite another box comes first, so its answer is queued ahead of the shared one.
    if (isSqlite())
        boxes.answer(ui::vbOK, "Current Computers In Use:");
    boxes.answer(ui::vbOK, "Currently unable to update client record with last records date check.");
    EXPECT_EQ(cases::RollUpRecordsCheckDate(client), cases::RollUp::Busy);
    EXPECT_TRUE(value(QStringLiteral("SELECT Last_Records_Check_Date FROM Clients WHERE ID = ?"), {db::Value(client)}).isNull());
}

TEST_P(CaseRecordsTest, DuplicateDockets)
{
    // The flag says whether dockets of the type are checked for duplicates: type A is, type B is
    // not.
    addCaseType("A", true);
    addCaseType("B", false);
    const int smith = addClient("Jo", "Smith");
    // The apostrophe in the docket would break a query that pasted the text in unquoted.
    const int mine = addCase(addClient("Al", "Doe"), {{"Case Type", db::Value("A")}, {"Docket Number", db::Value("CR'1")}});
    addCase(smith, {{"Case Type", db::Value("A")}, {"Docket Number", db::Value("CR'1")}});
    addCase(smith, {{"Case Type", db::Value("B")}, {"Docket Number", db::Value("B-2")}});
    // The case being edited is passed in and left out of the search, so the match found is the
    // other client's case.
    EXPECT_EQ(cases::FindDuplicateDocket(QStringLiteral("A"), QStringLiteral("CR'1"), mine), QStringLiteral("Jo Smith"));
    // Upper and lower case count as the same docket.
    EXPECT_EQ(cases::FindDuplicateDocket(QStringLiteral("A"), QStringLiteral("cr'1"), mine), QStringLiteral("Jo Smith"));
    EXPECT_EQ(cases::FindDuplicateDocket(QStringLiteral("A"), QStringLiteral("B-2"), mine), std::nullopt) << "another case type";
    EXPECT_EQ(cases::FindDuplicateDocket(QStringLiteral("B"), QStringLiteral("B-2"), mine), std::nullopt) << "B does not verify";
    EXPECT_EQ(cases::FindDuplicateDocket(QString(), QStringLiteral("CR'1"), mine), std::nullopt) << "no case type";
    // The type A case was added first, so it has the lower of Smith's two IDs.
    const int other = value(QStringLiteral("SELECT MIN(ID) FROM Cases WHERE [People ID] = ?"), {db::Value(smith)}).toInt();
    // Seen from Smith's case the duplicate is Al Doe's, so the answer depends on which case is
    // left out.
    EXPECT_EQ(cases::FindDuplicateDocket(QStringLiteral("A"), QStringLiteral("CR'1"), other), QStringLiteral("Al Doe"));

    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "WARNING: Docket Number is already on file elsewhere for Jo Smith.");
    EXPECT_TRUE(cases::CheckDuplicateDocket(QStringLiteral("A"), QStringLiteral("CR'1"), mine));
    // Without a docket number there is nothing to compare, and no second box is scripted.
    EXPECT_FALSE(cases::CheckDuplicateDocket(QStringLiteral("A"), QString(), mine));
}

TEST_P(CaseRecordsTest, TheClientBox)
{
    const int client = addClient("Jo", "Smith");
    EXPECT_EQ(cases::ClientOnFile(QString::number(client)), client);
    // Nothing typed, letters, text that would widen a pasted condition, a negative number, and a
    // whole number no client has: they all end in the same message and no change.
    for (const char* text : {"", "abc", "1 OR 1=1", "-1", "999"}) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That Client ID is not on file.");
        EXPECT_EQ(cases::TakeClientChange(QStringLiteral("4"), QString::fromLatin1(text)), std::nullopt) << text;
    }
    // The first argument is the case ID. No case 4 is added here; the number is used for the log
    // entry read below.
    EXPECT_EQ(cases::TakeClientChange(QStringLiteral("4"), QString::number(client)), client);
    db::Connection users;
    users.Open(usersDatabase());
    // The accepted change is logged in the users database, not in the office's own.
    EXPECT_EQ(users.QueryValue(QStringLiteral("SELECT Notes FROM [Activity Log]")).toString(),
              QStringLiteral("In Case Detail, Changed Client ID for Case ID 4 to %1").arg(client));
}

TEST_P(CaseRecordsTest, ASavedCaseCarriesOverToItsClients)
{
    std::vector<int> rebuilt;
    // Replaces the rebuild with a recorder, so the test sees which clients would be rebuilt and in
    // what order.
    cases::caseRebuildFunction() = [&](int clientId, QWidget*) { rebuilt.push_back(clientId); };
    const int first = addClient("Jo", "Smith");
    const int second = addClient("Al", "Doe");
    addCase(second, {{"Records_Check_Date", db::Value(when(2024, 4, 1))}});

    // The arguments are the client box's text, the client before the edit, and the charge before
    // and after it. Same client and same charge leave nothing to rebuild.
    EXPECT_EQ(cases::CarryOverSavedCase(QString::number(first), first, 3, 3, nullptr), std::vector<int>{});
    EXPECT_EQ(cases::CarryOverSavedCase(QString::number(first), first, 3, 0, nullptr), std::vector<int>{first}) << "charge cleared";
    // Both clients are rebuilt although the charge stayed at 3, the former client first: one lost
    // the case and the other gained it.
    EXPECT_EQ(cases::CarryOverSavedCase(QString::number(second), first, 3, 3, nullptr), (std::vector<int>{first, second}))
        << "moved to another client";
    // The calls so far added none, one and two entries.
    EXPECT_EQ(rebuilt, (std::vector<int>{first, first, second}));
    EXPECT_EQ(value(QStringLiteral("SELECT Last_Records_Check_Date FROM Clients WHERE ID = ?"), {db::Value(second)}).toDate(),
              QDate(2024, 4, 1))
        << "rolled up to the case's client";
    rebuilt.clear();
    // The charge changes from 3 to 4, which would call for a rebuild, but the client text cannot
    // be read as a number.
    EXPECT_EQ(cases::CarryOverSavedCase(QStringLiteral("x1"), first, 3, 4, nullptr), std::vector<int>{}) << "no whole number";
    EXPECT_TRUE(rebuilt.empty());
}

TEST_P(CaseRecordsTest, FactsOfTheControlRules)
{
    const int id = addCase(addClient("Jo", "Smith"));
    EXPECT_EQ(cases::ReadCaseFacts(id).postedSchedules, false);
    // Completed but not posted, so it sets neither flag.
    insert(QStringLiteral("Work Schedules"), {{"Case ID", db::Value(id)}, {"Completed", db::Value(true)}});
    auto f = cases::ReadCaseFacts(id);
    EXPECT_FALSE(f.postedSchedules);
    EXPECT_FALSE(f.uncompletedSchedules);
    // Not completed and yet posted, so this one row sets both flags; they are read independently
    // of each other.
    insert(QStringLiteral("Work Schedules"), {{"Case ID", db::Value(id)}, {"Completed", db::Value(false)},
                                              {"When Posted", db::Value(when(2024, 1, 1))}});
    pay(id, "5");
    pay(id, "6");
    // The order is counted although no money has come in for it.
    insert(QStringLiteral("Restitution Orders"), {{"Case ID", db::Value(id)}});
    f = cases::ReadCaseFacts(id);
    EXPECT_TRUE(f.postedSchedules);
    EXPECT_TRUE(f.uncompletedSchedules);
    EXPECT_EQ(f.payments, 2);
    EXPECT_EQ(f.restitutionOrders, 1);
    // 5 and 6 from the two payments.
    EXPECT_EQ(f.feePaid, cur("11"));
    EXPECT_EQ(f.restitutionPaid, cur("0")) << "an order without payments";
    // This test adds no case with the next ID; its sum over no rows comes back as 0.
    EXPECT_EQ(cases::ReadCaseFacts(id + 1).feePaid, cur("0")) << "another case";
}

} // namespace
