#include "StartupTest.h"

#include "startup/SingleInstance.h"

using namespace startuptest;

namespace {

TEST(SingleInstanceTest, ASecondCopyRaisesTheFirstAndEnds)
{
    testenv::TestFolder folder;
    qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
    int raised = 0;
    {
        startup::SingleInstance first(QStringLiteral("CVTest"));
        first.setRaiseHandler([&] { ++raised; });
        EXPECT_FALSE(first.ActivatePreviousInstance());

        startup::SingleInstance second(QStringLiteral("CVTest"));
        EXPECT_TRUE(second.ActivatePreviousInstance());
        EXPECT_TRUE(waitFor([&] { return raised == 1; }, 5000));
    }
    // the first copy gone (its socket file may stay behind): the next one starts normally
    startup::SingleInstance next(QStringLiteral("CVTest"));
    EXPECT_FALSE(next.ActivatePreviousInstance());
    qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace
