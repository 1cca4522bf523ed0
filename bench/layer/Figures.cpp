/*
 * Stores benchmark results as they are reported and renders them as one Markdown table at the end.
 * ReportRuns() takes group, engine and method from the case name and the row count and memory
 * growth from the case's counters. table() then finds the raw case of the same group through raw()
 * and divides the times per row, so it has to be called after the cases have reported.
 */
#include "layer/Figures.h"

#include <QHash>
#include <algorithm>
#include <QStringList>

namespace benchlayer {

namespace {

QString duration(double seconds)
{
    if (seconds >= 1)
        return QString::number(seconds, 'f', 2) + QStringLiteral(" s");
    if (seconds >= 1e-3)
        return QString::number(seconds * 1e3, 'f', 1) + QStringLiteral(" ms");
    if (seconds >= 1e-6)
        return QString::number(seconds * 1e6, 'f', 1) + QStringLiteral(" µs");
    return QString::number(seconds * 1e9, 'f', 0) + QStringLiteral(" ns");
}

QString ratio(double value, double base)
{
    const double r = value / base;
    // Below 0.1 one decimal would round to 0.0 or 0.1, so two significant digits are used: 0.0423
    // prints as 0.042×, while 3.27 prints as 3.3×.
    return QString::number(r, r < 0.1 ? 'g' : 'f', r < 0.1 ? 2 : 1) + QStringLiteral("×");
}

} // namespace

void Figures::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // one figure per case: its run, or the median of its repetitions
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Failed cases and the other aggregates, such as mean and standard deviation, leave no row
        // in the table. The iteration count is a divisor below, so zero is passed over too.
        if (run.error_occurred || run.iterations == 0 || (run.run_type != Run::RT_Iteration && !median))
            continue;
        // A method may hold a slash itself: "insert/SQLite/layer Recordset AddNew/Update" splits
        // into four parts, and the last two are joined again as the method.
        const QStringList parts = QString::fromStdString(run.run_name.function_name).split(u'/');
        if (parts.size() < 3)
            continue;
        Figure f{parts[0], parts[1], parts.mid(2).join(u'/'), run.real_accumulated_time / double(run.iterations),
                 run.cpu_accumulated_time / double(run.iterations), 1};
        if (auto it = run.counters.find("rows"); it != run.counters.end() && it->second.value > 0)
            f.rowsPerPass = it->second.value;
        // Cases without this counter keep -1, which table() prints as a dash.
        if (auto it = run.counters.find("peak_growth_MB"); it != run.counters.end())
            f.peakGrowthMB = it->second.value;
        auto same = std::find_if(figures_.begin(), figures_.end(), [&](const Figure& g) {
            return g.group == f.group && g.engine == f.engine && g.method == f.method;
        });
        // A case keeps one entry, in order of first arrival; only a median replaces what is
        // already there.
        if (same == figures_.end())
            figures_.push_back(f);
        else if (median)
            *same = f;
    }
}

// Finds the baseline by the method's prefix, so a raw case must be registered with a name that
// begins with "raw". Returns null if none was stored, for instance because it failed, and the
// ratio columns then show a dash.
const Figures::Figure* Figures::raw(const QString& group, const QString& engine) const
{
    for (const Figure& f : figures_)
        if (f.group == group && f.engine == engine && f.method.startsWith(QLatin1String("raw")))
            return &f;
    return nullptr;
}

QString Figures::table() const
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("insert"), QStringLiteral("insert rows into [Clients], one transaction")},
        {QStringLiteral("lookup"), QStringLiteral("SELECT * FROM Clients WHERE ID = ?")},
        {QStringLiteral("open"), QStringLiteral("open + close a connection")},
    };
    QStringList out;
    out << QStringLiteral("| benchmark | engine | method | per pass | per row | vs raw (same engine) | vs raw SQLite | client CPU per row | peak memory growth |")
        << QStringLiteral("|---|---|---|---:|---:|---:|---:|---:|---:|");
    for (const Figure& f : figures_) {
        const Figure* own = raw(f.group, f.engine);
        const Figure* sqlite = raw(f.group, QStringLiteral("SQLite"));
        const QString rows = f.rowsPerPass > 1 ? QStringLiteral(" (%L1 rows)").arg(qint64(f.rowsPerPass)) : QString();
        // The first arg() call fills the nine places %1 to %9 at once; %10 is left for the second
        // call.
        out << QStringLiteral("| %1%2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |")
                   .arg(titles.value(f.group, f.group), rows, f.engine, f.method, duration(f.secondsPerPass),
                        duration(f.perRow()), own ? ratio(f.perRow(), own->perRow()) : QStringLiteral("–"),
                        sqlite ? ratio(f.perRow(), sqlite->perRow()) : QStringLiteral("–"), duration(f.cpuPerRow()))
                   .arg(f.peakGrowthMB >= 0 ? QStringLiteral("%1 MB").arg(f.peakGrowthMB, 0, 'f', 1) : QStringLiteral("–"));
    }
    return out.join(u'\n');
}

} // namespace benchlayer
