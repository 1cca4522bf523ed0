// The waiting-list grid's rows are updated in place: a view keeps its
// current entry, and only what changed is announced.
#include "mainwindow/WaitingListModel.h"

#include <QItemSelectionModel>
#include <gtest/gtest.h>

using mainwindow::WaitingEntry;
using mainwindow::WaitingListModel;

namespace {

// Everything in an entry follows from its ID, so the same ID in two readings gives equal entries
// and counts as unchanged. ID 3 becomes F3, checked in at 09:03; the remainder by 60 keeps the
// minute valid for QTime.
std::vector<WaitingEntry> entries(std::initializer_list<qint64> ids)
{
    std::vector<WaitingEntry> out;
    for (qint64 id : ids) {
        WaitingEntry e;
        e.id = id;
        e.firstName = QStringLiteral("F%1").arg(id);
        e.checkIn = QDateTime(QDate(2026, 12, 13), QTime(9, int(id % 60)));
        out.push_back(e);
    }
    return out;
}

std::vector<qint64> idsOf(const WaitingListModel& m)
{
    std::vector<qint64> out;
    for (const auto& e : m.entries())
        out.push_back(e.id);
    return out;
}

} // namespace

TEST(WaitingListModel, AppliesEachReadingInPlaceAndKeepsTheCurrentEntry)
{
    WaitingListModel model;
    // Stands in for a view. It follows the model's insert, remove and move signals, while a reset
    // would make it lose its current index.
    QItemSelectionModel selection(&model);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    model.setEntries(entries({1, 2, 3, 4}));
    EXPECT_EQ(resets, 1); // from the empty grid
    selection.setCurrentIndex(model.index(2, 1), QItemSelectionModel::ClearAndSelect); // entry 3

    // Each step is applied to the rows the step before it left, so the counts are differences
    // between neighbours and the order of the steps matters. In the last one 0, 2, 6 and 4 go and
    // 7 comes: 1 inserted, 4 removed.
    struct Step {
        std::initializer_list<qint64> ids;
        int inserted, removed, changed;
    };
    const Step steps[] = {
        {{1, 2, 3, 4}, 0, 0, 0},         // nothing new: nothing announced
        {{1, 2, 3, 4, 5}, 1, 0, 0},      // a check-in at the end
        {{2, 3, 4, 5}, 0, 1, 0},         // the first one processed elsewhere
        {{0, 2, 3, 6, 4, 5}, 2, 0, 0},   // new ones between the others
        {{3, 5, 7}, 1, 4, 0},            // several gone, one new
    };
    for (const Step& s : steps) {
        model.setEntries(entries(s.ids));
        EXPECT_EQ(idsOf(model), std::vector<qint64>(s.ids));
        EXPECT_EQ(model.lastChanges().inserted, s.inserted);
        EXPECT_EQ(model.lastChanges().removed, s.removed);
        EXPECT_EQ(model.lastChanges().changed, s.changed);
        EXPECT_FALSE(model.lastChanges().reset);
        // Entry 3 is in every step while its row changes from 2 to 2, 1, 2 and 0, so a current
        // index that merely kept its number would fail here.
        EXPECT_EQ(model.entries()[size_t(selection.currentIndex().row())].id, 3) << "current entry kept";
    }
    EXPECT_EQ(resets, 1);
}

TEST(WaitingListModel, AnnouncesChangedRowsAndMovesReorderedOnes)
{
    WaitingListModel model;
    QItemSelectionModel selection(&model);
    model.setEntries(entries({1, 2, 3}));
    selection.setCurrentIndex(model.index(0, 1), QItemSelectionModel::ClearAndSelect);
    std::vector<int> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) { changed.push_back(from.row()); });

    auto next = entries({1, 2, 3});
    next[1].waitingFor = QStringLiteral("BOB");
    model.setEntries(next);
    // Exactly one announcement, for row 1: rows with equal contents must not be reported.
    EXPECT_EQ(changed, std::vector<int>{1});
    EXPECT_EQ(model.cellText(1, WaitingListModel::ColWaitingFor), QStringLiteral("BOB"));

    // a changed check-in time moves entry 1 to the end; the view follows it
    model.setEntries(entries({2, 3, 1}));
    EXPECT_EQ(idsOf(model), (std::vector<qint64>{2, 3, 1}));
    // Entry 1 was current in row 0. Removing and inserting it again would have passed the current
    // index to a neighbour, so the row has to be moved.
    EXPECT_EQ(selection.currentIndex().row(), 2);
}

TEST(WaitingListModel, ShowsCellsAsTheGridDoesAndOneMessageRow)
{
    WaitingListModel model;
    EXPECT_EQ(model.rowCount(), 0); // not filled yet
    // Before the first reading the model already counts as showing a message, although it has no
    // row, so callers do not look for an entry in it.
    EXPECT_TRUE(model.showingMessage());

    WaitingEntry e;
    e.id = 42;
    e.clientId = QStringLiteral("17");
    e.checkIn = QDateTime(QDate(2026, 1, 2), QTime(13, 5, 59));
    model.setEntries({e});
    EXPECT_FALSE(model.showingMessage());
    EXPECT_EQ(model.cellText(0, WaitingListModel::ColID), QStringLiteral("42"));
    EXPECT_EQ(model.cellText(0, WaitingListModel::ColClientID), QStringLiteral("17"));
    // 13:05:59 is shown on the twelve-hour clock, with the seconds dropped and not rounded up.
    EXPECT_EQ(model.cellText(0, WaitingListModel::ColCheckIn), QStringLiteral("01:05 PM"));
    EXPECT_EQ(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Check-In Time"));

    e.checkIn = QDateTime();
    model.setEntries({e});
    // An invalid time gives an empty cell, not a formatted one.
    EXPECT_EQ(model.cellText(0, WaitingListModel::ColCheckIn), QString());

    model.showMessage(QStringLiteral("Waiting List Empty"));
    // The message replaces the entries. Its text sits in the first-name column, the ID cell is
    // empty and entry 42 can no longer be found, so the row cannot be taken for an entry.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.cellText(0, WaitingListModel::ColFirstName), QStringLiteral("Waiting List Empty"));
    EXPECT_EQ(model.cellText(0, WaitingListModel::ColID), QString());
    EXPECT_EQ(model.rowOfId(42), -1);
}
