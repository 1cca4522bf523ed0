// The report criteria dialogs on both engines, opened from their menu items
// and used with keys: their defaults, the date checks with their messages
// and focus, Proceed handing the whole request to the report window, and
// Cancel, Esc or the close box leaving it untouched.
#include "OfficeFixture.h"

#include "core/MenuTargets.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "reports/CriteriaRequests.h"
#include "reports/ReportWindows.h"
#include "reports/frmCrystalXI.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

using reports::ReportRequest;

namespace {

// Each test opens a dialog by its menu name with open, fills it through box, child and type, and
// reads the outcome from shown, which looks at the request held by the report window. Message
// boxes are scripted: an answer is queued before the step that raises the box, and expectBox then
// checks what was shown.
class CriteriaDialogs : public OfficeTest {
protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        // The tests reach the dialogs only by name, so the windows are registered before any test
        // calls open.
        reports::RegisterReportWindows();
    }

    // The dialog its menu item shows, active.
    static ui::Form* open(const char* name)
    {
        // GoogleTest's ASSERT macros need a function that returns void, so this helper and child
        // only record a failure. Callers check the returned pointer where the test cannot go on
        // without it.
        EXPECT_TRUE(core::openMenuTarget(QString::fromLatin1(name)));
        ui::Form* w = ui::loadedForm(QString::fromLatin1(name));
        if (w) {
            // Focus checks work only in the active window, and processing the pending events lets
            // the initial focus settle before a test looks at it.
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
        }
        return w;
    }
    template <class W> static W* child(QWidget* w, const char* name)
    {
        W* c = w->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QLineEdit* box(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
    // Types `text` into a box that has the focus, replacing what it holds.
    static void type(QLineEdit* b, const QString& text)
    {
        b->setFocus();
        b->selectAll();
        // Delete is needed for the empty case: keyClicks with an empty text sends nothing, so the
        // old entry would otherwise stay in the box.
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
    }
    static const ReportRequest* shown()
    {
        // Null means that no report window is loaded, which is how the tests see that nothing was
        // requested. The pointer refers to the request that window holds, so fetch it anew after a
        // step that may close or refill the window.
        auto* r = ui::findForm<reports::frmCrystalXI>();
        return r ? &r->request() : nullptr;
    }
    // The one box shown: its prompt and icon.
    static void expectBox(const ScriptedBoxes& boxes, const char* prompt, int icon)
    {
        // Exactly one box is required, which also guards the index below. The ASSERT leaves only
        // this helper, not the test that called it.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].prompt, QString::fromLatin1(prompt));
        // The mask keeps the icon bits of the style and drops the button bits. For example,
        // vbExclamation is 48; combined with a button value of 1 it is 49, and 49 & 0x70 is 48
        // again.
        EXPECT_EQ(boxes.shown()[0].style & 0x70, icon);
    }
};

TEST_P(CriteriaDialogs, EachMenuItemOpensItsDialogWithItsDefaults)
{
    // The expected dates are fixed, so the program's current date has to be March 4, 2026 while
    // these tests run. The format is month first, without leading zeros.
    const QString today = QStringLiteral("3/4/2026");
    const QString yesterday = QStringLiteral("3/3/2026");
    const struct {
        const char* name;
        const char* caption;
        QString start, end; // null: no such box
        const char* chosen; // the option chosen at first
    } dialogs[] = {
        {"frmRptCVR022", "Receipt Book Parameters", today, today, nullptr},
        {"frmRptCVR008", "Police Records Check Parameters", {}, {}, nullptr},
        {"frmRptCVR014", "Case Notice Dates Parameters", today, today, nullptr},
        {"frmRptCVR020", "Cases by County and Jurisdictions", today, today, "Option2"},
        {"frmRptCVR023", "Agency Hours Worked Parameters", today, today, "Option2"},
        {"frmRptCVR025", "Work Schedules Due  Parameters", today, {}, nullptr},
        {"frmRptCVR012", "Referral by Jurisdiction Type Date Range", today, today, "Option2"},
        {"frmRptCVR019", "Restitution Summary Parameters", today, today, nullptr},
        {"frmRptCVR010", "Daily Fee Receipts Parameters", today, today, nullptr},
        {"frmRptCVR018", "Daily Restitution Receipts Parameters", today, today, nullptr},
        {"frmRptCVR027", "Records Checks By Cases", today, today, "Option3"},
        {"frmRptCVR021", "Referral Source by County", today, today, "Option2"},
        {"frmRegisteredByInterviewer", "Registrations by Interviewer Listing", QString(""), QString(""), "Option1"},
        {"frmUnregisteredByJurisdiction", "Unregistered By Jurisdiction", {}, {}, nullptr},
        {"frmRptNewCaseProof", "New Cases Proofing List", yesterday, yesterday, nullptr},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        ui::Form* w = open(d.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(d.caption));
        auto* start = w->findChild<QLineEdit*>(QStringLiteral("txtStartDate"));
        auto* end = w->findChild<QLineEdit*>(QStringLiteral("txtEndDate"));
        // A box that does not exist reads as a null string, which is what the {} entries expect.
        // Qt compares a null string equal to an empty one.
        EXPECT_EQ(start ? start->text() : QString(), d.start);
        EXPECT_EQ(end ? end->text() : QString(), d.end);
        if (end) {
            // Only dialogs with an end date box must carry this prompt. On a failure the labels
            // that were found are printed, joined by bars.
            QStringList prompts;
            for (const QLabel* label : w->findChildren<QLabel*>())
                prompts << label->text();
            EXPECT_TRUE(prompts.contains(QStringLiteral("Ending Date:"))) << prompts.join(u'|').toStdString();
        }
        if (d.chosen) {
            EXPECT_TRUE(child<QRadioButton>(w, d.chosen)->isChecked());
        }
        if (start) {
            // The whole default is selected as well as focused, so the first key typed replaces
            // it.
            EXPECT_EQ(QApplication::focusWidget(), start);
            EXPECT_EQ(start->selectedText(), start->text());
        }
        // the menu item again shows the same dialog with its entries
        if (start)
            start->setText(QStringLiteral("1/2/2024"));
        // The date 1/2/2024 is none of the defaults, so finding it again shows that the dialog was
        // neither reloaded nor reset. The same pointer shows that no second window was made.
        EXPECT_EQ(open(d.name), w);
        if (start) {
            EXPECT_EQ(start->text(), QStringLiteral("1/2/2024"));
        }
        // Esc closes it; the report window is not loaded
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
        EXPECT_FALSE(ui::isLoaded(QString::fromLatin1(d.name)));
        // Each dialog is closed before the next one opens and none proceeds, so the report window
        // must be absent in every pass.
        EXPECT_EQ(ui::findForm<reports::frmCrystalXI>(), nullptr);
    }
}

TEST_P(CriteriaDialogs, TheDateChecksSayWhatIsWrongAndPutTheFocusBack)
{
    ui::Form* w = open("frmRptCVR010");
    ASSERT_NE(w, nullptr);
    QLineEdit* start = box(w, "txtStartDate");
    QLineEdit* end = box(w, "txtEndDate");
    // An empty box and one with only blanks get different messages: blanks count as an entry that
    // is no date. The years 1799 and 1800 lie on either side of the lower limit, and a month
    // written out is accepted.
    const struct {
        const char* text;
        const char* message; // null: accepted
        int icon;
    } starts[] = {
        {"", "A date is required for this field.", ui::vbCritical},
        {"  ", "That is not a valid date. Please try again.", ui::vbExclamation},
        {"3/32/2024", "That is not a valid date. Please try again.", ui::vbExclamation},
        {"3/1/1799", "Year cannot be less than 1800. Please try again.", ui::vbExclamation},
        {"1/1/1800", nullptr, 0},
        {"January 5, 2024", nullptr, 0},
    };
    // The end box keeps its default of 3/4/2026 through this loop. That is later than both
    // accepted starts, so no message about the range mixes with the ones expected here.
    for (const auto& s : starts) {
        SCOPED_TRACE(s.text);
        // A new script for each case makes shown count only the boxes of that case.
        ScriptedBoxes boxes;
        if (s.message)
            boxes.answer(ui::vbOK, s.message);
        type(start, QString::fromLatin1(s.text));
        // Tab is the trigger: the date is checked when the box is left, not while it is typed.
        QTest::keyClick(start, Qt::Key_Tab);
        if (s.message) {
            expectBox(boxes, s.message, s.icon);
            EXPECT_EQ(QApplication::focusWidget(), start);
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(QApplication::focusWidget(), end);
        }
    }
    // an end date before the start: said on leaving the end box and again at
    // Proceed, the focus on the start date each time
    type(start, QStringLiteral("1/31/2024"));
    // The dates used are one day apart in the wrong order, 1/31 and 1/30, the smallest reversed
    // range.
    const char* range = "The start date must be on or before the end date. Please check.";
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, range);
        type(end, QStringLiteral("1/30/2024"));
        QTest::keyClick(end, Qt::Key_Tab);
        expectBox(boxes, range, ui::vbInformation);
        // The end box was the one being left, yet the focus goes to the start date and not back to
        // the end.
        EXPECT_EQ(QApplication::focusWidget(), start);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, range);
        // The key goes straight to the button while the focus still rests on the start date from
        // the block above, so this message comes from the check that Proceed makes.
        QTest::keyClick(w->findChild<QPushButton*>(QStringLiteral("cmdProceed")), Qt::Key_Space);
        expectBox(boxes, range, ui::vbInformation);
        EXPECT_EQ(QApplication::focusWidget(), start);
        // A refused Proceed keeps the dialog open with its entries.
        EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmRptCVR010")));
    }
    // the range is not judged while the start is no date
    end->setFocus();
    // The focus is already on the end box, so setText puts in a text that is no date without the
    // start box being left and checking it.
    start->setText(QStringLiteral("soon"));
    {
        // No answer is queued, since no box is expected at all.
        ScriptedBoxes boxes;
        type(end, QStringLiteral("1/1/2024"));
        QTest::keyClick(end, Qt::Key_Tab);
        EXPECT_TRUE(boxes.shown().empty());
    }
    // a one-day range passes; Enter in a box proceeds
    start->setText(QStringLiteral("1/31/2024"));
    type(end, QStringLiteral("1/31/2024"));
    // Equal dates pass because the rule is on or before, and a successful Proceed unloads the
    // dialog.
    QTest::keyClick(end, Qt::Key_Return);
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmRptCVR010")));
    ASSERT_NE(shown(), nullptr);
    // Both bounds include their day, so a one-day range names the same date twice.
    EXPECT_EQ(shown()->SelectInfo, QStringLiteral("{Payments_Received.Payment Date} >= Date(2024,1,31) AND "
                                                  "{Payments_Received.Payment Date} <= Date(2024,1,31)"));
    EXPECT_EQ(shown()->Title3, QStringLiteral("1/31/2024 - 1/31/2024"));
}

