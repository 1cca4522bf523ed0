#pragma once
// Open-file-description byte-range locks on the side file of a SQLite
// database ("<file>-lock"): the roster of connections, the exclusive gate
// and row claims. The operating system drops them when a process dies.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace db::detail {

class SideFile {
public:
    explicit SideFile(const QString& databasePath);
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    QString error() const { return error_; }

    // The gate: shared by every ordinary connection, exclusive for exclusive use.
    bool lockGate(bool exclusive);
    void unlockGate();

    // A roster slot holding this connection's computer name.
    bool takeRosterSlot(const QString& computerName);
    void leaveRosterSlot();
    // Names of the live slots (one per connection), as another connection sees them.
    static QStringList roster(const QString& databasePath);

    bool tryClaim(std::uint32_t tableHash, std::uint32_t id);
    void releaseClaim(std::uint32_t tableHash, std::uint32_t id);
    // The IDs from `first` to `last` whose claim another open file
    // description holds (this one's own claims are not seen): one test per
    // lock found, not one per ID.
    std::vector<std::uint32_t> claimedByOthers(std::uint32_t tableHash, std::uint32_t first, std::uint32_t last) const;

private:
    bool setLock(std::int64_t offset, std::int64_t length, short type);
    void findClaims(std::int64_t from, std::int64_t to, std::vector<std::uint32_t>& ids) const;
    int fd_ = -1;
    int slot_ = -1;
    bool gateHeld_ = false;
    QString error_;
};

} // namespace db::detail
