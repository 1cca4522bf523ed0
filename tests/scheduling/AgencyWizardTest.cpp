// The agency selection wizard on both engines: the list each option gives
// for a client against agencies by postal code, city and state, and county,
// the base of active agencies and the schedule's own, and the frame that
// rebuilds the list of an agency box when an option is clicked.
#include "scheduling/AgencyWizard.h"
#include "core/DataControls.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "scheduling/AgencyWizardQuery.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRadioButton>

namespace {

using namespace scheduling;

// The defaults describe an active agency in Dayton, OH, postal code 45402, country 1, so a test
// names just what differs. Rows are filled by position, so the tests depend on the order of the
// fields and a new one belongs at the end.
struct AgencyRow {
    const char* name;
    const char* city = "Dayton";
    const char* state = "OH";
    const char* postal = "45402";
    const char* county = nullptr;
    const char* alt1 = nullptr;
    const char* alt2 = nullptr;
    bool inactive = false;
    int country = 1;
};

struct ClientRow {
    const char* city = nullptr;
    const char* state = nullptr;
    const char* postal = nullptr;
    // The first entry is the client's County column, the other three are Alt_County_1 to
    // Alt_County_3. Entries not given are null and are stored as NULL.
    const char* counties[4] = {};
    db::Value country = db::Value(1);
};

// Keeps NULL and the empty string apart: a null pointer becomes an empty db::Value, while "" stays
// text. Fir's empty city and Gum's null one depend on it.
db::Value text(const char* s) { return s ? db::Value(QString::fromUtf8(s)) : db::Value(); }

class AgencyWizardTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        makeTables(schema::Database::Main, connectionString(), {"Agencies", "Clients", "Cases"});
    }

    int insert(const QString& sql, const db::Params& params) { return int(insertSql(sql, params)); }
    int agency(const AgencyRow& a)
    {
        // The name goes into Sort Name as well, so a list by sort name comes out in the order of
        // the names.
        return insert(QStringLiteral("INSERT INTO Agencies (Name, [Sort Name], City, State, [Postal Code], County, "
                                     "Alternate_County_1, Alternate_County_2, Inactive, [Country ID]) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {text(a.name), text(a.name), text(a.city), text(a.state), text(a.postal), text(a.county), text(a.alt1),
                       text(a.alt2), db::Value(a.inactive), db::Value(a.country)});
    }
    // A case of a client with these values; no client row when `client` is null.
    int caseOf(const ClientRow* client)
    {
        // No test inserts this many clients, so 999 points at no row and the case reads as one
        // whose client is missing.
        int clientId = 999;
        if (client)
            clientId = insert(QStringLiteral("INSERT INTO Clients ([Last Name], City, State, [Postal Code], County, "
                                             "Alt_County_1, Alt_County_2, Alt_County_3, [Country ID]) "
                                             "VALUES ('Carver', ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {text(client->city), text(client->state), text(client->postal), text(client->counties[0]),
                               text(client->counties[1]), text(client->counties[2]), text(client->counties[3]), client->country});
        return insert(QStringLiteral("INSERT INTO Cases ([People ID], [Docket Number]) VALUES (?, 'CR-1')"),
                      {db::Value(clientId)});
    }
    // The display names of the list, in its order.
    QStringList list(AgencyWizardOption option, const AgencyWizardState& state, int caseId)
    {
        db::Connection c;
        c.Open(connectionString());
        const AgencyListQuery q = AgencyWizardQuery(option, state, ReadWizardClient(c, caseId));
        QStringList names;
        for (const auto& row : c.Query(q.sql, q.params).rows)
            names << row[1].toString();
        return names;
    }
    // The usual agencies: one of each kind.
    void agencies()
    {
        // The order matters twice: the tests use the IDs it gives (Zoo 1, Ark 2, Dell 5), and Zoo
        // going in first shows that the list is sorted rather than in order of entry. Near misses
        // are built in: Ark has a longer postal code, Cove another state, Elm another country, and
        // Dell is inactive.
        agency({"Zoo", "Dayton", "OH", "45402", "Montgomery"});
        agency({"Ark", "Dayton", "OH", "45402-1234", "Greene"});
        agency({"Bay", "Kettering", "OH", "45429", nullptr, "Montgomery"});
        agency({"Cove", "Dayton", "KY", "45402", nullptr, nullptr, "Miami"});
        agency({"Dell", "Dayton", "OH", "45402", "Clark", nullptr, nullptr, true});
        agency({"Elm", "Dayton", "OH", "45402", "Preble", nullptr, nullptr, false, 2});
        agency({"Fir", "", "OH", "", "Warren"});
    }

    // A new schedule with its record loaded, the wizard shown and no agency chosen yet: here the
    // options narrow the active agencies.
    static inline const AgencyWizardState kNew{true, true, true, 0};
};
INSTANTIATE_ENGINE_TESTS(AgencyWizardTest);

