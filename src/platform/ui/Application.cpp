#include "platform/ui/Application.h"

#include "platform/db/Error.h"
#include "platform/ui/AccessibleOnDemand.h"
#include "platform/ui/MsgBox.h"

namespace ui {

void ShowUnexpectedError(const db::DbError& error)
{
    MsgBox(QStringLiteral("Error #") + QString::number(error.number()) + QStringLiteral(" has occurred.\n\n") + error.description()
               + QStringLiteral("\n\nContact your System Administrator."),
           vbCritical);
}

void ShowUnexpectedError(const std::exception& error)
{
    MsgBox(QStringLiteral("An error has occurred.\n\n") + QString::fromLocal8Bit(error.what())
               + QStringLiteral("\n\nContact your System Administrator."),
           vbCritical);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { makeAccessibleOnDemand(); }

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Every event handler runs inside this call: an error that leaves one is
    // shown here, and the event loop goes on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
    return false;
}

int Application::run()
{
    if (ended_)
        return code_;
    running_ = true;
    const int code = exec();
    running_ = false;
    return code;
}

void Application::end(int code)
{
    auto* app = dynamic_cast<Application*>(QCoreApplication::instance());
    if (!app) {
        QCoreApplication::exit(code);
        return;
    }
    if (app->running_) {
        QCoreApplication::exit(code);
        return;
    }
    // QCoreApplication::exit now would reach no loop, yet make every later
    // loop (a dialog's) return at once: the end waits for run()
    app->ended_ = true;
    app->code_ = code;
}

} // namespace ui
