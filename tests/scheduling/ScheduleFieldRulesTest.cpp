// The work-schedule window's wizard and field rules offscreen on both
// engines: a new schedule opens on its notes with the wizard shown and "All"
// chosen, the options narrow the agency list, the tabs follow the focus,
// and the boxes' rules (notes stamp, default supervisor, proper case,
// digits only, default button) work as the user types.
#include "core/NotesBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "scheduling/AgencyWizard.h"
#include "scheduling/frmSchedClientMaint.h"
#include "support/WindowInput.h"

#include "SchedulingTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using namespace scheduling;
using testenv::enter;
using testenv::leave;

// Gives the client of the base fixture a county, so that the County option has something to match,
// and adds agencies with a full address. The tests send keys and focus events straight to the
// boxes.
class ScheduleFieldRulesTest : public scheduletest::WindowTest<frmSchedClientMaint> {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the update below needs client_.
        WindowTest::SetUp();
        exec(QStringLiteral("UPDATE Clients SET County = 'Montgomery' WHERE ID = ?"), {db::Value(client_)});
    }
    // Creates the agency through agency() and then fills the address columns by SQL. State and
    // country are the same for all, so agencies differ by name, city, postal code, county and the
    // inactive flag.
    int agencyAt(const char* name, const char* city, const char* postal, const char* county, bool inactive = false)
    {
        const int id = agency(QString::fromLatin1(name), inactive, QString::fromLatin1(city));
        exec(QStringLiteral("UPDATE Agencies SET State = 'OH', [Postal Code] = ?, County = ?, [Country ID] = 1 WHERE ID = ?"),
             {db::Value(postal), db::Value(county), db::Value(id)});
        return id;
    }
};
INSTANTIATE_ENGINE_TESTS(ScheduleFieldRulesTest);

TEST_P(ScheduleFieldRulesTest, ANewScheduleOpensOnItsNotesWithTheWizardNarrowingTheAgencies)
{
    // The client lives in Dayton, 45402, Montgomery. Ark matches on all three, Bay on the county
    // alone and Cove on none. Dell matches like Ark but is inactive, so a new schedule must not
    // offer it.
    agencyAt("Ark", "Dayton", "45402", "Montgomery");
    agencyAt("Bay", "Kettering", "45429", "Montgomery");
    agencyAt("Cove", "Xenia", "45385", "Greene");
    agencyAt("Dell", "Dayton", "45402", "Montgomery", true);
    frmSchedClientMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SSIndexTab1->currentIndex(), int(frmSchedClientMaint::NotesTab));
    EXPECT_TRUE(w->SSIndexTab1->isTabVisible(frmSchedClientMaint::AgencyWizard));
    EXPECT_TRUE(w->optNone->isChecked());
    EXPECT_EQ(items(w->DataCombo1), (QStringList{"Ark (Dayton)", "Bay (Kettering)", "Cove (Xenia)"}));
    // The clicks run in this order on one window. Ending on optNone shows that a narrowed list
    // grows back to all three active agencies.
    const struct {
        QRadioButton* option;
        QStringList agencies;
    } options[] = {
        {w->optPostalCode, {"Ark (Dayton)"}},
        {w->optCity, {"Ark (Dayton)"}},
        {w->optCounty, {"Ark (Dayton)", "Bay (Kettering)"}},
        {w->optNone, {"Ark (Dayton)", "Bay (Kettering)", "Cove (Xenia)"}},
    };
    for (const auto& o : options) {
        o.option->click();
        EXPECT_EQ(items(w->DataCombo1), o.agencies) << o.option->text().toStdString();
    }
    w->CancelButton_Click();

    // an existing schedule without agency lists every agency, inactive ones too
    const int id = schedule(case_, db::Value(1));
    w = open(id, case_);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->SSIndexTab1->isTabVisible(frmSchedClientMaint::AgencyWizard));
    EXPECT_EQ(w->DataCombo1->count(), 4);
    // The count stays at 4 although Cove is in Greene county: here the option does not narrow the
    // list.
    w->optCounty->click();
    EXPECT_EQ(w->DataCombo1->count(), 4);
    w->CancelButton_Click();
}

