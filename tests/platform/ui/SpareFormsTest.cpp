// Spare windows: made outside the loaded windows, taken up by form<F>() once,
// made by the idle step only when the program allowed it and no modal loop
// runs, and let go at drop() and with the context.
#include "platform/ui/SpareForms.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace ui;

namespace {

// A window class with spares: counts its makings and takings.
struct Counts {
    int made = 0, spares = 0, takenUp = 0;
};
Counts& counts()
{
    static Counts c;
    return c;
}

class frmSpared : public Form {
public:
    explicit frmSpared(Making making = Making::ForUse) : Form(QStringLiteral("frmSpared"))
    {
        ++counts().made;
        if (making == Making::Spare)
            ++counts().spares;
        else
            takeUp();
    }
    void takeUp() { ++counts().takenUp; }
};

Form* spare() { return spareForms().spare(typeid(frmSpared)); }

bool loaded(Form* f)
{
    const std::vector<Form*> all = loadedForms();
    return std::find(all.begin(), all.end(), f) != all.end();
}

// Runs the event loop's rounds, each waiting until something comes (at the
// latest a wake-up after 100 ms), until the step made a spare or `rounds` went.
void runIdle(int rounds)
{
    for (int i = 0; i < rounds && !spare(); ++i) {
        QTimer::singleShot(100, [] {});
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

class SpareFormsTest : public ::testing::Test {
protected:
    SpareFormsTest()
    {
        counts() = {};
        spareForms().addKind<frmSpared>();
    }
};

} // namespace

TEST_F(SpareFormsTest, ASpareIsNeverLoadedAndFormTakesItUpOnce)
{
    spareForms().makeNow();
    spareForms().makeNow(); // one a class
    Form* ahead = spare();
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(counts().made, 1);
    EXPECT_EQ(counts().takenUp, 0);
    EXPECT_FALSE(ahead->isLoaded());
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_FALSE(loaded(ahead));
    EXPECT_EQ(findForm<frmSpared>(), nullptr);
    EXPECT_FALSE(isLoaded(QStringLiteral("frmSpared")));

    frmSpared& taken = form<frmSpared>();
    EXPECT_EQ(&taken, ahead);
    EXPECT_TRUE(taken.isLoaded());
    EXPECT_EQ(findForm<frmSpared>(), &taken);
    EXPECT_EQ(&form<frmSpared>(), &taken) << "the loaded one, not taken up again";
    EXPECT_EQ(counts().takenUp, 1);
    EXPECT_EQ(spare(), nullptr);

    // none ready: made at the call, as without spares
    ASSERT_TRUE(taken.unload());
    frmSpared& made = form<frmSpared>();
    EXPECT_NE(&made, ahead);
    EXPECT_EQ(counts().made, 2);
    EXPECT_EQ(counts().spares, 1);
    EXPECT_EQ(counts().takenUp, 2);

    // a spare made while one is loaded stays apart from it; drop lets it go
    spareForms().makeNow();
    QPointer<Form> second = spare();
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(loadedForms().size(), 1u);
    spareForms().drop();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(spare(), nullptr);
    made.unload();

    // one left at the end goes with the context (the leak check sees to it)
    spareForms().makeNow();
    EXPECT_NE(spare(), nullptr);
}

TEST_F(SpareFormsTest, TheIdleStepRunsOnlyWhenAllowedAndWaitsForAModalLoop)
{
    qunsetenv("CORVANE_SPARES");
    spareForms().makeWhenIdle();
    runIdle(3);
    EXPECT_EQ(spare(), nullptr) << "not allowed: a test's paths stay as they are";

    qputenv("CORVANE_SPARES", "0");
    spareForms().allow();
    qunsetenv("CORVANE_SPARES");
    EXPECT_FALSE(spareForms().allowed()) << "switched off";
    spareForms().makeWhenIdle();
    runIdle(3);
    EXPECT_EQ(spare(), nullptr);

    spareForms().allow();
    ASSERT_TRUE(spareForms().allowed());
    {
        QDialog modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        spareForms().makeWhenIdle();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(spare(), nullptr) << "put off while the modal window is up";
    }
    runIdle(50); // the step comes back once the modal window has gone
    ASSERT_NE(spare(), nullptr);
    EXPECT_FALSE(spare()->isLoaded());

    // taking it asks for the next one
    frmSpared& taken = form<frmSpared>();
    EXPECT_EQ(spare(), nullptr);
    runIdle(3);
    EXPECT_NE(spare(), nullptr);
    EXPECT_NE(spare(), &taken);
    EXPECT_EQ(counts().takenUp, 1);

    // the session's end: the spare goes, and taking none asks for no other
    spareForms().stop();
    EXPECT_EQ(spare(), nullptr);
    taken.unload();
    form<frmSpared>();
    runIdle(3);
    EXPECT_EQ(spare(), nullptr);
    EXPECT_EQ(counts().spares, 2);
}
