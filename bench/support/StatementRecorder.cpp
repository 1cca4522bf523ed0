/*
 * Hooks the layer's statementRun callback for a recorder's lifetime, notes each statement with the
 * raw engine chosen for it, and on take() turns the notes into steps that runSteps replays in
 * order.
 */
#include "support/StatementRecorder.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/LayerSettings.h"

#include <stdexcept>

namespace benchsupport {

StatementRecorder::StatementRecorder(std::function<Raw*(const db::ConnectionInfo&)> rawFor) : rawFor_(std::move(rawFor))
{
    // The callback is a single shared slot: a second recorder would replace the first one's and
    // clear it on ending.
    if (db::layerCounters().statementRun)
        throw std::logic_error("a statement recorder is already recording");
    // kept as the layer gave them: the texts are converted after the run
    db::layerCounters().statementRun = [this](const db::ConnectionInfo& database, const QString& sql, const db::Params& values) {
        seen_.push_back({rawFor_(database), database.engine == db::Engine::Sqlite, sql, values});
    };
}

StatementRecorder::~StatementRecorder() { db::layerCounters().statementRun = nullptr; }

std::vector<RawStep> StatementRecorder::take()
{
    std::vector<RawStep> out;
    out.reserve(seen_.size());
    for (const Seen& s : seen_)
        out.push_back({s.engine, rawEngineStatement(s.sql, s.values, s.sqlite)});
    seen_.clear();
    return out;
}

void runSteps(const std::vector<RawStep>& steps)
{
    for (const RawStep& s : steps)
        s.engine->run(s.statement);
}

} // namespace benchsupport