TEST_P(CriteriaDialogs, ProceedHandsTheWholeRequestOverAndCancelLeavesTheReportWindowAlone)
{
    // an earlier request in the open report window
    ReportRequest earlier = reports::DailyFeeReceiptsRequest(reports::DateEntry::of(QStringLiteral("1/1/2024")),
                                                             reports::DateEntry::of(QStringLiteral("1/2/2024")));
    // Title4 and SortInfo are filled because the request made further down leaves both empty.
    // Anything carried over from this one would show there.
    earlier.ReportTitle = QStringLiteral("Earlier");
    earlier.Title4 = QStringLiteral("earlier line");
    earlier.SortInfo = QStringLiteral("{Clients.Last Name}");
    // The report window is opened directly, so a request is in place before any dialog runs.
    reports::ShowReportWindow(earlier);
    ASSERT_NE(shown(), nullptr);

    // Cancel, Esc and the close box change nothing
    for (int way = 0; way < 3; ++way) {
        // Pass 0 is the Cancel button, pass 1 is Esc and pass 2 closes the window.
        SCOPED_TRACE(way);
        ui::Form* w = open("frmRptCVR014");
        ASSERT_NE(w, nullptr);
        // A changed entry gives each way out something to discard, and a valid date keeps the date
        // check from interfering.
        type(box(w, "txtStartDate"), QStringLiteral("1/5/2024"));
        if (way == 0)
            child<QPushButton>(w, "cmdCancel")->click();
        else if (way == 1)
            QTest::keyClick(box(w, "txtStartDate"), Qt::Key_Escape);
        else
            w->close();
        EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmRptCVR014")));
        // The report window is still loaded and still holds the earlier title, so leaving the
        // dialog neither closed nor refilled it.
        EXPECT_EQ(shown()->ReportTitle, QStringLiteral("Earlier"));
    }

    // Proceed: the dialog's request, with nothing left of the earlier one
    ui::Form* w = open("frmRptCVR014");
    type(box(w, "txtStartDate"), QStringLiteral("1/5/2024"));
    type(box(w, "txtEndDate"), QStringLiteral("1/31/2024"));
    // QPushButton's click does not move the focus, so without this Tab the end box would never be
    // left and its check would not run as it does for a user.
    QTest::keyClick(box(w, "txtEndDate"), Qt::Key_Tab); // to the next entry
    child<QPushButton>(w, "cmdProceed")->click();
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmRptCVR014")));
    const ReportRequest* r = shown();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ReportTitle, QStringLiteral("Case Notice Dates Listing"));
    EXPECT_EQ(r->Tables, QStringLiteral("[Case Notice Dates], [Cases], [Clients]"));
    // In the formula the table name has underscores, Case_Notice_Dates, while the Tables entry
    // keeps the blanks in brackets.
    EXPECT_EQ(r->SelectInfo, QStringLiteral("{Case_Notice_Dates.Date} >= Date(2024,1,5) AND {Case_Notice_Dates.Date} <= "
                                            "Date(2024,1,31)"));
    EXPECT_EQ(r->Title3, QStringLiteral("1/5/2024 - 1/31/2024"));
    // These two fields held text in the earlier request. Empty now, they show that the request is
    // replaced as a whole and not merged field by field.
    EXPECT_EQ(r->Title4, QString());
    EXPECT_EQ(r->SortInfo, QString());
    EXPECT_EQ(r->ConnectionString, core::session().MainConnectionString);
    EXPECT_TRUE(ui::findForm<reports::frmCrystalXI>()->isVisible());
}

