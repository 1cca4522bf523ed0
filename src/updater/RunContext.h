#pragma once
// One upgrade run of CVUpdate, the context every step works through: the
// version aimed at, the run's backup flag, the window's two labels, the
// prescribed pauses, and the main database, held for exclusive use from its
// first use to the end of the run, so that no other workstation (nor a
// window there) is in while the steps change it.
//
// The conventions every step follows:
// - a check shows its text with status() before it tests;
// - a missing item asks mayChange() (the run's one backup, taken before its
//   first change) and is left out when that answers false: the run is then
//   incomplete, the version is not written and the next run makes the item;
// - a change (an item with its data work) is one change() transaction on
//   db(), showing its add message, then the second's pause and the message
//   cleared; questions and boxes come before or after it, never inside;
// - the step answers whether it completed; a failure that ends the run is
//   thrown as RunStopped (after its message) and stops the later steps.
// A step never opens a second connection to the main database: it would be
// refused while the run holds it. The users and system databases are other
// files and open as usual.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {
class Connection;
class DbError;
} // namespace db

namespace updater {

struct OfficerAnswer;

// Ends the run at once after its message was shown (a fatal error, a wait
// given up, a toolkit's final report): the dispatcher catches it; no later
// step runs and no version is written, and the window's closing work
// releases CV as on every ending.
struct RunStopped { };

struct TargetVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

class RunContext {
public:
    RunContext();
    ~RunContext(); // gives the main database up and writes the notes
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    TargetVersion target;
    // The run's backup flag: true once "Copy of CV.mdb" was made (or at once
    // on the server, where no copy is made).
    bool BackupDone = false;

    // The window's labels: lblStatus (what is being checked) and lblMessage
    // (what is being changed), each text painted at once.
    std::function<void(const QString&)> statusSink;
    std::function<void(const QString&)> messageSink;
    void status(const QString& text);
    void message(const QString& text);
    // Whether the run has shown this status text (a step's own item checked
    // what it names).
    bool shown(const QString& text) const { return shown_.contains(text); }
    // A prescribed pause, on the application clock (tests make it take no time).
    void pause(int ms);

    // The question of the probation officer conversion about a text it
    // cannot split (the quick conversion window): true with the answer
    // (all empty for Ignore), false when nobody can be asked (the text then
    // stays). Unset: nobody is asked.
    std::function<bool(const QString& text, OfficerAnswer& answer)> askOfficer;

    // Tests: called at named points of the work (a kill test stops its
    // process there).
    std::function<void(const char* point)> testPoint;
    void reach(const char* point);

    // The main database of the run, opened at its first use through the
    // toolkit's open (OpenDAODatabase: located when missing, repaired when
    // damaged, waited for while another connection has it) for exclusive
    // use and in batch mode (no command time-out). Throws RunStopped when
    // the open was given up.
    db::Connection& db();
    bool holdsDatabase() const;
    // Gives the database up (a compaction of the main file needs it free);
    // the next db() opens it again.
    void releaseDatabase();

    // Before the change of a missing item: takes the run's backup when none
    // was made, then marks the file as changed by a run from the version it
    // holds (updater/RunMark.h). True when the change may be made; false
    // (the backup refused or cancelled) leaves the run incomplete, and the
    // next missing item asks for the backup again.
    bool mayChange();
    // The version is stamped: the file's mark comes off.
    void finished();

    // One change: `work` runs on db() as one transaction under the lock
    // policy. A busy database (a lock held elsewhere) rolls it back and runs
    // it again every second, with "... Have them exit the application then
    // click OK." at every tenth failure in a row, whose Cancel stops the run;
    // any other failure rolls it back, shows the fatal message and stops the
    // run. Nothing inside `work` may ask the user.
    void change(const std::function<void(db::Connection&)>& work);
    // The adder's shape: the add message on lblMessage, change(work), then
    // the second's pause and the message cleared.
    void change(const QString& addMessage, const std::function<void(db::Connection&)>& work);
    // As change(), but a failure other than a busy database rolls the change
    // back, is handed to `refused` (which reports it) and leaves the run
    // incomplete: false then, and the run goes on.
    bool tryChange(const std::function<void(db::Connection&)>& work, const std::function<void(const db::DbError&)>& refused);

    // An entry of the upgrade log ("Logs/CV 2.3 Upgrade.Log"), written when
    // the run ends (after the head that step 2.3 writes anew).
    void note(const QString& entry);

    // The run did not make everything: the version is not written.
    void leaveIncomplete();
    bool complete() const { return complete_; }

    // The fatal message of an error, then RunStopped.
    [[noreturn]] void fail(const db::DbError& e);
    // RunStopped, after a message that was already shown.
    [[noreturn]] void stop();

private:
    bool runChange(const std::function<void(db::Connection&)>& work, const std::function<void(const db::DbError&)>* refused);

    void markChanging();

    std::unique_ptr<db::Connection> database_;
    bool complete_ = true;
    bool marked_ = false;
    QStringList notes_;
    QStringList shown_;
};

// "Error #<n> encountered. ... Cannot continue. ..." (OK only, no icon).
void ShowFatalError(const db::DbError& e);

} // namespace updater
