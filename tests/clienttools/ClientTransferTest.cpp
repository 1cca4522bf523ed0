// Sending a laptop's client to the office file: every dependent row re-pointed
// to the new IDs, restitution payments credited to their own copied orders,
// columns paired by name, all or nothing, rows held at the office waited for.
#include "clienttools/ClientTransfer.h"

#include "ClientToolsTest.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QThread>

using namespace clienttoolstest;
using clienttools::TransferResult;

namespace {

// The ID exists on both sides. A copied row that kept the laptop's client ID would therefore
// attach itself to the office's own client 5, and the tests would see it there.
constexpr int kClient = 5;
// Two different times in the past, so a transfer that stamped the row anew or swapped the two
// columns would show.
const QDateTime kCreated(QDate(2020, 1, 2), QTime(3, 4, 5));
const QDateTime kUpdated(QDate(2021, 6, 7), QTime(8, 9, 10));


} // namespace

// SetUp fills the office file and seedLaptop the laptop's database, in a shape whose row counts
// the tests rely on. officeSnapshot and expectDependentsOf then judge the office from its two
// sides: that nothing changed, or that a client arrived whole. A row added to either seed changes
// the counts in the failure test and in the kill test.
class ClientTransferTest : public ClientToolsTest {
protected:
    void SetUp() override
    {
        ClientToolsTest::SetUp();
        makeOffice();
        // the office has clients 1 to 9, its own client 5 with a case and its rows
        for (int id = 1; id <= 9; ++id)
            insert(office(), "Clients", {{"ID", id}, {"Last Name", QStringLiteral("Office%1").arg(id)}, {"First Name", "Old"}});
        // The laptop's notes must replace this text when the client is replaced.
        run(office(), QStringLiteral("UPDATE Clients SET Notes = 'office notes' WHERE ID = 5"));
        // From here on client 5 gets one row in each of the ten dependent tables. Together with
        // the clients this puts a row in every table a transfer writes, and these are the ten rows
        // that Replace has to delete.
        const qint64 officeCase = insert(office(), "Cases", {{"People ID", kClient}, {"File Number", 901}});
        const qint64 officeOrder = insert(office(), "Restitution Orders", {{"Case ID", officeCase}, {"Client ID", kClient}});
        insert(office(), "Payments Received", {{"Case ID", officeCase}, {"Client ID", kClient}, {"Description", "office only"}});
        insert(office(), "Restitution Received", {{"Case ID", officeCase}, {"Client ID", kClient}, {"Order ID", officeOrder}});
        insert(office(), "Work Schedules", {{"Case ID", officeCase}, {"Client ID", kClient}});
        insert(office(), "Work Schedule Line Items", {{"Case ID", officeCase}, {"Client ID", kClient}});
        // This table has no client column here, so its row can be traced to the client through the
        // case alone.
        insert(office(), "Case Notice Dates", {{"Case ID", officeCase}});
        insert(office(), "Client Criminal History", {{"Client ID", kClient}});
        insert(office(), "Blacklist", {{"Client_ID", kClient}, {"Agency_ID", 1}});
        insert(office(), "Clients/Skills Cross Reference", {{"Client ID", kClient}, {"Skill ID", 1}});
    }

    // The laptop's client 5 with two cases (schedules, line items, orders
    // and their payments on the first) and another client that stays home.
    void seedLaptop(const QString& notes = QString())
    {
        // A null `notes`, the default, stores a database Null, and the transfer note then stands
        // alone. A given text is stored as it is, and the transfer note follows it on a new line.
        const QString cs = connectionString();
        insert(cs, "Clients",
               {{"ID", kClient},
                {"Last Name", "O'Neil"},
                {"First Name", "Anne"},
                {"Address Line 1", "12 Elm"},
                {"City", "Salem"},
                {"Notes", notes.isNull() ? db::Value() : db::Value(notes)},
                {"Date Created", kCreated},
                {"Created By", "ZED"},
                {"Last Updated", kUpdated},
                {"Updated By", "YUL"}});
        // Client 6 and its case must stay on the laptop. They would turn up at the office if a
        // copy forgot to select by client.
        insert(cs, "Clients", {{"ID", 6}, {"Last Name", "Other"}});
        insert(cs, "Cases", {{"People ID", 6}});
        insert(cs, "Client Criminal History", {{"Client ID", kClient}, {"Court Charge ID", 44}});
        insert(cs, "Clients/Skills Cross Reference", {{"Client ID", kClient}, {"Skill ID", 3}});
        insert(cs, "Blacklist", {{"Client_ID", kClient}, {"Agency_ID", 9}});
        const qint64 a = insert(cs, "Cases", {{"People ID", kClient}, {"File Number", 101}});
        const qint64 b = insert(cs, "Cases", {{"People ID", kClient}, {"File Number", 102}});
        insert(cs, "Case Notice Dates", {{"Case ID", a}, {"Code", "N"}});
        insert(cs, "Payments Received",
               {{"Case ID", a}, {"Client ID", kClient}, {"Payment Amount", db::Currency::fromDouble(10)}});
        // Paid is chosen to equal the payments entered below: 20 + 10 = 30 for this order, and 5
        // for the second.
        const qint64 o1 = insert(cs, "Restitution Orders",
                                 {{"Case ID", a},
                                  {"Client ID", kClient},
                                  {"Description", "first"},
                                  {"Total", db::Currency::fromDouble(100)},
                                  {"Paid", db::Currency::fromDouble(30)}});
        const qint64 o2 = insert(cs, "Restitution Orders",
                                 {{"Case ID", a},
                                  {"Client ID", kClient},
                                  {"Description", "second"},
                                  {"Total", db::Currency::fromDouble(50)},
                                  {"Paid", db::Currency::fromDouble(5)}});
        // No order 999 exists, so the payment of 7 refers to nothing. It must be copied all the
        // same, but without an order.
        for (const auto& [order, amount] : std::vector<std::pair<qint64, double>>{{o1, 20}, {o1, 10}, {o2, 5}, {999, 7}})
            insert(cs, "Restitution Received",
                   {{"Case ID", a},
                    {"Client ID", kClient},
                    {"Order ID", order},
                    {"Amount Received", db::Currency::fromDouble(amount)}});
        // The agency numbers tell the schedules apart: 777 and 778 belong to the first case, 779
        // to the second. A schedule attached to the wrong new case can thus be found by its
        // number.
        insert(cs, "Work Schedules", {{"Case ID", a}, {"Client ID", kClient}, {"Agency ID", 777}});
        insert(cs, "Work Schedules", {{"Case ID", a}, {"Client ID", kClient}, {"Agency ID", 778}});
        insert(cs, "Work Schedule Line Items", {{"Case ID", a}, {"Client ID", kClient}, {"Agency ID", 777}});
        insert(cs, "Work Schedule Line Items", {{"Case ID", a}, {"Client ID", kClient}, {"Agency ID", 778}});
        insert(cs, "Work Schedules", {{"Case ID", b}, {"Client ID", kClient}, {"Agency ID", 779}});
        insert(cs, "Work Schedule Line Items", {{"Case ID", b}, {"Client ID", kClient}, {"Agency ID", 779}});
    }

