// The quick probation-officer conversion: the quick buttons, when OK may be
// pressed, the proper-cased names, and the three ways out.
#include "reference/convert/frmQuickProbationConvert.h"

#include "platform/ui/FormRegistry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using reference::ConvertedOfficer;
using reference::frmQuickProbationConvert;

// Every field holds a text, so a result that kept the presets can be told from one that was
// emptied.
const ConvertedOfficer kPresets{"Preset", "P", "Org", "1", "2", "3", "Alert"};

// Sends the focus-out event directly to the box, so no real focus change is needed. sendEvent
// returns after the box has handled it, and the effect can be checked at once.
void leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

TEST(QuickConvertTest, TheQuickButtonsFillOneBoxAndLeaveOnlyOk)
{
    struct Case {
        const char* original;
        // Pointers to members name the button and the box of each case, so one loop can serve all
        // three buttons.
        QPushButton* frmQuickProbationConvert::*button;
        QLineEdit* frmQuickProbationConvert::*box;
        // Lower-case text is capitalised word by word, while JOHN Q SMITH stays as it is. The
        // alert is not cased at all.
        const char* expected;
    } cases[] = {
        {"county probation dept", &frmQuickProbationConvert::cmdOrganization, &frmQuickProbationConvert::txtOrganization,
         "County Probation Dept"},
        {"JOHN Q SMITH", &frmQuickProbationConvert::cmdUnknown, &frmQuickProbationConvert::txtFirstName, "JOHN Q SMITH"},
        {"john q smith", &frmQuickProbationConvert::cmdUnknown, &frmQuickProbationConvert::txtFirstName, "John Q Smith"},
        {"see file; call mon", &frmQuickProbationConvert::cmdAlert, &frmQuickProbationConvert::txtCaseAlert,
         "see file; call mon"},
    };
    for (const Case& c : cases) {
        auto* d = new frmQuickProbationConvert(QString::fromLatin1(c.original), kPresets);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Quick Probation Conversion"));
        EXPECT_FALSE(d->cmdOK->isEnabled());
        (d->*c.button)->click();
        EXPECT_EQ((d->*c.box)->text(), QString::fromLatin1(c.expected)) << c.original;
        EXPECT_TRUE(d->cmdOK->isEnabled());
        // Using one quick button disables all three, so the original text can go into one box
        // only.
        for (QPushButton* b : {d->cmdAlert, d->cmdOrganization, d->cmdUnknown})
            EXPECT_FALSE(b->isEnabled());
        (d->*c.box)->clear(); // the box emptied again: still only OK
        EXPECT_FALSE(d->cmdOrganization->isEnabled());
        d->cmdOK->click();
        // Matters most for the alert case: neither the original text nor the preset alert comes
        // back once the box is emptied.
        EXPECT_EQ(d->result().caseAlert, QString()) << "as typed, emptied";
        delete d;
    }
}

TEST(QuickConvertTest, OkWaitsForANameOrAnAlertAndHandsBackTheBoxesAsTyped)
{
    auto* d = new frmQuickProbationConvert(QStringLiteral("Smith 555-1212"), kPresets);
    d->txtPhoneNumber->setText(QStringLiteral("555-1212"));
    // Leaving a box is when the window decides about OK, so each check of the button follows a
    // leave().
    leave(d->txtPhoneNumber);
    EXPECT_FALSE(d->cmdOK->isEnabled()) << "a phone number alone";
    d->txtLastName->setText(QStringLiteral("smith"));
    // The casing happens as the text is set, before the box is left.
    EXPECT_EQ(d->txtLastName->text(), QStringLiteral("Smith"));
    leave(d->txtLastName);
    EXPECT_TRUE(d->cmdOK->isEnabled());
    d->txtLastName->clear();
    leave(d->txtLastName);
    EXPECT_TRUE(d->cmdOK->isEnabled()) << "nothing disables it again";
    d->txtFirstName->setText(QStringLiteral("ann "));
    d->txtCaseAlert->setText(QStringLiteral(" no contact "));
    d->cmdOK->click();
    // The values run last name, first name, organization, phone, two more, then alert. Spaces are
    // kept, so "ann " becomes "Ann ", and none of the presets show up.
    EXPECT_EQ(d->result(), (ConvertedOfficer{"", "Ann ", "", "555-1212", "", "", " no contact "}));
    // After OK the window is no longer registered, but the object still exists: result() was read
    // from it, and the test deletes it.
    EXPECT_EQ(ui::findForm<frmQuickProbationConvert>(), nullptr);
    delete d;
}

TEST(QuickConvertTest, IgnoreEmptiesThePresetsAndTheCloseButtonKeepsThem)
{
    // Ignore, through the modal call
    QTimer::singleShot(0, [] {
        // Queued before the modal call and run by its event loop. Without it nothing would press a
        // button and the call would not return.
        if (auto* d = ui::findForm<frmQuickProbationConvert>())
            d->cmdIgnore->click();
    });
    EXPECT_EQ(reference::QuickProbationConvert(QStringLiteral("Smith"), kPresets), ConvertedOfficer{});
    // the title bar's close
    QTimer::singleShot(0, [] {
        if (auto* d = ui::findForm<frmQuickProbationConvert>()) {
            // Typed before closing, so that getting the presets back shows the typed name was
            // dropped.
            d->txtLastName->setText(QStringLiteral("Typed"));
            d->close();
        }
    });
    EXPECT_EQ(reference::QuickProbationConvert(QStringLiteral("Smith"), kPresets), kPresets);
    // Escape does nothing
    auto* d = new frmQuickProbationConvert(QStringLiteral("Smith"), kPresets);
    // Shown without the modal call, so the test can send the key itself and look at the window
    // afterwards.
    d->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d, &esc);
    EXPECT_TRUE(d->isVisible());
    delete d;
}

} // namespace
