#include "platform/base/AppContext.h"
#include "platform/base/PasswordHash.h"
#include "platform/base/Process.h"
#include "platform/ui/Application.h"
#include "platform/ui/PasteNotice.h"
#include "support/ScriptedBoxes.h"

#include <gtest/gtest.h>

namespace {
// Each test starts with a fresh application context, in which a message or
// input box that the test did not script fails the test instead of waiting.
class ContextReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        startUnattendedBoxes();
        ui::installPasteNotice(); // as every program does
        platform::setLowestPasswordCost(true); // password hashes at the lowest cost
    }
    void OnTestEnd(const ::testing::TestInfo&) override { platform::AppContext::instance().reset(); }
};
} // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ContextReset);
    return RUN_ALL_TESTS();
}