    qint64 officeCount(const char* table, const QString& where = QString(), const db::Params& p = {})
    {
        // The table name is put in brackets because many of these names contain blanks. `where`
        // goes into the statement as it stands, with its values passed separately in `p`.
        return one(office(),
                   QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QString::fromUtf8(table))
                       + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                   p)
            .toLong();
    }

    // Every row of every written table at the office, as text.
    QStringList officeSnapshot()
    {
        // The rows are sorted by ID and carry their table's name, so two snapshots can be compared
        // as plain lists and like rows of two tables stay distinct. Tables outside kWritten are
        // left out, among them the counter table that the failure test adds.
        QStringList all;
        for (const char* table : kWritten) {
            const db::ResultTable t =
                rows(office(), QStringLiteral("SELECT * FROM [%1] ORDER BY ID").arg(QString::fromUtf8(table)));
            for (const auto& row : t.rows) {
                QStringList cells;
                for (const db::Value& v : row)
                    cells << v.describe();
                all << QString::fromUtf8(table) + u':' + cells.join(u'|');
            }
        }
        return all;
    }

    // Every office row that points to `client`, keyed as the transfer keys them.
    void expectDependentsOf(qint64 client)
    {
        const db::Params c = {db::Value(client)};
        // The rows are sought by the client's ID together with a value that only the laptop's row
        // has, so the office's own row cannot be counted in its place.
        EXPECT_EQ(officeCount("Client Criminal History", QStringLiteral("[Client ID] = ? AND [Court Charge ID] = 44"), c), 1);
        EXPECT_EQ(officeCount("Clients/Skills Cross Reference", QStringLiteral("[Client ID] = ? AND [Skill ID] = 3"), c), 1);
        EXPECT_EQ(officeCount("Blacklist", QStringLiteral("Client_ID = ? AND Agency_ID = 9"), c), 1);
        const db::ResultTable cases =
            rows(office(), QStringLiteral("SELECT ID, [File Number] FROM Cases WHERE [People ID] = ? ORDER BY ID"), c);
        // A failed ASSERT leaves this helper but not the test that called it. It is needed here
        // because the next lines index both rows.
        ASSERT_EQ(cases.rows.size(), 2u);
        // The cases are expected in the order they were entered on the laptop, file number 101
        // first. `a` and `b` are their new IDs at the office, and the checks below look for the
        // dependent rows under them.
        const qint64 a = cases.rows[0][0].toLong();
        const qint64 b = cases.rows[1][0].toLong();
        EXPECT_EQ(cases.rows[0][1].toLong(), 101);
        EXPECT_EQ(officeCount("Case Notice Dates", QStringLiteral("[Case ID] = ?"), {a}), 1);
        EXPECT_EQ(officeCount("Payments Received", QStringLiteral("[Case ID] = ? AND [Client ID] = ?"), {a, client}), 1);
        EXPECT_EQ(officeCount("Work Schedules", QStringLiteral("[Case ID] = ? AND [Client ID] = ?"), {a, client}), 2);
        EXPECT_EQ(officeCount("Work Schedule Line Items", QStringLiteral("[Case ID] = ? AND [Client ID] = ?"), {a, client}), 2);
        // The second case has the schedule of agency 779 and no other, which catches schedules
        // that were all hung on one case.
        EXPECT_EQ(
            officeCount("Work Schedules", QStringLiteral("[Case ID] = ? AND [Client ID] = ? AND [Agency ID] = 779"), {b, client}),
            1);
        EXPECT_EQ(officeCount("Work Schedule Line Items", QStringLiteral("[Case ID] = ? AND [Client ID] = ?"), {b, client}), 1);
        // a laptop-only agency keeps its key
        EXPECT_EQ(officeCount("Work Schedules", QStringLiteral("[Agency ID] = 777 AND [Client ID] = ?"), c), 1);
        // each copied order is paid by exactly its copied payments; the one
        // whose order never was on the laptop is credited to none
        const db::ResultTable orders = rows(
            office(),
            QStringLiteral("SELECT ID, Paid, [Case ID], [Client ID] FROM [Restitution Orders] WHERE [Client ID] = ? ORDER BY ID"),
            c);
        ASSERT_EQ(orders.rows.size(), 2u);
        // Paid was copied with the order, while the sum comes from the payments that now name it.
        // For the first order 20 + 10 must give 30. Payments that kept the laptop's order ID, or
        // went to the other order, would upset the sums.
        for (const auto& o : orders.rows) {
            EXPECT_EQ(o[2].toLong(), a);
            const db::Value paid =
                one(office(), QStringLiteral("SELECT SUM([Amount Received]) FROM [Restitution Received] WHERE [Order ID] = ?"),
                    {o[0]});
            EXPECT_EQ(paid.toCurrency(), o[1].toCurrency()) << o[0].toLong();
        }
        // This is the payment that named order 999. Its order becomes Null, since an old number
        // could by chance be that of another order at the office.
        EXPECT_EQ(officeCount("Restitution Received", QStringLiteral("[Case ID] = ? AND [Client ID] = ? AND [Order ID] IS NULL"),
                              {a, client}),
                  1);
        // The three credited payments and the one without an order make four, so none was dropped.
        EXPECT_EQ(officeCount("Restitution Received", QStringLiteral("[Case ID] = ?"), {a}), 4);
    }
};
INSTANTIATE_ENGINE_TESTS(ClientTransferTest);

