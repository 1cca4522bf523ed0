#pragma once
// Another connection of the test's own process that holds a table, so that
// the code under test meets a held lock when it reads or writes it: on
// SQLite the whole file (an exclusive transaction), on PostgreSQL the table
// (an ACCESS EXCLUSIVE lock, which stops readers too). Set the layer's
// waits short first (busyTimeoutMs, commandTimeoutSeconds before the first
// connection of the test's database).
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlRewrite.h"

namespace testenv {

class TableHold {
public:
    TableHold(const QString& connectionString, const QString& table)
    {
        c_.Open(connectionString);
        if (c_.engine() == db::Engine::Sqlite) {
            c_.backend().run(QStringLiteral("BEGIN EXCLUSIVE"), {}, 0);
        } else {
            c_.backend().run(QStringLiteral("BEGIN"), {}, 0);
            c_.backend().run(QStringLiteral("LOCK TABLE ") + db::quoteIdentifier(table, db::Engine::Postgres)
                                 + QStringLiteral(" IN ACCESS EXCLUSIVE MODE"),
                             {}, 0);
        }
        held_ = true;
    }
    ~TableHold() { release(); }
    TableHold(const TableHold&) = delete;
    TableHold& operator=(const TableHold&) = delete;

    void release()
    {
        if (!held_)
            return;
        held_ = false;
        c_.backend().run(QStringLiteral("ROLLBACK"), {}, 0);
        c_.Close();
    }

private:
    db::Connection c_;
    bool held_ = false;
};

} // namespace testenv
