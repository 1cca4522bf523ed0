// Posting, clearing and the case window write one balance due: the total less
// every payment of that kind recorded on the case, posted or not.
#include "PostingTest.h"

#include "cases/CaseBalances.h"
#include "core/CaseTotals.h"
#include "posting/Clearing.h"
#include "posting/PaymentPosting.h"
#include "posting/RestitutionPosting.h"

using namespace postingtest;

// Adds nothing to PostingTest; the type of its own gives these tests their own suite name to be
// instantiated under.
class BalanceAgreement : public PostingTest { };
INSTANTIATE_ENGINE_TESTS(BalanceAgreement);

TEST_P(BalanceAgreement, PostingClearingAndTheCaseWindowWriteTheSameBalance)
{
    const qint64 client = addClient();
    struct Case {
        const char* what;
        db::Value totalFee, totalRestitution;
        std::vector<double> payments, restitution;
        qint64 id = 0;
    };
    // Worked figures: the second row pays 35.75 of 100 and 20.01 of 50, leaving 64.25 and 29.99.
    // The overpaid row ends below zero, at -2.50 and -1.00, so a balance cut off at 0 would fail
    // here.
    std::vector<Case> rows{
        {"nothing paid", db::Value(money(100)), db::Value(money(50)), {}, {}},
        {"paid several times", db::Value(money(100)), db::Value(money(50)), {30, 5.25, 0.5}, {20, 0.01}},
        {"overpaid", db::Value(money(10)), db::Value(money(1)), {12.5}, {2}},
        {"no totals", db::Value(), db::Value(), {4}, {3}},
    };
    for (Case& c : rows) {
        // the stored balances are wrong to begin with
        c.id = addCase(client, "A", c.totalFee, db::Value(money(999)), c.totalRestitution, db::Value(money(999)));
        for (double p : c.payments)
            addPayment(c.id, db::Value(money(p)));
        for (double r : c.restitution)
            addRestitution(db::Value(c.id), db::Value(money(r)));
    }
    // one payment of each kind posted, the rest not: both count
    exec(QStringLiteral("UPDATE [Payments Received] SET [When Posted] = ?, [Posted By] = 'ANN' WHERE ID = ?"),
         {db::Value(day(2021, 1, 1)), db::Value(qint64(2))});

    // Reads both balances from the database at each call, fee first and restitution second, so a
    // call after a write sees the new figures.
    auto balances = [&](qint64 id) {
        return std::pair{field(QStringLiteral("Cases"), "Fee Balance Due", id),
                         field(QStringLiteral("Cases"), "Restitution Balance Due", id)};
    };
    StageRun run(connectionString());
    ASSERT_TRUE(posting::ClearPaymentPosting(run.context()));
    ASSERT_TRUE(posting::ClearRestitutionPosting(run.context()));
    // Filled in the order of rows, so byPosting[i] belongs to rows[i] in all the loops below.
    // These figures are the reference the case window is held to.
    std::vector<std::pair<db::Value, db::Value>> byPosting;
    for (const Case& c : rows)
        byPosting.push_back(balances(c.id));

    // what clearing wrote is the total less every payment; a Null total: Null
    for (size_t i = 0; i < rows.size(); ++i) {
        const Case& c = rows[i];
        // The sums are taken in double and turned into currency by money() only once, before the
        // subtraction, so the comparison itself is between exact currency amounts.
        double fee = 0, restitution = 0;
        for (double p : c.payments)
            fee += p;
        for (double r : c.restitution)
            restitution += r;
        // The row without totals has neither a fee nor a restitution total, so one test covers
        // both. Its payments of 4 and 3 must not turn the missing total into a balance of -4 or
        // -3.
        if (c.totalFee.isNull()) {
            EXPECT_TRUE(byPosting[i].first.isNull()) << c.what;
            EXPECT_TRUE(byPosting[i].second.isNull()) << c.what;
            continue;
        }
        EXPECT_EQ(byPosting[i].first.toCurrency(), c.totalFee.toCurrency() - money(fee)) << c.what;
        EXPECT_EQ(byPosting[i].second.toCurrency(), c.totalRestitution.toCurrency() - money(restitution)) << c.what;
    }

    // the case window's load finds nothing to adjust, and its save writes
    // the same figures over wrong ones
    for (size_t i = 0; i < rows.size(); ++i) {
        const Case& c = rows[i];
        for (const auto kind : {cases::BalanceKind::Fee, cases::BalanceKind::Restitution}) {
            const bool fee = kind == cases::BalanceKind::Fee;
            // The check gets the total, the balance that clearing stored and the sum paid as the
            // case window reads it. The row with Null totals goes through as well: a Null balance
            // under a Null total must not count as a difference.
            const cases::BalanceCheck check =
                cases::CheckBalance(fee ? c.totalFee : c.totalRestitution, fee ? byPosting[i].first : byPosting[i].second,
                                    cases::ReadCasePaidTotal(kind, int(c.id)));
            EXPECT_FALSE(check.adjusted) << c.what;
        }
        // Two separate readers of the paid total, one in cases and one in core, must give the same
        // sum for each kind, also for the case with no payments.
        EXPECT_EQ(cases::ReadCasePaidTotal(cases::BalanceKind::Fee, int(c.id)), core::GetCasePaymentsTotal(std::int32_t(c.id)));
        EXPECT_EQ(cases::ReadCasePaidTotal(cases::BalanceKind::Restitution, int(c.id)),
                  core::GetCaseRestitutionTotal(std::int32_t(c.id)));
    }
    // Every stored balance is made wrong again. Without this the right figures left by clearing
    // would still be there, and the checks below would pass even if the window's save wrote
    // nothing.
    exec(QStringLiteral("UPDATE Cases SET [Fee Balance Due] = 999, [Restitution Balance Due] = 999"));
    db::Connection window;
    window.Open(connectionString());
    for (const Case& c : rows)
        cases::WriteCaseBalances(window, int(c.id), c.totalFee, c.totalRestitution);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Only the total decides here: clearing stored Null for this case, while the window's save
        // leaves the 999 in place.
        if (rows[i].totalFee.isNull()) {
            EXPECT_EQ(balances(rows[i].id).first.toCurrency(), money(999)) << "a Null total leaves the balance as stored";
            continue;
        }
        EXPECT_EQ(balances(rows[i].id).first.toCurrency(), byPosting[i].first.toCurrency()) << rows[i].what;
        EXPECT_EQ(balances(rows[i].id).second.toCurrency(), byPosting[i].second.toCurrency()) << rows[i].what;
    }

    // one total given: that balance written, the other left as stored
    const Case& paid = rows[1];
    // The wrong figures are put back in each round, so the second doesn't see what the first
    // wrote. With the fee's total alone the case ends at 64.25 and 999, with the restitution's
    // alone at 999 and 29.99.
    for (const bool feeGiven : {true, false}) {
        SCOPED_TRACE(feeGiven ? "the fee's total only" : "the restitution's total only");
        exec(QStringLiteral("UPDATE Cases SET [Fee Balance Due] = 999, [Restitution Balance Due] = 999"));
        cases::WriteCaseBalances(window, int(paid.id), feeGiven ? paid.totalFee : db::Value(),
                                 feeGiven ? db::Value() : paid.totalRestitution);
        EXPECT_EQ(balances(paid.id).first.toCurrency(), feeGiven ? byPosting[1].first.toCurrency() : money(999));
        EXPECT_EQ(balances(paid.id).second.toCurrency(), feeGiven ? money(999) : byPosting[1].second.toCurrency());
    }
}