TEST_P(ClientTransferTest, AddCopiesTheClientUnderANewIdWithEverythingPointingToTheNewRows)
{
    seedLaptop();
    const QStringList before = officeSnapshot();
    EXPECT_EQ(clienttools::AddClientToRemote(kClient, officeFile()), TransferResult::Transferred);
    const qint64 added = one(office(), QStringLiteral("SELECT MAX(ID) FROM Clients")).toLong();
    // The office holds clients 1 to 9, so the new one is 10. The checks that follow use that
    // number directly, hence the ASSERT.
    ASSERT_EQ(added, 10);
    const db::ResultTable c = rows(
        office(),
        QStringLiteral(
            "SELECT [Last Name], Notes, [Date Created], [Created By], [Last Updated], [Updated By] FROM Clients WHERE ID = 10"));
    EXPECT_EQ(c.rows[0][0].toString(), QStringLiteral("O'Neil"));
    EXPECT_TRUE(c.rows[0][1].toString().startsWith(QStringLiteral("Added by transfer from workstation 'WS1' on ")))
        << c.rows[0][1].toString().toStdString();
    EXPECT_TRUE(c.rows[0][1].toString().endsWith(QStringLiteral(" by user 'ANN'")));
    // The laptop's notes were Null, so the transfer note must not begin with an empty line.
    EXPECT_FALSE(c.rows[0][1].toString().contains(u'\n'));
    // audit stamps as they stand
    EXPECT_EQ(c.rows[0][2].toDateTime(), kCreated);
    EXPECT_EQ(c.rows[0][3].toString(), QStringLiteral("ZED"));
    EXPECT_EQ(c.rows[0][4].toDateTime(), kUpdated);
    EXPECT_EQ(c.rows[0][5].toString(), QStringLiteral("YUL"));
    expectDependentsOf(10);
    // the office's own client 5 and the laptop's other client are untouched
    QStringList after = officeSnapshot();
    // The old rows are looked up one by one because the new snapshot also holds the 20 added rows
    // and cannot be equal to the old one.
    for (const QString& row : before)
        EXPECT_TRUE(after.contains(row)) << row.toStdString();
    EXPECT_EQ(officeCount("Clients", QStringLiteral("[Last Name] = 'Other'")), 0);
}

TEST_P(ClientTransferTest, AClientWithoutCasesAndNotesWithText)
{
    // With no cases there is nothing to copy for the tables that hang on a case, but the history
    // row, which hangs on the client, must still arrive.
    insert(connectionString(), "Clients", {{"ID", kClient}, {"Last Name", "Solo"}, {"Notes", "line one"}});
    insert(connectionString(), "Client Criminal History", {{"Client ID", kClient}});
    EXPECT_EQ(clienttools::AddClientToRemote(kClient, officeFile()), TransferResult::Transferred);
    const QString notes = one(office(), QStringLiteral("SELECT Notes FROM Clients WHERE ID = 10")).toString();
    // Existing text stays in front, and the transfer note is set off by a carriage return and line
    // feed.
    EXPECT_TRUE(notes.startsWith(QStringLiteral("line one\r\nAdded by transfer from workstation 'WS1'"))) << notes.toStdString();
    EXPECT_EQ(officeCount("Client Criminal History", QStringLiteral("[Client ID] = 10")), 1);
    EXPECT_EQ(officeCount("Cases", QStringLiteral("[People ID] = 10")), 0);
}

TEST_P(ClientTransferTest, TheDuplicateQuestionComesFirstAndNoWritesNothing)
{
    seedLaptop();
    // The name differs from the laptop's in upper and lower case alone, and the question is still
    // expected. The apostrophe also has to pass through the duplicate search unharmed.
    insert(office(), "Clients",
           {{"Last Name", "o'neil"}, {"First Name", "ANNE"}, {"Address Line 1", "12 Elm"}, {"City", "Salem"}});
    // Taken after the extra client was inserted, so that it is part of the state a No must
    // preserve.
    const QStringList before = officeSnapshot();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "A Client is on file with this name and address already.");
        EXPECT_EQ(clienttools::AddClientToRemote(kClient, officeFile()), TransferResult::Declined);
    }
    EXPECT_EQ(officeSnapshot(), before);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you wish to continue?");
    EXPECT_EQ(clienttools::AddClientToRemote(kClient, officeFile()), TransferResult::Transferred);
    // The count takes in the row entered above as o'neil, since the office column compares names
    // without regard to case. That row and the one transfer make two; a client written in spite of
    // the No would make three.
    EXPECT_EQ(officeCount("Clients", QStringLiteral("[Last Name] = 'O''Neil'")), 2);
}

