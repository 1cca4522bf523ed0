#pragma once
// The programs' application object, and the one message of an error that no
// procedure of the system expects.
//
// An error that leaves an event handler (a database gone, a lock held past
// the time-out) is shown through that message instead of ending the program:
// the window stays as it was, and its record lock goes at its normal ending.
// The program's event loop is run() and ended by end(), also when the end
// comes before the loop runs (a set-up step given up in main()). Widgets'
// accessibility interfaces are made when a client is there (AccessibleOnDemand).
#include <QApplication>

#include <exception>

namespace db {
class DbError;
}

namespace ui {

// "Error #<number> has occurred." with the description and "Contact your
// System Administrator." (critical).
void ShowUnexpectedError(const db::DbError& error);
// The same for an error that carries no number.
void ShowUnexpectedError(const std::exception& error);

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the program's event loop until end(); answers end()'s code. When
    // end() came first it answers at once.
    int run();
    // Ends the program's event loop with `code`: at once while it runs,
    // otherwise as soon as run() is called. Never leaves a request to end
    // behind for the event loops of dialogs shown before it (tests run none).
    static void end(int code);

private:
    bool running_ = false;
    bool ended_ = false;
    int code_ = 0;
};

} // namespace ui