TEST_P(ScheduleFieldRulesTest, TheTabsAndTheDefaultButtonFollowTheFocus)
{
    frmSchedClientMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    // The window opens on the notes, so the first move already changes the tab, and each later
    // move goes to a different tab than the one before.
    const struct {
        QWidget* box;
        int tab;
    } moves[] = {
        {w->optNone, frmSchedClientMaint::AgencyWizard},
        {w->Text1, frmSchedClientMaint::CompletionInfo},
        {w->optCounty, frmSchedClientMaint::AgencyWizard},
        {w->Text2, frmSchedClientMaint::NotesTab},
    };
    for (const auto& m : moves) {
        enter(m.box);
        EXPECT_EQ(w->SSIndexTab1->currentIndex(), m.tab) << m.box->objectName().toStdString();
    }
    EXPECT_EQ(w->defaultButton(), nullptr) << "Enter makes a new line in the notes";
    leave(w->Text2);
    EXPECT_EQ(w->defaultButton(), w->OkButton);
    // The notes tab is put in front by hand, so that a switch to the wizard caused by
    // optPostalCode would show.
    w->SSIndexTab1->setCurrentIndex(frmSchedClientMaint::NotesTab);
    enter(w->optPostalCode);
    EXPECT_EQ(w->SSIndexTab1->currentIndex(), int(frmSchedClientMaint::NotesTab)) << "only All and County show the wizard";
    w->CancelButton_Click();
}

TEST_P(ScheduleFieldRulesTest, TheBoxesRulesAsTheUserTypes)
{
    // The name carries +, % and ~ to prove that the stamp takes such characters literally.
    core::session().CurrentUserName = QStringLiteral("A+B%C~");
    const int park = agency(QStringLiteral("Park"));
    exec(QStringLiteral("UPDATE Agencies SET [Contact Name] = 'lee park' WHERE ID = ?"), {db::Value(park)});
    frmSchedClientMaint* w = openNew();
    ASSERT_NE(w, nullptr);

    w->Text2->setPlainText(QStringLiteral("Called."));
    // setPlainText leaves the caret at the start; without this move the stamp would land before
    // "Called.".
    w->Text2->moveCursor(QTextCursor::End);
    testenv::key(w->Text2, Qt::Key_F12);
    EXPECT_EQ(w->Text2->toPlainText(),
              u"Called." + core::NotesStamp(QDateTime(QDate(2026, 12, 13), QTime(10, 0)), QStringLiteral("A+B%C~")))
        << "the stamp as typed, at the caret";
    for (QWidget* other : std::initializer_list<QWidget*>{w->Text1, w->Text8})
        testenv::key(other, Qt::Key_F12);
    EXPECT_TRUE(w->Text1->toPlainText().isEmpty());
    EXPECT_TRUE(w->Text8->text().isEmpty());

    // The agency must be chosen before the box is entered, because entering the empty supervisor
    // box copies the contact, turning "lee park" into "Lee Park". A box that already holds "Sam"
    // is left alone.
    w->DataCombo1->setBoundText(db::Value(park));
    enter(w->Text8);
    EXPECT_EQ(w->Text8->text(), u"Lee Park") << "the agency's contact";
    EXPECT_EQ(w->Text8->selectedText(), u"Lee Park");
    w->Text8->setText(QStringLiteral("Sam"));
    enter(w->Text8);
    EXPECT_EQ(w->Text8->text(), u"Sam");

    for (QLineEdit* box : {w->Text8, w->Text10}) {
        box->clear();
        testenv::type(box, QStringLiteral("sat sun"));
        EXPECT_EQ(box->text(), u"Sat Sun") << box->objectName().toStdString();
    }
    // The letter is dropped while Backspace still works, so the digits rule must let editing keys
    // through.
    for (QLineEdit* box : {w->Text7, w->Text9}) {
        box->clear();
        testenv::type(box, QStringLiteral("7a"));
        EXPECT_EQ(box->text(), u"7") << box->objectName().toStdString();
        testenv::key(box, Qt::Key_Backspace);
        EXPECT_TRUE(box->text().isEmpty());
    }
    w->Text9->setText(QStringLiteral("40"));
    enter(w->Text9);
    EXPECT_EQ(w->Text9->selectedText(), u"40");
    w->CancelButton_Click();
}

} // namespace