TEST_P(ClientTransferTest, AMissingValueMatchesAnEmptyOrMissingOfficeValueInTheDuplicateCheck)
{
    insert(connectionString(), "Clients", {{"ID", kClient}, {"Last Name", "Lone"}, {"First Name", "Al"}});
    insert(office(), "Clients", {{"Last Name", "Lone"}, {"First Name", "Al"}, {"Address Line 1", ""}});
    ScriptedBoxes boxes;
    boxes.answer(ui::vbNo, "A Client is on file");
    EXPECT_EQ(clienttools::AddClientToRemote(kClient, officeFile()), TransferResult::Declined);
}

TEST_P(ClientTransferTest, ReplaceOverwritesTheOfficeClientAndReplacingTwiceLeavesOneSetOfRows)
{
    seedLaptop(QStringLiteral("laptop notes"));
    // Read before the first round, because the old order must be gone afterwards and its ID could
    // not be found then.
    const qint64 oldOrder = one(office(), QStringLiteral("SELECT ID FROM [Restitution Orders] WHERE [Client ID] = 5")).toLong();
    // The first round replaces the office's own rows, the second the rows that the first one sent.
    // Rows left over from the first would double the counts that expectDependentsOf checks.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(clienttools::ReplaceRemoteClient(kClient, officeFile()), TransferResult::Transferred);
        EXPECT_EQ(officeCount("Clients"), 9); // the client keeps its ID
        const db::ResultTable c =
            rows(office(), QStringLiteral("SELECT [Last Name], [First Name], Notes FROM Clients WHERE ID = 5"));
        EXPECT_EQ(c.rows[0][0].toString(), QStringLiteral("O'Neil"));
        // The text begins with the laptop's notes, so the office notes from SetUp were overwritten
        // and not added to.
        EXPECT_TRUE(
            c.rows[0][2].toString().startsWith(QStringLiteral("laptop notes\r\nUpdate transferred from workstation 'WS1' on ")));
        expectDependentsOf(kClient);
        // the office-only rows are gone, the old order with them
        EXPECT_EQ(officeCount("Payments Received", QStringLiteral("Description = 'office only'")), 0);
        // File number 901 is the case that SetUp gave the office's client.
        EXPECT_EQ(officeCount("Cases", QStringLiteral("[File Number] = 901")), 0);
        EXPECT_EQ(officeCount("Restitution Orders", QStringLiteral("ID = ?"), {oldOrder}), 0);
        // These counts span whole tables. They work because no other client at the office has rows
        // in them, so what remains is exactly the laptop's set, for example two orders and three
        // line items.
        EXPECT_EQ(officeCount("Restitution Orders"), 2);
        EXPECT_EQ(officeCount("Client Criminal History"), 1);
        EXPECT_EQ(officeCount("Case Notice Dates"), 1);
        EXPECT_EQ(officeCount("Work Schedule Line Items"), 3);
    }
}

TEST_P(ClientTransferTest, ReplaceRefusesAClientTheOfficeDoesNotHave)
{
    // The office has clients 1 to 9, so 42 has no counterpart to replace. The transfer must stop
    // there and not add the client instead.
    insert(connectionString(), "Clients", {{"ID", 42}, {"Last Name", "New"}});
    const QStringList before = officeSnapshot();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Unable to retrieve remote Client for transfer. Transfer cancelled");
    EXPECT_EQ(clienttools::ReplaceRemoteClient(42, officeFile()), TransferResult::NotTransferred);
    EXPECT_EQ(officeSnapshot(), before);
}

