// Tab through both work-schedule windows as the keyboard does: every input
// is reached once in the order of the form, the work-schedule window's pages
// are shown as Tab reaches their controls (the wizard only while it is
// offered), Shift+Tab goes back, and the read-only ID box is passed over.
#include "platform/ui/FormRegistry.h"
#include "scheduling/frmSchedClientMaint.h"
#include "scheduling/frmSchedQuickAddMaint.h"
#include "support/WindowInput.h"

#include "SchedulingTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using namespace scheduling;

// The name of the control the window's focus is on after each of `presses`
// Tab (or Shift+Tab) keys, starting from `from`; with each the page shown.
template <class W> QStringList walk(W* w, QWidget* from, int presses, bool back = false)
{
    w->show();
    from->setFocus();
    QStringList seen;
    for (int i = 0; i < presses; ++i) {
        QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(w->focusWidget(), &press);
        QString step = w->focusWidget() ? w->focusWidget()->objectName() : QStringLiteral("-");
        if constexpr (std::is_same_v<W, frmSchedClientMaint>)
            step += u'@' + QString::number(w->SSIndexTab1->currentIndex());
        seen << step;
    }
    return seen;
}

QStringList split(const char* names) { return QString::fromLatin1(names).split(u' '); }

class ScheduleTabTest : public scheduletest::WindowTest<frmSchedClientMaint> { };
INSTANTIATE_ENGINE_TESTS(ScheduleTabTest);

TEST_P(ScheduleTabTest, TabReachesEveryPageOfANewScheduleInTheFormsOrder)
{
    frmSchedClientMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(walk(w, w->Text7, 24),
              split("DataCombo1@2 Text8@2 Text10@2 Text11@2 Text12@2 Text13@2 Text14@2 Text9@2 Combo1@2 Check1@2 optNone@0 "
                    "Text4@1 cboAttendance@1 cboAttitude@1 cboPunctuality@1 cboQuality@1 Text1@1 Text2@2 OkButton@2 "
                    "CancelButton@2 optSchedule@2 cmdPrint@2 Text7@2 DataCombo1@2"))
        << "the case box is disabled, Unpost too, and the ID box is passed over";
    EXPECT_EQ(walk(w, w->Text2, 4, true), split("Text1@1 cboQuality@1 cboPunctuality@1 cboAttitude@1"));
    EXPECT_EQ(walk(w, w->Text4, 1, true), split("optNone@0"));
    w->optCounty->setChecked(true);
    EXPECT_EQ(walk(w, w->Check1, 1), split("optCounty@0")) << "the options are entered at the chosen one";
    w->CancelButton_Click();
}

TEST_P(ScheduleTabTest, TabPassesOverTheWizardOnceTheScheduleHasAnAgency)
{
    const int s = schedule(case_, db::Value(1), 4, 0, false, agency(QStringLiteral("Food Pantry")));
    frmSchedClientMaint* w = open(s, case_);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(walk(w, w->Check1, 2), split("Text4@1 cboAttendance@1"));
    EXPECT_EQ(walk(w, w->Text4, 1, true), split("Check1@1"));
    w->CancelButton_Click();
}

class QuickAddTabTest : public scheduletest::WindowTest<frmSchedQuickAddMaint> { };
INSTANTIATE_ENGINE_TESTS(QuickAddTabTest);

TEST_P(QuickAddTabTest, TabGoesThroughTheInputsAndButtonsInTheFormsOrder)
{
    frmSchedQuickAddMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(walk(w, w->Text7, 16),
              split("DataCombo1 Text8 Text11 Text12 Text9 Combo1 cboAttendance cboAttitude cboPunctuality cboQuality Text1 "
                    "Text2 OkButton CancelButton Text7 DataCombo1"));
    w->CancelButton_Click();
}

} // namespace
