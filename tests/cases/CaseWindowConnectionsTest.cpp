// The case window needs one pooled connection at a time beside its record's:
// its lookup lists and tab grids read and give theirs back, so an opening on
// a warm pool makes no new connection even when the pool keeps only two.
#include "CaseWindowTest.h"

#include "platform/db/LayerSettings.h"
#include "platform/db/Pool.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

namespace {

class CaseWindowConnections : public casetest::CaseWindowTest {};
INSTANTIATE_ENGINE_TESTS(CaseWindowConnections);

QStringList texts(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

TEST_P(CaseWindowConnections, AWarmOpeningMakesNoConnectionAndEveryListShowsItsRows)
{
    insert(QStringLiteral("Jurisdictions"),
           {{"Contact's Name", db::Value("Ann Lee")}, {"Office Name", db::Value("North")}, {"Active", db::Value(true)}});
    insert(QStringLiteral("Probation_Officers"), {{"Last_Name", db::Value("Ray")},
                                                  {"First_Name", db::Value("Sam")},
                                                  {"Organization", db::Value("County")},
                                                  {"Inactive", db::Value(false)}});
    insert(QStringLiteral("Completion Codes"), {{"Description", db::Value("Completed")}});
    insert(QStringLiteral("Sentencing Types"), {{"Description", db::Value("Probation")}});
    const int client = addClient("Pat", "Doe");
    const int id = addFullCase(client, {{"Referred By", db::Value(1)},
                                        {"Probation_Officer_ID", db::Value(1)},
                                        {"Total Fee", money("5")},
                                        {"Fee Balance Due", money("0")}});
    pay(id, "5"); // the Fee Payments tab shows
    db::layerSettings().poolSizePerDatabase = 2; // ten lists holding one each would need eight more

    const auto openAndClose = [&] {
        cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::Notes);
        if (!w)
            return;
        for (int tab = 0; tab < w->controls().SSIndexTab1->count(); ++tab) {
            w->controls().SSIndexTab1->setCurrentIndex(tab);
            w->tabGrids().LoadCaseTabGrid();
        }
        w->controls().CancelButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    openAndClose(); // the pool warms up
    ASSERT_EQ(window(), nullptr);
    const long made = db::detail::pool().made();
    openAndClose();
    EXPECT_EQ(db::detail::pool().made(), made);

    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(db::detail::pool().made(), made);
    const std::pair<const QComboBox*, QStringList> lists[] = {
        {w->controls().DataCombo1, {"Petty Theft", "Trespass"}},
        {w->controls().DataCombo2, {"Ann Lee (North)"}},
        {w->controls().DataCombo3, {"Completed"}},
        {w->controls().DataCombo4, {"A", "J"}},
        {w->controls().DataCombo5, {"Probation"}},
        {w->controls().DataCombo6, {"Ray, Sam (County)"}},
        {w->controls().dcmbClasses, {"Standard"}},
        {w->controls().dcmbOffices, {"Main Office"}},
    };
    for (const auto& [combo, rows] : lists)
        EXPECT_EQ(texts(combo), rows) << combo->objectName().toStdString();
    EXPECT_EQ(w->controls().DataCombo2->currentText(), QStringLiteral("Ann Lee (North)"));
    EXPECT_EQ(w->controls().DataCombo6->currentText(), QStringLiteral("Ray, Sam (County)"));
    w->controls().CancelButton->click();
    EXPECT_EQ(locks(), 0);
}

// The opening's reads that need nothing read before them go to the server
// together (PostgreSQL): each one sent ahead is taken by the read it stands
// for, whatever the case holds; a text that drifted from its read would be
// sent for nothing.
TEST_P(CaseWindowConnections, EveryReadAnOpeningSendsAheadIsTaken)
{
    insert(QStringLiteral("Jurisdictions"),
           {{"Contact's Name", db::Value("Ann Lee")}, {"Office Name", db::Value("North")}, {"Active", db::Value(true)}});
    insert(QStringLiteral("Probation_Officers"), {{"Last_Name", db::Value("Ray")},
                                                  {"First_Name", db::Value("Sam")},
                                                  {"Organization", db::Value("County")},
                                                  {"Inactive", db::Value(true)}});
    const int client = addClient("Pat", "Doe");
    struct Case {
        const char* name;
        Columns columns;
        QString officer; // as the officer combo shows it
    };
    const Case cases[] = {
        {"a referral, an inactive officer and hours",
         {{"Referred By", db::Value(1)}, {"Probation_Officer_ID", db::Value(1)}, {"Hours Assigned", db::Value(10)}},
         QStringLiteral("Ray, Sam (County)")},
        {"none of them", {}, QString()},
    };
    const db::LayerCounters& k = db::layerCounters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = addFullCase(client, c.columns);
        for (int opening = 0; opening < 2; ++opening) { // a cold pool, then a warm one
            const quint64 sent = k.readsSentAhead, taken = k.readsTakenAhead;
            cases::frmCaseMaint* w = open(id, client);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(k.readsSentAhead - sent, k.readsTakenAhead - taken) << "sent ahead for nothing";
            if (!isSqlite())
                EXPECT_GE(k.readsSentAhead - sent, 10u) << "the six lists and the lookups after the record";
            EXPECT_EQ(w->controls().DataCombo6->currentText(), c.officer);
            w->controls().CancelButton->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_EQ(locks(), 0);
}

// A save on a warm pool: the row's write goes with its balances, the record
// lock's release and its commit, the records check has one checkout, and another workstation
// may take the record right after. PostgreSQL's round trips are counted, so
// a save that waits for the server more often shows here.
TEST_P(CaseWindowConnections, ASaveSendsItsRowWithItsCommitAndFreesTheRecordAtOnce)
{
    const int client = addClient("Pat", "Doe");
    const int id = addFullCase(client);
    casetest::CaseProbe other(connectionString());
    for (const char* typed : {"Call first", "Call the office"}) { // the first warms the pool
        SCOPED_TRACE(typed);
        cases::frmCaseMaint* w = open(id, client);
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::setActiveWindow(w);
        w->controls().txtAlertMessage->setFocus();
        w->controls().txtAlertMessage->selectAll();
        QTest::keyClicks(w->controls().txtAlertMessage, QString::fromLatin1(typed));
        const long made = db::detail::pool().made();
        const db::LayerCounters& k = db::layerCounters();
        const quint64 trips = k.roundTrips, savepoints = k.savepoints, sent = k.readsSentAhead, taken = k.readsTakenAhead;
        QTest::mouseClick(w->controls().OkButton, Qt::LeftButton);
        ASSERT_EQ(window(), nullptr) << "saved and closed";
        EXPECT_EQ(k.readsSentAhead - sent, k.readsTakenAhead - taken) << "sent ahead for nothing";
        if (!isSqlite() && std::string(typed) != "Call first") {
            EXPECT_EQ(k.roundTrips - trips, 1u)
                << "the row with its balances, the lock row's delete, the commit, the claim's release and the records "
                   "check's read in one exchange";
            EXPECT_EQ(k.savepoints - savepoints, 0u) << "the save's transaction is that one exchange";
            EXPECT_EQ(k.readsSentAhead - sent, 1u) << "the records check's read went with the commit";
        }
        EXPECT_EQ(db::detail::pool().made(), made);
        EXPECT_EQ(caseValue(id, "Alert_Message").toString(), QString::fromLatin1(typed));
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(other.send(QStringLiteral("lock case %1").arg(id)), QStringLiteral("ok locked"));
        EXPECT_EQ(other.send(QStringLiteral("unlock")), QStringLiteral("ok unlocked"));
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The roll-up after a save reads the client's newest records check with the
// save's COMMIT (PostgreSQL): it sees the date the save wrote, and a newer one
// another workstation wrote on another case of the client while the window
// was open, as a read after the save would.
TEST_P(CaseWindowConnections, TheRollUpAfterASaveSeesWhatTheSaveAndOthersWrote)
{
    const int client = addClient("Pat", "Doe");
    const int id = addFullCase(client);
    const int another = addFullCase(client);
    struct Step {
        const char* name;
        const char* typed;   // into the window's records check
        QDate elsewhere;     // written on the other case meanwhile (none: nothing)
        QDate rolledUp;      // the client's date after OK
    };
    const Step steps[] = {
        {"the date typed", "11/2/2026", QDate(), QDate(2026, 11, 2)},
        {"a newer date on another case", "11/3/2026", QDate(2026, 12, 1), QDate(2026, 12, 1)},
        {"an older date typed than the client's", "10/1/2026", QDate(), QDate(2026, 12, 1)},
    };
    const db::LayerCounters& k = db::layerCounters();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        cases::frmCaseMaint* w = open(id, client);
        ASSERT_NE(w, nullptr);
        w->controls().txtRecordsCheck->setText(QString::fromLatin1(step.typed));
        if (step.elsewhere.isValid())
            exec(QStringLiteral("UPDATE Cases SET Records_Check_Date = ? WHERE ID = ?"),
                 {db::Value(step.elsewhere.startOfDay()), db::Value(another)});
        const quint64 sent = k.readsSentAhead, taken = k.readsTakenAhead;
        w->OkButton_Click();
        ASSERT_EQ(window(), nullptr) << "saved and closed";
        EXPECT_EQ(k.readsSentAhead - sent, k.readsTakenAhead - taken) << "sent ahead for nothing";
        EXPECT_EQ(caseValue(id, "Records_Check_Date").toDate(), QDate::fromString(QString::fromLatin1(step.typed), u"M/d/yyyy"));
        EXPECT_EQ(value(QStringLiteral("SELECT Last_Records_Check_Date FROM Clients WHERE ID = ?"), {db::Value(client)}).toDate(),
                  step.rolledUp);
        EXPECT_EQ(locks(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Another workstation changes the case between its reading and OK: the save
// is refused, and nothing that goes with it is kept (the balances, the
// release of the record lock): the window stays open holding the record,
// which a third workstation still cannot lock; Cancel frees it and OK on a
// fresh opening saves.
TEST_P(CaseWindowConnections, ASaveRefusedBecauseTheCaseChangedElsewhereKeepsTheLockAndTheBalances)
{
    const int client = addClient("Pat", "Doe");
    const int id = addFullCase(client);
    casetest::CaseProbe other(connectionString());
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    const db::Value balance = caseValue(id, "Fee Balance Due");
    w->controls().txtAlertMessage->setText(QStringLiteral("Mine"));
    ASSERT_EQ(other.send(QStringLiteral("alert %1 Theirs").arg(id)), QStringLiteral("ok changed"));
    exec(QStringLiteral("UPDATE Cases SET [Fee Balance Due] = 999 WHERE ID = ?"), {db::Value(id)});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "** Update Failed **");
        boxes.answer(ui::vbOK, "Nothing was saved. The window stays open with what you entered.");
        w->OkButton_Click();
    }
    ASSERT_EQ(window(), w) << "refused: the window stays";
    EXPECT_EQ(caseValue(id, "Alert_Message").toString(), QStringLiteral("Theirs"));
    EXPECT_EQ(caseValue(id, "Fee Balance Due").toCurrency(), db::Currency::fromUnits(999 * db::Currency::Scale))
        << "the balance written with the row is undone with it";
    EXPECT_EQ(locks(), 1) << "the lock row's delete is undone with the row";
    const QString refused = other.send(QStringLiteral("lock case %1").arg(id));
    EXPECT_TRUE(refused.startsWith(QLatin1String("ok refused | "))) << qPrintable(refused);
    EXPECT_EQ(other.send(QStringLiteral("unlock")), QStringLiteral("ok unlocked"));
    w->CancelButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(locks(), 0);

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Balance due has been adjusted from $999.00");
        w = open(id, client);
        ASSERT_NE(w, nullptr);
    }
    w->controls().txtAlertMessage->setText(QStringLiteral("Mine"));
    w->OkButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "Alert_Message").toString(), QStringLiteral("Mine"));
    EXPECT_EQ(caseValue(id, "Fee Balance Due"), balance) << "the balance written with the row";
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(other.send(QStringLiteral("lock case %1").arg(id)), QStringLiteral("ok locked"));
    EXPECT_EQ(other.send(QStringLiteral("unlock")), QStringLiteral("ok unlocked"));
}

} // namespace