// A write that fails at any row of the office file leaves it as it was.
TEST_P(ClientTransferTest, AFailureAtAnyRowLeavesTheOfficeAsItWas)
{
    seedLaptop();
    const QStringList before = officeSnapshot();
    {
        // the fault: the Nth write of the office file fails
        db::Connection c;
        // The connection belongs to this block, so it is gone before the transfers open the file.
        c.Open(office());
        // A single number that all the triggers share, so writes are counted across tables and not
        // for each table by itself.
        c.Execute(QStringLiteral("CREATE TABLE fault (n INTEGER)"));
        c.Execute(QStringLiteral("INSERT INTO fault (n) VALUES (0)"));
        // Eleven tables with three kinds of write give 33 triggers. Each one lowers n before its
        // row is written and aborts when n reaches 0: with n = 3 the first two writes leave 2 and
        // 1, and the third fails. In SQLite, ABORT undoes the failing statement but keeps the
        // transaction open, so the earlier rows go away only if the transfer rolls back.
        for (const char* table : kWritten)
            for (const char* verb : {"INSERT", "UPDATE", "DELETE"})
                c.Execute(QStringLiteral("CREATE TRIGGER \"fault %1 %2\" BEFORE %2 ON \"%1\" BEGIN "
                                         "UPDATE fault SET n = n - 1; "
                                         "SELECT RAISE(ABORT, 'injected fault') WHERE (SELECT n FROM fault) = 0; END")
                              .arg(QString::fromLatin1(table), QString::fromLatin1(verb)));
    }
    // Add writes 20 rows; Replace deletes 10 and writes 20
    for (const bool replace : {false, true}) {
        // The 20 rows are the client, its history, skill and blacklist rows, two cases, one notice
        // date, one payment, two orders, four restitution payments, three schedules and three line
        // items: 4 + 2 + 1 + 1 + 2 + 4 + 3 + 3. The limits must follow the seeds: with a higher n
        // than there are writes the transfer would succeed, and with a lower limit the last writes
        // would go untested.
        for (int n = 1; n <= (replace ? 30 : 20); ++n) {
            // The counter is set anew for each run. Its own table has no trigger, so this update
            // is not counted.
            run(office(), QStringLiteral("UPDATE fault SET n = ?"), {db::Value(n)});
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, "Nothing was transferred.");
            const TransferResult r = replace ? clienttools::ReplaceRemoteClient(kClient, officeFile())
                                             : clienttools::AddClientToRemote(kClient, officeFile());
            EXPECT_EQ(r, TransferResult::NotTransferred) << (replace ? "replace " : "add ") << n;
            // One snapshot serves all 50 runs, so a row left behind by one failure would also show
            // in those after it.
            EXPECT_EQ(officeSnapshot(), before) << (replace ? "replace " : "add ") << n;
        }
    }
}

TEST_P(ClientTransferTest, ColumnsArePairedByNameAndAMissingOfficeColumnStopsTheTransfer)
{
    seedLaptop();
    {
        // the office's work schedules stand in another order: their columns reversed
        db::Connection c;
        c.Open(office());
        c.DropTable(QStringLiteral("Work Schedules"));
        db::TableDef def =
            schema::tableAt(*schema::findTable(schema::Database::Main, QStringLiteral("Work Schedules")), schema::Current);
        // The first column keeps its place and the others are reversed. A copy that paired columns
        // by position would put the agency, case and client numbers into the wrong ones.
        std::reverse(def.columns.begin() + 1, def.columns.end());
        c.CreateTable(def);
    }
    EXPECT_EQ(clienttools::AddClientToRemote(kClient, officeFile()), TransferResult::Transferred);
    // Agency, case and client IDs are all plain numbers, so a mix-up might raise no error. Looking
    // for the values under their column names brings it out.
    EXPECT_EQ(officeCount("Work Schedules", QStringLiteral("[Agency ID] = 777 AND [Client ID] = 10")), 1);
    EXPECT_EQ(officeCount("Work Schedules", QStringLiteral("[Agency ID] = 779 AND [Client ID] = 10")), 1);

    // an office table without a column the laptop's has
    {
        db::Connection c;
        c.Open(office());
        c.DropColumn(QStringLiteral("Work Schedule Line Items"), QStringLiteral("Agency ID"));
    }
    // Taken after the first transfer and the dropped column, so it already contains client 10.
    const QStringList before = officeSnapshot();
    ScriptedBoxes boxes;
    // The same client is at the office by now, yet no duplicate question is scripted: the column
    // check is expected to refuse the transfer before that question is asked.
    boxes.answer(ui::vbOK, "The remote table [Work Schedule Line Items] has no column [Agency ID].");
    EXPECT_EQ(clienttools::AddClientToRemote(kClient, officeFile()), TransferResult::NotTransferred);
    EXPECT_EQ(officeSnapshot(), before);
}

