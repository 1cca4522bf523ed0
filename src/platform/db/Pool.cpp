/*
 * Keeps engine connections for reuse, listed by database key, and works out those keys. take hands
 * out an idle backend or opens one, and give puts it back if there is room. While a hold is on,
 * hold and takeHeld pass backends round without resetting them, until endHold or settle releases
 * them into the idle lists. Backends made for one key share one SharedDatabase. The code takes no
 * lock of its own.
 */
#include "platform/db/Pool.h"

#include "platform/db/LayerSettings.h"

#include "platform/base/AppContext.h"
#include "platform/base/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

namespace db {

LayerSettings& layerSettings()
{
    auto& s = platform::AppContext::instance().get<LayerSettings>();
    if (s.computerName.isEmpty())
        s.computerName = QSysInfo::machineHostName().toUpper();
    return s;
}

LayerCounters& layerCounters() { return platform::AppContext::instance().get<LayerCounters>(); }

namespace detail {

Pool::~Pool() { clear(); }

std::unique_ptr<Backend> Pool::take(const ConnectionInfo& info, const QString& key)
{
    auto it = idle_.find(key);
    if (it != idle_.end()) {
        auto& list = it->second;
        // The last one given back is tried first; one that is no longer healthy is destroyed here
        // and the next is tried.
        while (!list.empty()) {
            std::unique_ptr<Backend> b = std::move(list.back());
            list.pop_back();
            if (b->healthy())
                return b;
        }
    }
    std::unique_ptr<Backend> b = info.engine == Engine::Sqlite ? openSqlite(info) : openPostgres(info);
    ++made_;
    b->setShared(shared(key));
    return b;
}

void Pool::give(const QString& key, std::unique_ptr<Backend> backend)
{
    // A backend that is unhealthy or over the limit stays in the parameter and is destroyed, so
    // closed, on return.
    auto& list = idle_[key];
    if (int(list.size()) < layerSettings().poolSizePerDatabase && backend->healthy())
        list.push_back(std::move(backend));
}

std::shared_ptr<SharedDatabase> Pool::shared(const QString& key)
{
    auto& s = shared_[key];
    if (!s)
        s = std::make_shared<SharedDatabase>();
    return s;
}

void Pool::settle(const QString& key)
{
    releaseHeld(key);
    // Looked up after releaseHeld, which may have just made the entry or added to it.
    auto it = idle_.find(key);
    if (it == idle_.end())
        return;
    auto& list = it->second;
    for (auto& b : list)
        b->settle();
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::unique_ptr<Backend>& b) { return !b->healthy(); }),
               list.end());
}

void Pool::endHold()
{
    // Holds nest: only the last one to end releases, and a call without a hold leaves the count at
    // 0.
    if (holds_ == 0 || --holds_ > 0)
        return;
    while (!held_.empty())
        releaseHeld(held_.begin()->first);
}

void Pool::releaseHeld(QString key) // a copy: the map's own key goes with its entry
{
    auto it = held_.find(key);
    if (it == held_.end())
        return;
    std::vector<std::unique_ptr<Backend>> list = std::move(it->second);
    // The entry goes before any backend is reset, so none stays held when a release fails; that
    // also lets the loop in endHold come to an end.
    held_.erase(it);
    for (auto& b : list) {
        try {
            b->release();
        } catch (...) {
            continue; // a backend that cannot be reset is not reused
        }
        give(key, std::move(b));
    }
}

void Pool::hold(const QString& key, std::unique_ptr<Backend> backend) { held_[key].push_back(std::move(backend)); }

std::unique_ptr<Backend> Pool::takeHeld(const QString& key)
{
    auto it = held_.find(key);
    if (it == held_.end() || it->second.empty())
        return nullptr;
    std::unique_ptr<Backend> b = std::move(it->second.back());
    it->second.pop_back();
    return b;
}

void Pool::flush(const QString& key)
{
    fileKeys_.clear(); // the file may come back under another spelling
    idle_.erase(key);
    held_.erase(key);
    // Marked stale rather than dropped, because connections still in use point to the same object.
    if (auto s = shared_.value(key))
        s->invalidate();
}

void Pool::clear()
{
    held_.clear();
    idle_.clear();
    shared_.clear();
    fileKeys_.clear();
}

QString Pool::fileKey(const QString& file)
{
    if (auto it = fileKeys_.constFind(file); it != fileKeys_.cend())
        return *it;
    const QString native = platform::nativePath(file);
    const QFileInfo fi(platform::findFileNoCase(native));
    // Not remembered: once the file exists, its key is the canonical path, which may differ.
    if (!fi.exists())
        return QStringLiteral("sqlite:") + fi.absoluteFilePath();
    QString key = QStringLiteral("sqlite:") + fi.canonicalFilePath();
    if (QDir::isAbsolutePath(native)) // a relative one follows the working folder
        fileKeys_.insert(file, key);
    return key;
}

Pool& pool() { return platform::AppContext::instance().get<Pool>(); }

QString databaseKey(const ConnectionInfo& info)
{
    return info.engine == Engine::Sqlite ? pool().fileKey(info.file) : info.poolKey();
}

QString claimKey(const QString& table)
{
    QString k = table;
    if (k.startsWith(u'[') && k.endsWith(u']'))
        k = k.mid(1, k.size() - 2);
    return Catalog::key(k);
}

quint32 fnv1a32(const QByteArray& bytes)
{
    // The 32-bit FNV-1a hash. The cast to quint8 keeps bytes from 0x80 up from being sign-extended
    // where char is signed: 0xE9 would otherwise flip the upper 24 bits as well.
    quint32 h = 2166136261u;
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

} // namespace detail
} // namespace db
