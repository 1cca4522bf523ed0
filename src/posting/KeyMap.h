#pragma once
// The IDs of the rows of a table of posted figures by their folded natural
// key, kept for one pass so that a key is looked up once: rows a pass adds
// or finds are held apart until their transaction commits.
#include <QHash>
#include <QString>

namespace posting {

class KeyMap {
public:
    // The ID of the key, committed or pending; -1 when unknown.
    qint64 find(const QString& key) const
    {
        if (auto it = pending_.constFind(key); it != pending_.constEnd())
            return *it;
        return known_.value(key, -1);
    }
    // Loads a row read from the table (the first row of a key wins).
    void load(const QString& key, qint64 id)
    {
        if (!known_.contains(key))
            known_.insert(key, id);
    }
    void addPending(const QString& key, qint64 id) { pending_.insert(key, id); }
    void forget(const QString& key) { known_.remove(key); }
    void commit()
    {
        for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it)
            known_.insert(it.key(), it.value());
        pending_.clear();
    }
    void rollback() { pending_.clear(); }

private:
    QHash<QString, qint64> known_;
    QHash<QString, qint64> pending_;
};

} // namespace posting
