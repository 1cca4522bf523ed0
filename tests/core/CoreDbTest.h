#pragma once
// Core tests on both engines: the test's database is the session's main
// database, tables are made from the schema description, waits take no time.
#include "support/ProbeProcess.h"
#include "support/SessionDbTest.h"

namespace coretest {

class CoreDbTest : public testenv::SessionDbTest {
protected:
    using SessionDbTest::makeTables;
    // Creates tables of the main database (or, by a name only it has, of the
    // users database) in their current shape.
    void makeTables(std::initializer_list<const char*> names, const QString& connection = QString())
    {
        QList<db::TableDef> tables;
        for (const char* name : names) {
            const auto* spec = schema::findTable(schema::Database::Main, QString::fromUtf8(name));
            if (!spec)
                spec = schema::findTable(schema::Database::Users, QString::fromUtf8(name));
            ASSERT_NE(spec, nullptr) << name;
            tables << schema::tableAt(*spec, schema::Current);
        }
        testenv::createTables(connection.isEmpty() ? connectionString() : connection, tables);
    }
};

// The second process (corvane_coreprobe): runs core functions on the same
// database as another user at another workstation. Answers "ok <result>"
// followed by " | <text>" for each message box it met (answered as Escape
// would answer it), line breaks shown as "/".
class CoreProbe : public testenv::ProbeProcess {
public:
    CoreProbe(const QString& connectionString, const QString& user, const QString& workstation,
              const QString& computer = QStringLiteral("HOST-B"), int timeoutMs = 60000)
        : ProbeProcess(QStringLiteral(CORVANE_COREPROBE), {connectionString, user, workstation, computer}, timeoutMs)
    {
    }
};

} // namespace coretest
