/*
 * Serves the waiting list to a table view, as entries or as one message row. setEntries compares a
 * new reading with the rows held and announces removals, moves, insertions and edits, matching
 * entries by ID; a switch to or from a message resets the model instead. showingMessage_ decides
 * whether the reading methods use message_ or entries_. Rows are added and removed between the
 * matching begin and end calls, as Qt requires.
 */
#include "mainwindow/WaitingListModel.h"

#include <QLocale>

#include <unordered_set>

namespace mainwindow {

namespace {

// In the order of the Column enum, whose values index this array.
const char* const kHeaders[WaitingListModel::kColumns] = {
    "ID", "First Name", "Last Name", "Purpose", "Additional Info", "Waiting For", "Client ID", "Check-In Time",
};

} // namespace

WaitingListModel::WaitingListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int WaitingListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // A new model is in message mode with an empty text and so has no rows.
    if (showingMessage_)
        return message_.isEmpty() ? 0 : 1;
    return int(entries_.size());
}

int WaitingListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QString WaitingListModel::cellText(int row, int column) const
{
    if (showingMessage_)
        return row == 0 && column == ColFirstName ? message_ : QString();
    if (row < 0 || row >= int(entries_.size()))
        return QString();
    const WaitingEntry& e = entries_[size_t(row)];
    switch (column) {
    case ColID: return QString::number(e.id);
    case ColFirstName: return e.firstName;
    case ColLastName: return e.lastName;
    case ColPurpose: return e.purpose;
    case ColExtraInfo: return e.extraInfo;
    case ColWaitingFor: return e.waitingFor;
    case ColClientID: return e.clientId;
    case ColCheckIn:
        // Only the time is shown, in US English whatever the system's locale: 14:05 appears as
        // 02:05 PM.
        return e.checkIn.isValid()
            ? QLocale(QLocale::English, QLocale::UnitedStates).toString(e.checkIn.time(), QStringLiteral("hh:mm AP"))
            : QString();
    default: return QString();
    }
}

QVariant WaitingListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    return cellText(index.row(), index.column());
}

QVariant WaitingListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QVariant();
    return QString::fromLatin1(kHeaders[section]);
}

int WaitingListModel::rowOfId(qint64 id) const
{
    if (showingMessage_)
        return -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == id)
            return int(i);
    return -1;
}

void WaitingListModel::showMessage(const QString& text)
{
    changes_ = Changes{};
    if (showingMessage_ && message_ == text)
        return;
    changes_.reset = true;
    beginResetModel();
    showingMessage_ = true;
    message_ = text;
    entries_.clear();
    endResetModel();
}

// Example: the rows hold IDs 1, 2, 3, 4 and the reading is 4, 1, 5 with no other change. Step 1
// removes rows 1 and 2 as one block, step 2 reorders the rest to 4, 1, and step 3 inserts 5 at row
// 2. The counts are then removed 2, changed 2, inserted 1.
void WaitingListModel::setEntries(const std::vector<WaitingEntry>& next)
{
    changes_ = Changes{};
    if (showingMessage_) {
        changes_.reset = true;
        beginResetModel();
        showingMessage_ = false;
        message_.clear();
        entries_ = next;
        endResetModel();
        return;
    }

    // 1. Rows whose entry is gone, in blocks from the bottom up.
    std::unordered_set<qint64> nextIds;
    for (const WaitingEntry& e : next)
        nextIds.insert(e.id);
    // Going upwards, a removal leaves the numbers of the rows still to be checked unchanged.
    for (int row = int(entries_.size()) - 1; row >= 0;) {
        if (nextIds.count(entries_[size_t(row)].id)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !nextIds.count(entries_[size_t(first - 1)].id))
            --first;
        beginRemoveRows(QModelIndex(), first, row);
        entries_.erase(entries_.begin() + first, entries_.begin() + row + 1);
        endRemoveRows();
        changes_.removed += row - first + 1;
        row = first - 1;
    }

    // 2. The entries that stay must keep their order (a changed check-in
    // time can move one); otherwise move the rows, keeping the view's
    // indexes with their entries.
    std::unordered_set<qint64> keptIds;
    for (const WaitingEntry& e : entries_)
        keptIds.insert(e.id);
    // Step 1 left only entries that are also in next, so keptOrder has as many IDs as entries_ has
    // rows, provided each ID occurs once. The comparison below relies on that.
    std::vector<qint64> keptOrder;
    for (const WaitingEntry& e : next)
        if (keptIds.count(e.id))
            keptOrder.push_back(e.id);
    bool sameOrder = true;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id != keptOrder[i])
            sameOrder = false;
    if (!sameOrder) {
        Q_EMIT layoutAboutToBeChanged();
        // The IDs are noted before the rows move, since afterwards the old row numbers point to
        // other entries.
        const QModelIndexList before = persistentIndexList();
        std::vector<qint64> idsBefore;
        for (const QModelIndex& i : before)
            idsBefore.push_back(entries_[size_t(i.row())].id);
        // The old contents are put in the new order, not the new contents, so that step 3 still
        // finds and reports what changed in them.
        std::vector<WaitingEntry> reordered;
        for (qint64 id : keptOrder)
            for (const WaitingEntry& e : entries_)
                if (e.id == id)
                    reordered.push_back(e);
        entries_ = std::move(reordered);
        QModelIndexList after;
        for (qsizetype k = 0; k < before.size(); ++k)
            after.push_back(index(rowOfId(idsBefore[size_t(k)]), before[k].column()));
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged();
        changes_.changed += int(entries_.size());
    }

    // 3. New entries at their places, then the changed ones.
    for (size_t i = 0; i < next.size(); ++i) {
        // The rows before i already equal next, so row i is either the kept entry next[i] or the
        // place where new ones go in.
        if (i < entries_.size() && entries_[i].id == next[i].id) {
            if (!(entries_[i] == next[i])) {
                entries_[i] = next[i];
                Q_EMIT dataChanged(index(int(i), 0), index(int(i), kColumns - 1));
                ++changes_.changed;
            }
            continue;
        }
        size_t last = i;
        // next[i] is new (the kept entries come in their order); so are the
        // ones after it up to the next kept one
        while (last + 1 < next.size() && !keptIds.count(next[last + 1].id))
            ++last;
        beginInsertRows(QModelIndex(), int(i), int(last));
        entries_.insert(entries_.begin() + qsizetype(i), next.begin() + qsizetype(i), next.begin() + qsizetype(last) + 1);
        endInsertRows();
        changes_.inserted += int(last - i + 1);
        // The inserted rows need no comparison; the loop goes on after them.
        i = last;
    }
}

} // namespace mainwindow
