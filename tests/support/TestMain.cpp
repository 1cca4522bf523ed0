#include "platform/base/AppContext.h"
#include "platform/base/PasswordHash.h"
#include "platform/base/Process.h"
#include "platform/ui/Application.h"
#include "platform/ui/PasteNotice.h"
#include "support/ScriptedBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>

extern char** environ;

namespace {

// The process's environment as a map of name to value.
std::map<std::string, std::string> environment()
{
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            vars.emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return vars;
}

// Each test is bounded in time on its own, as when CTest ran it alone: one
// that has not ended after CORVANE_TEST_TIMEOUT seconds (300 by default) is
// named and the program ends, so that the tests after it do not wait on it.
class TestClock {
public:
    TestClock()
        : limit_(qEnvironmentVariableIntValue("CORVANE_TEST_TIMEOUT") > 0 ? qEnvironmentVariableIntValue("CORVANE_TEST_TIMEOUT")
                                                                          : 300)
    {
        std::thread([this] { watch(); }).detach();
    }

    void start(std::string name)
    {
        std::lock_guard lock(mutex_);
        name_ = std::move(name);
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(limit_);
        running_ = true;
        wake_.notify_all();
    }
    void stop()
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!running_)
                wake_.wait(lock);
            else if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && running_
                     && std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "\n%s did not end within %d s\n", name_.c_str(), limit_);
                std::fflush(stderr);
                std::fflush(stdout);
                std::_Exit(124);
            }
        }
    }

    const int limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string name_;
    std::chrono::steady_clock::time_point deadline_;
    bool running_ = false;
};

// The one clock, never destroyed: its thread waits on it to the program's end.
TestClock& testClock()
{
    static TestClock* clock = new TestClock;
    return *clock;
}

// A test program runs several tests in turn (one CTest entry per suite, see
// cmake/TestEntries.cmake), and each starts as if it were alone: a fresh
// application context, in which a message or input box that the test did not
// script fails the test instead of waiting; the environment and the working
// folder as the test found them; no window of the test before left shown, and
// nothing it deleted later left for the next to meet.
class EachTestAlone : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        testClock().start(std::string(test.test_suite_name()) + '.' + test.name());
        environment_ = environment();
        folder_ = QDir::currentPath();
        startUnattendedBoxes();
        ui::installPasteNotice(); // as every program does
        platform::setLowestPasswordCost(true); // password hashes at the lowest cost
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        testClock().stop();
        platform::AppContext::instance().reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(folder_);
        const auto now = environment();
        for (const auto& [name, value] : now)
            if (!environment_.count(name))
                ::unsetenv(name.c_str());
        for (const auto& [name, value] : environment_) {
            const auto it = now.find(name);
            if (it == now.end() || it->second != value)
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        ::tzset();
    }

    std::map<std::string, std::string> environment_;
    QString folder_;
};

// One pattern of gtest's filter: "*" any text, "?" one character.
bool matchesPattern(const char* pattern, const char* name)
{
    for (;; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (matchesPattern(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*pattern || !*name)
            return !*pattern && !*name;
        if (*pattern != '?' && *pattern != *name)
            return false;
    }
}

bool matchesAny(const QString& patterns, const QString& name)
{
    const QByteArray n = name.toUtf8();
    for (const QString& p : patterns.split(u':', Qt::SkipEmptyParts))
        if (matchesPattern(p.toUtf8().constData(), n.constData()))
            return true;
    return false;
}

// gtest's filter: the patterns before the first "-" select, those after it
// leave out.
bool matchesFilter(const QString& filter, const QString& name)
{
    const qsizetype dash = filter.indexOf(u'-');
    const QString positive = dash < 0 ? filter : filter.left(dash);
    const QString negative = dash < 0 ? QString() : filter.mid(dash + 1);
    return matchesAny(positive.isEmpty() ? QStringLiteral("*") : positive, name) && !matchesAny(negative, name);
}

// ./test -R and -E: of the tests the filter selects, only those whose name
// (with the entry's prefix, as CTest's labels show it) matches
// CORVANE_TEST_REGEX and not CORVANE_TEST_EXCLUDE run.
void keepTheTestsThePatternNames()
{
    const QString include = qEnvironmentVariable("CORVANE_TEST_REGEX");
    const QString exclude = qEnvironmentVariable("CORVANE_TEST_EXCLUDE");
    if (include.isEmpty() && exclude.isEmpty())
        return;
    const QRegularExpression in(include);
    const QRegularExpression out(exclude);
    const QString prefix = qEnvironmentVariable("CORVANE_TEST_PREFIX");
    const QString filter = QString::fromStdString(GTEST_FLAG_GET(filter));
    QStringList kept;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const QString name = QString::fromUtf8(suite.name()) + u'.' + QString::fromUtf8(suite.GetTestInfo(j)->name());
            if (matchesFilter(filter, name) && (include.isEmpty() || in.match(prefix + name).hasMatch())
                && (exclude.isEmpty() || !out.match(prefix + name).hasMatch()))
                kept << name;
        }
    }
    GTEST_FLAG_SET(filter, kept.isEmpty() ? std::string("-*") : kept.join(u':').toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    keepTheTestsThePatternNames();
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestAlone);
    return RUN_ALL_TESTS();
}
