#pragma once
// The statements an operation hands the data layer's engines, kept while a
// recorder is alive, and run again on the raw engines: each statement goes to
// the raw engine of the database it ran on, in the order it ran.
#include "support/RawQueries.h"

#include "platform/db/Value.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {
struct ConnectionInfo;
}

namespace benchsupport {

// A statement for one raw engine.
struct RawStep {
    Raw* engine = nullptr;
    RawStatement statement;
};

class StatementRecorder {
public:
    // `rawFor` answers the raw engine of a database (it throws for one the
    // run has none of); kept until the recorder ends.
    explicit StatementRecorder(std::function<Raw*(const db::ConnectionInfo&)> rawFor);
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    // What ran since the recorder began or was last taken, as the raw
    // engines run it; the record starts afresh.
    std::vector<RawStep> take();

private:
    struct Seen {
        Raw* engine;
        bool sqlite;
        QString sql;
        db::Params values;
    };
    std::function<Raw*(const db::ConnectionInfo&)> rawFor_;
    std::vector<Seen> seen_;
};

// Runs the steps on their engines (every cell read).
void runSteps(const std::vector<RawStep>& steps);

} // namespace benchsupport
