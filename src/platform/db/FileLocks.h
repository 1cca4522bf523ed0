#pragma once
// Open-file-description byte-range locks on the side file of a SQLite
// database ("<file>-lock"): the roster of connections, the exclusive gate
// and row claims. The operating system drops them when a process dies.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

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
    // Another open description of the side file holds the claim (this
    // one's own claims do not count).
    bool claimedElsewhere(std::uint32_t tableHash, std::uint32_t id) const;

private:
    bool setLock(std::int64_t offset, std::int64_t length, short type);
    int fd_ = -1;
    int slot_ = -1;
    bool gateHeld_ = false;
    QString error_;
};

} // namespace db::detail