TEST_P(AgencyWizardTest, EachOptionNarrowsANewSchedulesListToTheClient)
{
    agencies();
    // The lower-case city and state must still match Dayton, OH. By city, Cove drops out for its
    // state and Elm for its country. By county, Montgomery finds Zoo in County and Bay in the
    // first alternate, and Miami finds Cove in the second, whatever their city or state.
    const ClientRow dana{"dayton", "oh", "45402", {"Montgomery", nullptr, "Miami", nullptr}};
    const ClientRow warren{"Lebanon", "OH", "45036", {nullptr, nullptr, nullptr, "warren"}};
    const ClientRow none{"Lebanon", "OH", "45036", {}};
    const ClientRow nullCountry{"Dayton", "OH", "45402", {}, db::Value()};
    const int danaCase = caseOf(&dana);
    const int warrenCase = caseOf(&warren);
    const int noneCase = caseOf(&none);
    const int nullCountryCase = caseOf(&nullCountry);
    // Without a client the city, state and code compare as empty text and the country as 1. Fir
    // has an empty code, so the postal option finds it, but its state is OH, so the city option
    // finds nothing.
    const int noClientCase = caseOf(nullptr);
    const QStringList all{"Ark (Dayton)", "Bay (Kettering)", "Cove (Dayton)", "Elm (Dayton)", "Fir", "Zoo (Dayton)"};
    const struct {
        const char* what;
        AgencyWizardOption option;
        int caseId;
        QStringList expected;
    } cases[] = {
        {"all: active agencies by sort name", AgencyWizardOption::All, danaCase, all},
        {"zip: the client's country and exact code", AgencyWizardOption::PostalCode, danaCase, {"Cove (Dayton)", "Zoo (Dayton)"}},
        {"city: upper-cased city and state against mixed case",
         AgencyWizardOption::City,
         danaCase,
         {"Ark (Dayton)", "Zoo (Dayton)"}},
        {"county and third alternate against all three columns",
         AgencyWizardOption::County,
         danaCase,
         {"Bay (Kettering)", "Cove (Dayton)", "Zoo (Dayton)"}},
        {"county: only the last alternate filled", AgencyWizardOption::County, warrenCase, {"Fir"}},
        {"county: no county at all lists the base", AgencyWizardOption::County, noneCase, all},
        {"null country counts as country 1", AgencyWizardOption::PostalCode, nullCountryCase, {"Cove (Dayton)", "Zoo (Dayton)"}},
        {"no client row: empty code of country 1", AgencyWizardOption::PostalCode, noClientCase, {"Fir"}},
        {"no client row: empty city and state", AgencyWizardOption::City, noClientCase, {}},
        {"no client row: county lists the base", AgencyWizardOption::County, noClientCase, all},
        {"no case at all", AgencyWizardOption::County, 0, all},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list(c.option, kNew, c.caseId), c.expected) << c.what;
}

// An agency without a city is its name alone in the list, never a blank
// line.
TEST_P(AgencyWizardTest, AnAgencyWithoutACityIsItsNameAlone)
{
    // A NULL city, unlike Fir's empty one. Joining text to NULL gives NULL in SQL, so the display
    // name has to fall back to the name by itself.
    agency({"Gum", nullptr, "OH", "45402", "Greene"});
    agency({"Hay", "Xenia", "OH", "45385", "Greene"});
    EXPECT_EQ(list(AgencyWizardOption::All, kNew, caseOf(nullptr)), (QStringList{"Gum", "Hay (Xenia)"}));
}

TEST_P(AgencyWizardTest, AQuoteInTheClientsValuesIsComparedNotRun)
{
    // Two towns of one name in different states: the city option must tell them apart by state,
    // while the county option finds Bay in Illinois for a client in Missouri. The apostrophes sit
    // in both the stored and the compared values, and the count at the end shows that the table
    // still has both rows.
    agency({"Ark", "O'Fallon", "MO", "63366", "St. Charles"});
    agency({"Bay", "O'Fallon", "IL", "62269", "St. Clair's"});
    const ClientRow mo{"o'fallon", "mo", "63366", {"St. Clair's"}};
    const int caseId = caseOf(&mo);
    EXPECT_EQ(list(AgencyWizardOption::City, kNew, caseId), QStringList{"Ark (O'Fallon)"});
    EXPECT_EQ(list(AgencyWizardOption::County, kNew, caseId), QStringList{"Bay (O'Fallon)"});
    EXPECT_EQ(count(QStringLiteral("Agencies")), 2);
}