// The comparison's address block: absent address lines take no line.
TEST_P(ClientTransferTest, TheComparisonPacksTheAddressUpward)
{
    // The columns given to a client, and the four address lines expected for it. Columns not named
    // stay Null.
    struct Case {
        std::vector<std::pair<const char*, db::Value>> values;
        std::array<const char*, 4> lines;
    };
    // Without a first address line, "Apt 3" moves up and the last line stays empty. City, state
    // and postal code are joined by blanks even when they are missing, so the second client's city
    // line is two blanks. The third has no first name, which leaves a blank before "Bo", and its
    // city line moves up to second place.
    const std::vector<Case> cases = {
        {{{"First Name", "Al"},
          {"Last Name", "Bo"},
          {"Address Line 2", "Apt 3"},
          {"City", "Salem"},
          {"State", "OR"},
          {"Postal Code", "97301"}},
         {"Al Bo", "Apt 3", "Salem OR 97301", ""}},
        {{{"First Name", "Al"}, {"Last Name", "Bo"}, {"Address Line 1", "1 Main"}, {"Address Line 2", "Apt 3"}},
         {"Al Bo", "1 Main", "Apt 3", "  "}},
        {{{"Last Name", "Bo"}}, {" Bo", "  ", "", ""}},
    };
    db::Connection c;
    c.Open(connectionString());
    for (size_t i = 0; i < cases.size(); ++i) {
        // A copy, because the table of cases is const and the row still needs an ID. The clients
        // get 100, 101 and 102.
        auto values = cases[i].values;
        values.push_back({"ID", int(100 + i)});
        insert(connectionString(), "Clients", values);
        const clienttools::ClientBlock b = clienttools::ReadClientBlock(c, int(100 + i));
        ASSERT_TRUE(b.found);
        for (int l = 0; l < 4; ++l)
            EXPECT_EQ(b.address[size_t(l)], QString::fromLatin1(cases[i].lines[size_t(l)])) << i << ' ' << l;
        // A missing birthdate or Social Security number is spelled out as a text, while a missing
        // creation stamp gives an empty one.
        EXPECT_EQ(b.birthDate, QStringLiteral("None on file."));
        EXPECT_EQ(b.ssn, QStringLiteral("None on file."));
        EXPECT_TRUE(b.created.isEmpty());
    }
    // For an ID without a client the block reports that nothing was found.
    EXPECT_FALSE(clienttools::ReadClientBlock(c, 555).found);
}