TEST_P(CriteriaDialogs, AClosedDialogOpensAfreshWithItsDefaults)
{
    ui::Form* w = open("frmRptCVR027");
    ASSERT_NE(w, nullptr);
    type(box(w, "txtStartDate"), QStringLiteral("1/5/2024"));
    // Each control is moved away from its default before cancelling: the defaults are chkPaidUp
    // on, chkNoCheckOnly off and Option3 chosen.
    child<QCheckBox>(w, "chkPaidUp")->setChecked(false);
    child<QCheckBox>(w, "chkNoCheckOnly")->setChecked(true);
    child<QRadioButton>(w, "Option1")->setChecked(true);
    child<QPushButton>(w, "cmdCancel")->click();
    // The pointer must be taken again, because cancelling unloaded the dialog it referred to.
    w = open("frmRptCVR027");
    EXPECT_EQ(box(w, "txtStartDate")->text(), QStringLiteral("3/4/2026"));
    EXPECT_TRUE(child<QCheckBox>(w, "chkPaidUp")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkNoCheckOnly")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "Option3")->isChecked());
    // the options and check boxes reach the request
    child<QRadioButton>(w, "Option1")->setChecked(true);
    child<QCheckBox>(w, "chkNoCheckOnly")->setChecked(true);
    child<QPushButton>(w, "cmdProceed")->click();
    ASSERT_NE(shown(), nullptr);
    // Three choices are visible in this request. The untouched chkPaidUp gives (Paid) and the zero
    // balance, chkNoCheckOnly gives (No Date Checked) and the IsDate test, and Option1 selects on
    // the creation date and names it in Title4.
    EXPECT_EQ(shown()->ReportTitle, QStringLiteral("Records Check by Cases Listing (Paid) (No Date Checked)"));
    EXPECT_EQ(shown()->Title4, QStringLiteral("By Creation Date"));
    EXPECT_EQ(shown()->SelectInfo,
              QStringLiteral("{Cases.Date Created} >= Date(2026,3,4) AND {Cases.Date Created} <= Date(2026,3,4) AND "
                             "({Cases.Fee Balance Due} = 0) AND (IsDate(cstr({Cases.Records_Check_Date})) = FALSE)"));
}

TEST_P(CriteriaDialogs, TheCaseTypeListsOfferEachTypeAndNoneAtFirst)
{
    ui::Form* w = open("frmRptCVR008");
    ASSERT_NE(w, nullptr);
    auto* types = child<ui::DataCombo>(w, "DataCombo1");
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), QStringLiteral("Adult"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("Juvenile"));
    EXPECT_EQ(types->currentText(), QString());
    EXPECT_TRUE(child<QCheckBox>(w, "chkRegisteredOnly")->isChecked());
    // Nothing is chosen at first, so the first Down lands on Adult and the second on Juvenile.
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentText(), QStringLiteral("Juvenile"));
    QTest::keyClick(types, Qt::Key_Return); // no date to check
    ASSERT_NE(shown(), nullptr);
    // The list shows Juvenile but the selection uses its stored code, B.
    EXPECT_EQ(shown()->SelectInfo, QStringLiteral("{Cases.Records Check Code} = 'N' and {Clients.Birthdate} > date(1800,1,1) "
                                                  "and {Cases.Registration Date} > date(1800,1,1) and {Cases.Case Type} = 'B'"));
    EXPECT_EQ(shown()->UseAddress, 1);

    // The report window from the first half is still open, so the checks below also show that a
    // second dialog replaces its request.
    w = open("frmRptCVR023");
    types = child<ui::DataCombo>(w, "DataCombo1");
    EXPECT_EQ(types->count(), 2);
    child<QPushButton>(w, "cmdProceed")->click();
    // No case type was chosen, so the title starts with an empty description followed by the
    // separator and the default range.
    EXPECT_EQ(shown()->Title3, QStringLiteral(" - 3/4/2026 - 3/4/2026"));
    EXPECT_EQ(shown()->Title4, QStringLiteral("By Date Work Schedule Completed"));
}

