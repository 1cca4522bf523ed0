/*
 * Coordinates the connections to a database file through byte locks on a "-lock" file beside it: a
 * gate, a roster of connected computers and claims on single rows. The locks belong to the
 * descriptor that the constructor opens, so the system drops them when it is closed or the process
 * dies. Lock attempts do not wait; a conflict returns false at once. The file's contents are only
 * the roster's names, and a name counts only while its slot is locked.
 */
#include "platform/db/FileLocks.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {

namespace {
constexpr std::int64_t GateByte = 0;
constexpr int Slots = 512;
constexpr std::int64_t SlotBase = 1;            // lock bytes 1..Slots
constexpr std::int64_t NameBase = 4096;         // names at NameBase + slot * NameSize
constexpr std::int64_t NameSize = 64;
// Far beyond the names, which end at byte 36864. Locks may lie past the end of a file without
// making it grow.
constexpr std::int64_t ClaimBase = std::int64_t(1) << 62;

QByteArray sidePath(const QString& databasePath) { return QFile::encodeName(databasePath + QStringLiteral("-lock")); }

// Gives each row one byte: bit 62 is set, bits 32 to 61 hold the low 30 bits of the hash, and the
// rest is the ID. Hash 1 with ID 5 gives 2^62 + 2^32 + 5. The sign bit stays clear, as an offset
// must not be negative.
std::int64_t claimOffset(std::uint32_t tableHash, std::uint32_t id)
{
    return ClaimBase | (std::int64_t(tableHash & 0x3FFFFFFFu) << 32) | std::int64_t(id);
}
} // namespace

SideFile::SideFile(const QString& databasePath)
{
    const QByteArray p = sidePath(databasePath);
    // Tried without O_CREAT first, so that group and mode are set only when the file was missing.
    fd_ = ::open(p.constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) {
        // made by the first connection: everyone who may write the database may lock beside it
        struct stat st {};
        const bool known = ::stat(QFile::encodeName(databasePath).constData(), &st) == 0;
        fd_ = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ >= 0 && known) {
            (void)!::fchown(fd_, uid_t(-1), st.st_gid);
            ::fchmod(fd_, st.st_mode & 0666);
        }
    }
    if (fd_ < 0)
        error_ = QString::fromLocal8Bit(std::strerror(errno));
}

SideFile::~SideFile()
{
    if (fd_ >= 0)
        ::close(fd_); // releases every lock of this description
}

// Open file description locks conflict between two SideFile objects even within one process, which
// ordinary POSIX record locks do not.
bool SideFile::setLock(std::int64_t offset, std::int64_t length, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    // These lock commands require a zero pid.
    fl.l_pid = 0;
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
        if (errno == EINTR)
            continue;
        return false;
    }
    return true;
}

bool SideFile::lockGate(bool exclusive)
{
    if (fd_ < 0)
        return false;
    gateHeld_ = setLock(GateByte, 1, exclusive ? F_WRLCK : F_RDLCK);
    return gateHeld_;
}

void SideFile::unlockGate()
{
    if (fd_ >= 0 && gateHeld_)
        setLock(GateByte, 1, F_UNLCK);
    gateHeld_ = false;
}

bool SideFile::takeRosterSlot(const QString& computerName)
{
    if (fd_ < 0)
        return false;
    // Cut to 63 bytes and padded to 64 with zeros, so it ends in a zero and fully overwrites a
    // longer name left by an earlier holder.
    QByteArray name = computerName.toUtf8().left(NameSize - 1);
    name.append(QByteArray(NameSize - name.size(), '\0'));
    for (int i = 0; i < Slots; ++i) {
        if (!setLock(SlotBase + i, 1, F_WRLCK))
            continue;
        if (::pwrite(fd_, name.constData(), size_t(NameSize), off_t(NameBase + i * NameSize)) != NameSize) {
            setLock(SlotBase + i, 1, F_UNLCK);
            return false;
        }
        // Turns the write lock into a read lock without letting go in between; others asking for a
        // write lock on the slot are still refused.
        setLock(SlotBase + i, 1, F_RDLCK); // readers may look while we live
        slot_ = i;
        return true;
    }
    return false;
}

void SideFile::leaveRosterSlot()
{
    if (fd_ >= 0 && slot_ >= 0)
        setLock(SlotBase + slot_, 1, F_UNLCK);
    slot_ = -1;
}

QStringList SideFile::roster(const QString& databasePath)
{
    QStringList names;
    const QByteArray p = sidePath(databasePath);
    const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return names;
    for (int i = 0; i < Slots; ++i) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = SlotBase + i;
        fl.l_len = 1;
        // Asks whether a write lock would be possible, which even a read lock prevents. F_UNLCK
        // means that nobody holds the slot and its name is a leftover. With a descriptor of its
        // own, the query also sees slots held by this process.
        if (::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK)
            continue;
        char buf[NameSize] = {};
        if (::pread(fd, buf, size_t(NameSize), off_t(NameBase + i * NameSize)) > 0)
            names << QString::fromUtf8(buf, int(strnlen(buf, size_t(NameSize))));
    }
    ::close(fd);
    return names;
}

bool SideFile::tryClaim(std::uint32_t tableHash, std::uint32_t id)
{
    return fd_ >= 0 && setLock(claimOffset(tableHash, id), 1, F_WRLCK);
}

void SideFile::releaseClaim(std::uint32_t tableHash, std::uint32_t id)
{
    if (fd_ >= 0)
        setLock(claimOffset(tableHash, id), 1, F_UNLCK);
}

// Tests without taking the lock. This object's own claims do not count, as locks of one
// description never conflict with each other. False is also the answer when the side file is not
// open or the query fails.
bool SideFile::claimedElsewhere(std::uint32_t tableHash, std::uint32_t id) const
{
    if (fd_ < 0)
        return false;
    struct flock fl { };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = claimOffset(tableHash, id);
    fl.l_len = 1;
    while (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) {
        if (errno != EINTR)
            return false;
    }
    return fl.l_type != F_UNLCK;
}

} // namespace db::detail
