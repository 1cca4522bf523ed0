#pragma once
// The rows of the main window's waiting-list grid: the entries, or one
// message row. A new reading of the list is applied in place (rows removed,
// inserted and changed one by one), so the view keeps its current row and
// selection with the entry they were on, and nothing is repainted that did
// not change.
#include "mainwindow/WaitingList.h"

#include <QAbstractTableModel>

namespace mainwindow {

class WaitingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColID, ColFirstName, ColLastName, ColPurpose, ColExtraInfo, ColWaitingFor, ColClientID, ColCheckIn };
    static constexpr int kColumns = 8;

    explicit WaitingListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Shows the entries; rows of entries still listed stay where they are.
    void setEntries(const std::vector<WaitingEntry>& entries);
    // Shows one row with the text in the First Name column.
    void showMessage(const QString& text);

    bool showingMessage() const { return showingMessage_; }
    const std::vector<WaitingEntry>& entries() const { return entries_; }
    // The row of the entry with that ID, -1 when it is not listed.
    int rowOfId(qint64 id) const;
    // The text of a cell as the grid shows it.
    QString cellText(int row, int column) const;

    // Rows inserted, removed and changed by the last setEntries (tests).
    struct Changes { int inserted = 0; int removed = 0; int changed = 0; bool reset = false; };
    const Changes& lastChanges() const { return changes_; }

private:
    std::vector<WaitingEntry> entries_;
    bool showingMessage_ = true;
    QString message_;
    Changes changes_;
};

} // namespace mainwindow