// A row that a window at the office holds is waited for: the transaction is
// rolled back before the reminder, Cancel leaves nothing transferred, and OK
// once the window let go replaces the client whole.
TEST_P(ClientTransferTest, ReplaceWaitsForARowHeldAtTheOffice)
{
    seedLaptop();
    // The claim below needs the case's ID, which the office file assigned in SetUp.
    const qint64 officeCase = one(office(), QStringLiteral("SELECT ID FROM Cases WHERE [People ID] = 5")).toLong();
    const QStringList before = officeSnapshot();
    CoreProbe other(office(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    // Another process claims one column of a case that Replace has to delete. The answer is
    // awaited, so the claim stands before the transfer begins.
    ASSERT_EQ(other.send(QStringLiteral("claim Cases %1 File+Number").arg(officeCase)), QStringLiteral("ok 0"));
    {
        ScriptedBoxes boxes;
        // Two boxes are expected in this order: the reminder, given up with Cancel, and then the
        // notice that nothing was sent.
        boxes.answer(ui::vbCancel, "workstations to make sure they exit their update.");
        boxes.answer(ui::vbOK, "Nothing was transferred.");
        EXPECT_EQ(clienttools::ReplaceRemoteClient(kClient, officeFile()), TransferResult::NotTransferred);
    }
    EXPECT_EQ(officeSnapshot(), before);
    // the office's record lock of the client is waited for in the same way
    ASSERT_EQ(other.send(QStringLiteral("cancel")), QStringLiteral("ok 1"));
    // The claim on the case is given up first, so that the client's record lock is the one thing
    // in the way this time.
    ASSERT_EQ(other.send(QStringLiteral("lock Clients 5")), QStringLiteral("ok 1"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbCancel, "workstations to make sure they exit their update.");
        boxes.answer(ui::vbOK, "Nothing was transferred.");
        EXPECT_EQ(clienttools::ReplaceRemoteClient(kClient, officeFile()), TransferResult::NotTransferred);
    }
    EXPECT_EQ(officeSnapshot(), before);
    ASSERT_EQ(other.send(QStringLiteral("unlock Clients 5")), QStringLiteral("ok 1"));
    // No boxes are scripted here, since with the lock released the transfer should run through
    // without a question.
    EXPECT_EQ(clienttools::ReplaceRemoteClient(kClient, officeFile()), TransferResult::Transferred);
    expectDependentsOf(kClient);
}

// A workstation killed while it sends clients leaves whole clients at the
// office: each transfer is one transaction of the office file.
TEST_P(ClientTransferTest, AKilledTransferLeavesOnlyWholeClientsAtTheOffice)
{
    seedLaptop();
    // The function starts a separate process, with a user and workstation of its own, for each
    // round. A process is needed because the test kills it, which leaves it no chance to clean up.
    testenv::ProbesAhead<testenv::ProbeProcess> laptops([this](int) {
        return std::make_unique<testenv::ProbeProcess>(
            QStringLiteral(CORVANE_CLIENTTOOLSPROBE),
            QStringList{connectionString(), QStringLiteral("BOB"), QStringLiteral("LAPTOP"), QStringLiteral("HOST-B")});
    });
    for (int round = 0; round < 3; ++round) {
        const std::unique_ptr<testenv::ProbeProcess> laptop = laptops.take();
        laptop->post(QStringLiteral("add %1 %2").arg(officeFile()).arg(kClient));
        // The wait for this answer keeps the start of the process out of the delay that follows.
        ASSERT_EQ(laptop->answer(), QStringLiteral("started"));
        // The delays are 100, 250 and 400 milliseconds, so the kills fall at different points of
        // the work.
        QThread::msleep(100 + 150 * round);
        laptop->kill();
    }
    // How many clients got through depends on timing, so the number is read back and the counts
    // below are given as multiples of it.
    const qint64 sent = officeCount("Clients", QStringLiteral("[Last Name] = 'O''Neil'"));
    // Without this the test could pass on an empty result, as every multiple of zero is zero.
    EXPECT_GE(sent, 3);
    // Selects the sent clients by last name. The office's own clients are named Office1 to
    // Office9, so their rows stay out of the counts.
    const QString ofSent = QStringLiteral("IN (SELECT ID FROM Clients WHERE [Last Name] = 'O''Neil')");
    // The same one step further down, for the tables that are counted through their case.
    const QString casesOfSent = QStringLiteral("IN (SELECT ID FROM Cases WHERE [People ID] ") + ofSent + u')';
    EXPECT_EQ(officeCount("Client Criminal History", QStringLiteral("[Client ID] ") + ofSent), sent);
    EXPECT_EQ(officeCount("Clients/Skills Cross Reference", QStringLiteral("[Client ID] ") + ofSent), sent);
    EXPECT_EQ(officeCount("Blacklist", QStringLiteral("Client_ID ") + ofSent), sent);
    // The factors are the laptop's seed: two cases, two orders, four restitution payments, three
    // schedules and three line items for each client. A client cut off halfway would leave at
    // least one count short of its multiple.
    EXPECT_EQ(officeCount("Cases", QStringLiteral("[People ID] ") + ofSent), 2 * sent);
    EXPECT_EQ(officeCount("Case Notice Dates", QStringLiteral("[Case ID] ") + casesOfSent), sent);
    EXPECT_EQ(officeCount("Payments Received", QStringLiteral("[Case ID] ") + casesOfSent), sent);
    EXPECT_EQ(officeCount("Restitution Orders", QStringLiteral("[Case ID] ") + casesOfSent), 2 * sent);
    // Four includes the payment without an order, which is counted through its case.
    EXPECT_EQ(officeCount("Restitution Received", QStringLiteral("[Case ID] ") + casesOfSent), 4 * sent);
    EXPECT_EQ(officeCount("Work Schedules", QStringLiteral("[Case ID] ") + casesOfSent), 3 * sent);
    EXPECT_EQ(officeCount("Work Schedule Line Items", QStringLiteral("[Case ID] ") + casesOfSent), 3 * sent);
    // nothing points to a client or case that is not there
    for (const char* table : {"Client Criminal History", "Clients/Skills Cross Reference", "Payments Received",
                              "Restitution Orders", "Restitution Received", "Work Schedules", "Work Schedule Line Items"})
        EXPECT_EQ(officeCount(table, QStringLiteral("NOT [Client ID] IN (SELECT ID FROM Clients)")), 0) << table;
    // Cases names its client in a different column, and a notice date knows its case alone, so
    // these two are checked outside the loop.
    EXPECT_EQ(officeCount("Cases", QStringLiteral("NOT [People ID] IN (SELECT ID FROM Clients)")), 0);
    EXPECT_EQ(officeCount("Case Notice Dates", QStringLiteral("NOT [Case ID] IN (SELECT ID FROM Cases)")), 0);
}