TEST_P(CriteriaDialogs, TheInterviewerAndProofingDialogsCheckTheirDatesOnlyAtProceed)
{
    ui::Form* w = open("frmRegisteredByInterviewer");
    ASSERT_NE(w, nullptr);
    QLineEdit* start = box(w, "txtStartDate");
    {
        ScriptedBoxes boxes;
        // This key comes before any answer is queued: at this point no box may appear, while the
        // other date dialogs complain as soon as the box is left.
        QTest::keyClick(start, Qt::Key_Tab); // leaving the empty box says nothing
        EXPECT_TRUE(boxes.shown().empty());
        // Only now is an answer queued, so the message belongs to Proceed.
        boxes.answer(ui::vbOK, "A date is required for this field.");
        child<QPushButton>(w, "cmdProceed")->click();
        EXPECT_EQ(QApplication::focusWidget(), start);
    }
    type(start, QStringLiteral("3/1/2024"));
    type(box(w, "txtEndDate"), QStringLiteral("3/31/2024"));
    QTest::keyClick(box(w, "txtEndDate"), Qt::Key_Return);
    ASSERT_NE(shown(), nullptr);
    // This dialog joins the dates with the word to, where the others use a dash.
    EXPECT_EQ(shown()->Title3, QStringLiteral("3/1/2024 to 3/31/2024"));
    EXPECT_EQ(shown()->Title4, QStringLiteral("Verified SSNs"));
    // Only the end of the selection is compared. With Option1 left at its default, the request
    // takes the verified numbers, which is the Unknown_SSN = False condition.
    EXPECT_TRUE(shown()->SelectInfo.endsWith(QStringLiteral(") AND {Clients.Unknown_SSN} = False")));

    w = open("frmRptNewCaseProof");
    ASSERT_NE(w, nullptr);
    // the Tab order puts Cancel before Proceed
    QTest::keyClick(box(w, "txtStartDate"), Qt::Key_Tab);
    QTest::keyClick(box(w, "txtEndDate"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(w, "cmdCancel"));
    child<QPushButton>(w, "cmdProceed")->click();
    ASSERT_NE(shown(), nullptr);
    // The two dates are equal, so the title prints one date and not a range.
    EXPECT_EQ(shown()->Title3, QStringLiteral("3/3/2026"));
    // The bounds carry times, from 0:00:00 to 23:59:59, so a case created at any hour of that day
    // is selected. A bare date as the upper bound would stand for midnight and lose the rest of
    // the day.
    EXPECT_EQ(shown()->SelectInfo, QStringLiteral("{Cases.Date Created} >= DateTime(2026,3,3,0,0,0) AND {Cases.Date Created} "
                                                  "<= DateTime(2026,3,3,23,59,59)"));
}

TEST_P(CriteriaDialogs, TheUnregisteredDialogListsJurisdictionsOfTheChosenTypeAlsoWithoutATitle)
{
    // A second type with a jurisdiction of its own gives the filter something to leave out once
    // Court is chosen.
    insert("Jurisdiction Types", {"ID", "Description"}, {2, "Agency"});
    insert("Jurisdictions", {"ID", "Office Name", "Sort Name", "Type", "Active", "Contact's Title", "Contact's Name"},
           {3, "Board", "Board", 2, true, "Mr.", "Cy Doe"});
    ui::Form* w = open("frmUnregisteredByJurisdiction");
    ASSERT_NE(w, nullptr);
    auto* types = child<ui::DataCombo>(w, "dcmbTypes");
    auto* jurisdictions = child<ui::DataCombo>(w, "dcmbJurisdictions");
    // The entries are collected in display order, so the comparisons below check the sorting as
    // well as the contents.
    const auto items = [](const ui::DataCombo* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(items(types), (QStringList{"Agency", "Court"}));
    // City Court has no contact's title: its entry still shows
    EXPECT_EQ(items(jurisdictions), (QStringList{"Board, Mr. Cy Doe", "City Court,  Bob Roe", "County Court, Judge Ann Law"}));
    // No type is chosen yet, and the jurisdiction list above therefore shows the offices of both
    // types.
    EXPECT_EQ(types->currentText(), QString());

    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentText(), QStringLiteral("Court"));
    // Board belongs to Agency and drops out. The two blanks in the City Court entry are those on
    // either side of the missing title, as in "County Court, Judge Ann Law" with Judge taken away.
    EXPECT_EQ(items(jurisdictions), (QStringList{"City Court,  Bob Roe", "County Court, Judge Ann Law"}));
    jurisdictions->setFocus();
    // The refilled list has nothing chosen, so one Down reaches its first entry.
    QTest::keyClick(jurisdictions, Qt::Key_Down);
    EXPECT_EQ(jurisdictions->currentText(), QStringLiteral("City Court,  Bob Roe"));

    // The date boxes of this dialog are called Text1 and Text2. The test of the defaults looks for
    // txtStartDate and txtEndDate, so it finds neither here and expects none.
    QLineEdit* start = box(w, "Text1");
    QLineEdit* end = box(w, "Text2");
    {
        ScriptedBoxes boxes;
        // This dialog checks a date on leaving the box, unlike the interviewer and proofing
        // dialogs.
        boxes.answer(ui::vbOK, "That is not a valid date. Please try again.");
        type(start, QStringLiteral("someday"));
        QTest::keyClick(start, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), start);
    }
    type(start, QStringLiteral("2/1/2024"));
    {
        ScriptedBoxes boxes;
        // The rule is the same as in the other dialogs but the wording is this dialog's own, so
        // the message must be matched separately.
        boxes.answer(ui::vbOK, "Start Date must be on or before the end date.");
        type(end, QStringLiteral("1/1/2024"));
        QTest::keyClick(end, Qt::Key_Tab);
        expectBox(boxes, "Start Date must be on or before the end date.", ui::vbInformation);
        EXPECT_EQ(QApplication::focusWidget(), start);
    }
    // The focus is on the start box after the message, so clearing the end box does not set off
    // another check. An empty end is accepted at Proceed.
    end->clear(); // an open end
    child<QPushButton>(w, "cmdProceed")->click();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->Title3, QStringLiteral("Court"));
    EXPECT_EQ(shown()->Title4, QStringLiteral("City Court,  Bob Roe"));
    // With the end open there is only a lower bound on the referral date and no upper one. The
    // chosen office enters as its ID, 2, while the title above shows its list entry.
    EXPECT_EQ(shown()->SelectInfo, QStringLiteral("IsNull({Cases.Registration Date}) = True AND {Cases.Completion Code} = 0 "
                                                  "AND {Cases.Referred By} = 2 AND {Cases.Date Referred} >= Date(2024,2,1)"));
}

// The whole suite runs once for each engine this macro supplies. Without it GoogleTest would not
// run any of the TEST_P bodies above.
INSTANTIATE_ENGINE_TESTS(CriteriaDialogs);

} // namespace