// Posting writes a balance only where it changes: a case whose balance is
// already right is not written at all (a refusing trigger proves it), the
// others get the one balance, a Null on either side written as before.
TEST_P(BalanceAgreement, PostingWritesOnlyTheBalancesItChanges)
{
    const qint64 client = addClient();
    // Each row is used for two cases, one for the fee and one for the restitution. With a total of
    // 100 and a payment of 20 the right balance is 80, whatever was stored before; a Null total
    // turns the stored 5 into Null.
    struct Case {
        const char* what;
        db::Value total, stored, expected;
        bool written;
        qint64 fee = 0, restitution = 0;
    } rows[] = {
        {"already right", db::Value(money(100)), db::Value(money(80)), db::Value(money(80)), false},
        {"stale", db::Value(money(100)), db::Value(money(100)), db::Value(money(80)), true},
        {"Null balance", db::Value(money(100)), db::Value(), db::Value(money(80)), true},
        {"Null total", db::Value(), db::Value(money(5)), db::Value(), true},
    };
    QString untouched;
    for (Case& c : rows) {
        // The kind not under test gets a total and a balance of 1 and no payment, so it is already
        // right and gives posting no reason of its own to write the case.
        c.fee = addCase(client, "A", c.total, c.stored, db::Value(money(1)), db::Value(money(1)));
        addPayment(c.fee, db::Value(money(20)));
        c.restitution = addCase(client, "A", db::Value(money(1)), db::Value(money(1)), c.total, c.stored);
        addRestitution(db::Value(c.restitution), db::Value(money(20)));
        // Collects the two case IDs of the row that must stay unwritten, separated by commas for
        // the IN list of the trigger.
        if (!c.written)
            untouched += (untouched.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(c.fee) + QStringLiteral(", ")
                         + QString::number(c.restitution);
    }
    // The trigger can be made only now, since it names the IDs of the cases added above. It
    // refuses any update of those two rows, even one that would store the same value.
    refuseWrites(QStringLiteral("refuse_right"), "Cases", "BEFORE UPDATE", newColumn("ID") + QStringLiteral(" IN (") + untouched + u')');

    StageRun run(connectionString());
    // Four payments of each kind are posted, the one on the untouched case included: leaving the
    // balance alone must not keep the payment from being posted.
    EXPECT_EQ(posting::ProcessPayments(run.context()).posted, 4);
    EXPECT_EQ(posting::ProcessRestitution(run.context()).posted, 4);
    // A refused write would show up as an error, so zero means that posting never tried to update
    // the guarded cases.
    EXPECT_EQ(run.errorCount(), 0);
    for (const Case& c : rows)
        for (const auto& [column, id] : {std::pair{"Fee Balance Due", c.fee}, std::pair{"Restitution Balance Due", c.restitution}}) {
            const db::Value stored = field(QStringLiteral("Cases"), column, id);
            // Whether the value is Null is compared first, so that a Null found where 80 is
            // expected shows as such, and the amount is compared only where one is expected.
            EXPECT_EQ(stored.isNull(), c.expected.isNull()) << c.what << ", " << column;
            if (!c.expected.isNull())
                EXPECT_EQ(stored.toCurrency(), c.expected.toCurrency()) << c.what << ", " << column;
        }
}
