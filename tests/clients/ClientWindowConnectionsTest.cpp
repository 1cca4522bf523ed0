// The client window needs one pooled connection at a time beside its
// record's: its lookup lists (types, ethnicities, countries, the four county
// lists) and tab grids read and give theirs back, so an opening on a warm pool
// makes no new connection even when the pool keeps only two.
#include "ClientWindowTest.h"

#include "clients/ClientFacts.h"

#include "platform/db/LayerSettings.h"
#include "platform/db/Pool.h"
#include "platform/ui/DataGrid.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

using clients::frmClientMaint;
using db::Value;

class ClientWindowConnections : public clienttest::ClientWindowTest {};
INSTANTIATE_ENGINE_TESTS(ClientWindowConnections);

QStringList texts(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

TEST_P(ClientWindowConnections, AWarmOpeningMakesNoConnectionAndEveryListShowsItsRows)
{
    const QString& sys = systemDatabase();
    insert(QStringLiteral("Countries"), {{"Name", Value("United States")}, {"Independent Sovereignty", Value(true)}}, sys);
    insert(QStringLiteral("National Administrative Regions"),
           {{"Country ID", Value(1)}, {"Abbreviation", Value("OH")}, {"Name", Value("Ohio")}}, sys);
    for (const char* county : {"Greene", "Clark"})
        insert(QStringLiteral("Local Administrative Regions"),
               {{"Country ID", Value(1)}, {"Region ID", Value(1)}, {"Name", Value(county)}}, sys);
    const int client = addClient("Jo", "Smith", "J",
                                 {{"Country ID", Value(1)}, {"State", Value("OH")}, {"County", Value("Greene")},
                                  {"Alt_State_1", Value("OH")}});
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}, {"Case Type", Value("A")}});
    db::layerSettings().poolSizePerDatabase = 2; // nine lists holding one each would need seven more

    const auto openAndClose = [&] {
        frmClientMaint* w = open(client);
        if (!w)
            return;
        for (int page = clients::ClientTabControls::AddressPhoneHistory; page <= clients::ClientTabControls::Skills; ++page) {
            w->showPage(clients::ClientTabControls::Page(page));
            w->tabs().RefreshCurrentTab();
        }
        w->controls().CancelButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    openAndClose(); // the pool warms up
    ASSERT_FALSE(isOpen());
    const long made = db::detail::pool().made();
    openAndClose();
    EXPECT_EQ(db::detail::pool().made(), made);

    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(db::detail::pool().made(), made);
    w->showPage(clients::ClientTabControls::Availability); // its county boxes show the lists the load read
    EXPECT_EQ(db::detail::pool().made(), made);
    const std::pair<const QComboBox*, QStringList> lists[] = {
        {w->controls().DataCombo1, {"Adult", "Juvenile"}},   {w->controls().dcmbEthnicity, {"Other", "Unknown"}},
        {w->controls().DataCombo2, {"United States"}},       {w->controls().dcCounty, {"Clark", "Greene"}},
        {w->controls().dcAltCounty[0], {"Clark", "Greene"}},
    };
    for (const auto& [combo, rows] : lists)
        EXPECT_EQ(texts(combo), rows) << combo->objectName().toStdString();
    EXPECT_EQ(w->controls().DataCombo1->currentText(), QStringLiteral("Juvenile"));
    EXPECT_EQ(w->controls().dcCounty->currentText(), QStringLiteral("Greene"));
    w->controls().CancelButton->click();
    EXPECT_EQ(locks(), 0);
}

// The opening's reads that need nothing read before them go to the server
// together (PostgreSQL): each one sent ahead is taken by the read it stands
// for, and the warning and the Cases page they feed show the client's
// offences and cases. A warm opening waits for the server at most six times
// (the lists; the lock with its COMMIT and the record; the reads after the
// record, sent before the claim and answered while it is made; the claim;
// the Cases page's rows; the checkouts' answers).
TEST_P(ClientWindowConnections, EveryReadAnOpeningSendsAheadIsTaken)
{
    const int charge = insert(QStringLiteral("Court Charges"), {{"Description", Value("DWI")}, {"Alcohol_Related", Value(true)}});
    const int client = addClient("Jo", "Smith", "J");
    for (int i = 0; i < 2; ++i)
        insert(QStringLiteral("Cases"), {{"People ID", Value(client)}, {"Case Type", Value("A")}, {"Court Charge", Value(charge)}});
    const db::LayerCounters& k = db::layerCounters();
    for (int opening = 0; opening < 2; ++opening) { // a cold pool, then a warm one
        SCOPED_TRACE(opening);
        const quint64 sent = k.readsSentAhead, taken = k.readsTakenAhead, trips = k.roundTrips;
        frmClientMaint* w = open(client);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(k.readsSentAhead - sent, k.readsTakenAhead - taken) << "sent ahead for nothing";
        if (!isSqlite())
            EXPECT_GE(k.readsSentAhead - sent, 5u) << "the two lists, the record, the Cases page's keys and the offences";
        if (!isSqlite() && opening == 1) {
            EXPECT_LE(k.roundTrips - trips, 6u);
        }
        EXPECT_EQ(w->controls().lblDWIWarning->text(), clients::DwiWarningText(2));
        EXPECT_EQ(w->controls().grdCases->model()->rowCount(), 2);
        w->controls().CancelButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(locks(), 0);
}

} // namespace
