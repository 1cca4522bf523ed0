#pragma once
// Runs rewritten texts straight on an engine, without the data layer: an
// in-memory SQLite database with the Jet functions, or a scratch database in
// the test cluster with the support functions, holding the tables of
// RewriteCatalog.h. Each text goes through rewriteSql first.
#include "platform/db/SqlRewrite.h"

#include <QStringList>
#include <memory>

namespace rewritetest {

class RewriteEngine {
public:
    virtual ~RewriteEngine() = default;
    // Rows of a query, columns joined by "|", Null as "Null".
    virtual QStringList rows(const QString& jetText, const QStringList& params = {}) = 0;
    virtual void exec(const QString& jetText) = 0;

    // The tables, emptied and filled with the test rows.
    static std::unique_ptr<RewriteEngine> open(db::Engine engine);
    // Drops the scratch schema on the server (end of the test program).
    static void dropServerSchema();
};

} // namespace rewritetest