TEST_P(AgencyWizardTest, TheSchedulesOwnAgencyStaysAndAnExistingScheduleWithoutOneListsEvery)
{
    agencies();
    const int dell = 5; // the inactive one
    const ClientRow dana{"Dayton", "OH", "45402", {"Clark"}};
    const int caseId = caseOf(&dana);
    // An existing schedule with the wizard hidden: the list is the six active agencies plus its
    // own inactive one, the fifth row that agencies() inserted.
    const AgencyWizardState hiddenOwn{false, true, false, dell};
    EXPECT_EQ(list(AgencyWizardOption::All, hiddenOwn, caseId),
              (QStringList{"Ark (Dayton)", "Bay (Kettering)", "Cove (Dayton)", "Dell (Dayton)", "Elm (Dayton)", "Fir",
                           "Zoo (Dayton)"}))
        << "an inactive agency of the schedule stays in its list";
    AgencyWizardState newOwn = kNew;
    newOwn.scheduleAgency = dell;
    // Clark is the client's county and, among the agencies, Dell's alone. Dell gets in as the
    // schedule's own agency and then passes the county test, so the list is just Dell.
    EXPECT_EQ(list(AgencyWizardOption::County, newOwn, caseId), QStringList{"Dell (Dayton)"})
        << "the option narrows the schedule's own agency too";
    EXPECT_EQ(list(AgencyWizardOption::County, kNew, caseId), QStringList{}) << "without it the inactive agency is out";
    AgencyWizardState notLoaded = newOwn;
    notLoaded.recordLoaded = false;
    EXPECT_EQ(list(AgencyWizardOption::County, notLoaded, caseId), QStringList{}) << "a row not found has no agency";
    // An existing schedule with no agency and the wizard shown: the option is not applied, so the
    // client's values narrow nothing and the seven rows come back, Dell among them.
    const AgencyWizardState shownEdit{false, true, true, 0};
    for (AgencyWizardOption o :
         {AgencyWizardOption::All, AgencyWizardOption::PostalCode, AgencyWizardOption::City, AgencyWizardOption::County})
        EXPECT_EQ(list(o, shownEdit, caseId).size(), 7) << "every agency, inactive ones included";
}

// The frame over an agency box, as the window holds it.
TEST_P(AgencyWizardTest, AClickRebuildsTheListKeepingTheChosenAgency)
{
    agencies();
    const ClientRow dana{"Dayton", "OH", "45402", {"Montgomery"}};
    const int caseId = caseOf(&dana);
    QWidget host;
    ui::DataSource adoAgencies(QStringLiteral("adoAgencies"));
    // The ID of -1 matches no row, so the box has nothing to offer until the wizard builds its
    // query.
    core::SetupDataControl(adoAgencies, connectionString(),
                           QStringLiteral("SELECT ID, Name + ' (' + City + ')' AS [Display Name] FROM Agencies WHERE [ID] = -1"),
                           ui::DataSource::adUseClient, 25);
    auto* box = new ui::DataCombo(&host);
    box->setRowSource(&adoAgencies, QStringLiteral("Display Name"), QStringLiteral("ID"));
    // The wizard gets a callback that reads this variable by reference, so the changes made to it
    // further down count at the next rebuild.
    AgencyWizardState state = kNew;
    auto* wizard = new AgencyWizard(
        &host, adoAgencies, box, [&state] { return state; }, [caseId] { return caseId; });
    EXPECT_EQ(wizard->objectName(), u"frmAgencyWizard");
    EXPECT_TRUE(wizard->optNone->isChecked());
    wizard->BuildAgencyWizardQuery();
    EXPECT_EQ(box->count(), 6);
    box->setBoundText(db::Value(1)); // Zoo
    wizard->optPostalCode->click();
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), u"Zoo (Dayton)") << "still in the list: still chosen";
    wizard->optCity->click();
    EXPECT_EQ(box->count(), 2) << "Ark and Zoo";
    EXPECT_EQ(box->currentText(), u"Zoo (Dayton)");
    // Ark's county is Greene, so the Montgomery list leaves it out and the box must drop the
    // choice instead of keeping an ID it cannot show.
    box->setBoundText(db::Value(2)); // Ark
    wizard->optCounty->click();
    EXPECT_EQ(box->count(), 2) << "Bay and Zoo";
    EXPECT_TRUE(box->boundText().isNull()) << "Ark is out of the list";

    // With the wizard hidden, an existing schedule without an agency gets six agencies, not the
    // seven of a shown one: Dell stays out.
    state.wizardShown = false;
    state.addMode = false;
    // setChecked does not emit clicked, so the list has to be rebuilt by the explicit call that
    // follows.
    wizard->optNone->setChecked(true);
    wizard->BuildAgencyWizardQuery();
    EXPECT_EQ(box->count(), 6) << "hidden: the active agencies";
}

TEST_P(AgencyWizardTest, AllAndCountyAskForTheWizardsTab)
{
    QWidget host;
    ui::DataSource adoAgencies(QStringLiteral("adoAgencies"));
    auto* wizard = new AgencyWizard(
        &host, adoAgencies, nullptr, [] { return AgencyWizardState{}; }, [] { return 0; });
    int asked = 0;
    QObject::connect(wizard, &AgencyWizard::wantsShown, [&asked] { ++asked; });
    for (QRadioButton* o : {wizard->optNone, wizard->optPostalCode, wizard->optCity, wizard->optCounty}) {
        // Sent straight to the button, so the handler runs at once and the host needs neither to
        // be shown nor to have the focus.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(o, &in);
    }
    EXPECT_EQ(asked, 2);
}

} // namespace
