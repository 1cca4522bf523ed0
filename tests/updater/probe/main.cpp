// The updater tests' second process.
//   corvane_updaterprobe "<hand-off path>"
//       CVUpdate itself (as CV starts it); exits with CVUpdate's status.
//   corvane_updaterprobe step <main connection string> <data folder>
//       step 2.3 alone on that database.
//   corvane_updaterprobe convert <data folder> <base name>
//       the rebuild of one file.
// Nobody waits on a window: the message boxes and the quick officer
// conversion window are answered as they appear, each box's text going to
// stderr ("box: ..."), and so does a file handed to the text editor.
//   CORVANE_PROBE_ANSWERS  button numbers separated by commas: "N" answers
//       the next box in order, "N:text" every box whose prompt holds the
//       text (before the ordered ones); a box beyond them is answered as
//       Escape answers it.
//   CORVANE_PROBE_OFFICER  the quick conversion window: "ignore" (the
//       default: Ignore, the text stays), or "organization", "alert",
//       "unknown" (that quick button, then OK).
//   CORVANE_PROBE_PAUSE    a point of the run: the probe prints "paused
//       <point>" when it gets there and waits for a line on stdin.
//   CORVANE_PROBE_POINTS   set: every point the run reaches is printed as
//       "at <point>" (a kill test stops the process after one of them).
#include "core/Session.h"
#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "startup/DataLocation.h"
#include "updater/FormatConversion.h"
#include "updater/RunContext.h"
#include "updater/frmCVUpdate.h"
#include "updater/steps/Steps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

void pauseAt(const char* point)
{
    if (qEnvironmentVariableIsSet("CORVANE_PROBE_POINTS"))
        std::cout << "at " << point << std::endl;
    if (qEnvironmentVariable("CORVANE_PROBE_PAUSE") != QLatin1String(point))
        return;
    std::cout << "paused " << point << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

// The answers of CORVANE_PROBE_ANSWERS.
struct Answers {
    std::vector<std::pair<int, QString>> byText;
    std::deque<int> inOrder;

    Answers()
    {
        for (const QString& a : qEnvironmentVariable("CORVANE_PROBE_ANSWERS").split(u',', Qt::SkipEmptyParts)) {
            const qsizetype colon = a.indexOf(u':');
            if (colon < 0)
                inOrder.push_back(a.toInt());
            else
                byText.emplace_back(a.left(colon).toInt(), a.mid(colon + 1));
        }
    }
    // The button for a box; 0: as Escape answers it.
    int answer(const QString& prompt)
    {
        for (const auto& [button, text] : byText)
            if (prompt.contains(text))
                return button;
        if (inOrder.empty())
            return 0;
        const int button = inOrder.front();
        inOrder.pop_front();
        return button;
    }
};

QPushButton* childButton(QWidget* window, const char* name) { return window->findChild<QPushButton*>(QLatin1String(name)); }

// A message box: the button of its answer (MsgBox tags each with it).
void answerBox(QMessageBox* box, Answers& answers)
{
    const QString prompt = box->text();
    std::cerr << "box: " << QString(prompt).replace(u'\n', u'/').toStdString() << std::endl;
    const int answer = answers.answer(prompt);
    for (QAbstractButton* b : box->buttons())
        if (answer != 0 && b->property("vbAnswer").toInt() == answer) {
            b->click();
            return;
        }
    if (QAbstractButton* escape = box->escapeButton())
        escape->click();
    else
        box->buttons().front()->click();
}

// The quick conversion window: a quick button and OK, or Ignore.
void answerOfficer(QWidget* window)
{
    const QString choice = qEnvironmentVariable("CORVANE_PROBE_OFFICER", QStringLiteral("ignore"));
    std::cerr << "officer: "
              << window->findChild<QWidget*>(QStringLiteral("txtOriginal"))->property("text").toString().toStdString()
              << std::endl;
    const char* quick = choice == QLatin1String("organization") ? "cmdOrganization"
                        : choice == QLatin1String("alert")      ? "cmdAlert"
                        : choice == QLatin1String("unknown")    ? "cmdUnknown"
                                                                : nullptr;
    if (quick && childButton(window, quick) && childButton(window, quick)->isEnabled()) {
        childButton(window, quick)->click();
        childButton(window, "cmdOK")->click();
        return;
    }
    childButton(window, "cmdIgnore")->click();
}

// Looks for a window waiting on a person and answers it.
void answerWaitingWindows(Answers& answers)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (box->isVisible())
            answerBox(box, answers);
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmQuickProbationConvert")) {
            answerOfficer(w);
            return;
        }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setProgramTitle(QStringLiteral("CVUpdate"));
    platform::clock().setSpeedFactor(0);
    Answers answers;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&answers] { answerWaitingWindows(answers); });
    answering.start(10);
    ui::setDesktopOpener([](const QUrl& url) {
        std::cerr << "opened: " << url.toLocalFile().toStdString() << std::endl;
        return true;
    });
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    int status = 0;
    if (mode != QLatin1String("step") && mode != QLatin1String("convert")) {
        core::InstallWindowHooks();
        startup::InstallStartupHooks();
        auto& window = ui::form<updater::frmCVUpdate>();
        window.plan = updater::StandardUpgradePlan();
        window.testPoint = &pauseAt;
        const QString argument = updater::CommandLineArgument(args);
        QTimer::singleShot(0, &window, [&window, argument] { window.Form_Load(argument); });
        app.exec();
        status = updater::exitStatus();
    } else if (mode == QLatin1String("step") && args.size() >= 4) {
        core::Session& s = core::session();
        s.MainConnectionString = args[2];
        s.setDialect(args[2].contains(QLatin1String("Jet.OLEDB")));
        s.DataFolder = args[3];
        s.MainDatabaseFile = args[3] + QStringLiteral("CV.MDB");
        updater::RunContext run;
        run.target = {2, 3, 0};
        run.testPoint = &pauseAt;
        try {
            status = updater::UpgradeTo2_3(run) ? 0 : 1;
        } catch (const updater::RunStopped&) {
            status = 1;
        }
    } else if (mode == QLatin1String("convert") && args.size() >= 4) {
        updater::RunContext run;
        run.testPoint = &pauseAt;
        run.statusSink = [](const QString& t) {
            if (t.startsWith(QLatin1String("Copying [")) && t.endsWith(QLatin1String(" 50%")))
                pauseAt("half");
        };
        try {
            updater::ConvertDatabaseFormat(run, args[3], args[2]);
        } catch (const updater::RunStopped&) {
            status = 1;
        }
    } else {
        return 2;
    }
    platform::AppContext::instance().reset();
    return status;
}
