#pragma once
// Keeps a batch that must run alone (a full rebuild) to one run per
// database, across programs and workstations. It holds no connection to a
// file database (whose compaction needs everyone else out): a byte lock of
// the database's side file there; on PostgreSQL a session advisory lock of
// a session of its own. The operating system or the server lets it go when
// the program dies. The key is that of a claim of (name, 0), so a
// connection's TryClaim(name, 0) meets it too.
#include <QString>

#include <memory>

namespace db {

class Connection;
namespace detail {
class SideFile;
}

class RunGuard {
public:
    RunGuard();
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    // Takes the guard `name` of the database; false when another run holds
    // it. A database that cannot be reached throws DbError.
    bool take(const QString& connectionString, const QString& name);
    void release();
    bool held() const { return held_; }

private:
    std::unique_ptr<detail::SideFile> side_;
    std::unique_ptr<Connection> server_;
    quint32 key_ = 0;
    bool held_ = false;
};

} // namespace db
