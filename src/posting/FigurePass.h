#pragma once
// A posting pass that adds to a table of posted figures ([Daily Receipts],
// [Agency Hours Summary]): the figure rows' IDs by their natural key, read
// once before the pass, noted as the pass adds rows and kept or dropped with
// the transaction that found or added them.
#include "posting/ItemPass.h"
#include "posting/KeyMap.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class NamedRow;
}

namespace posting {

class FigurePass : public ItemPass {
protected:
    // The folded key of a figure row read with its key columns; none: the
    // row is not noted.
    using KeyOf = std::function<std::optional<QString>(const db::NamedRow& row)>;

    // `keyColumns`: the columns `keyOf` reads.
    FigurePass(QString figureTable, QStringList keyColumns, KeyOf keyOf);

    // Reads every figure row, the pass's pending read sent with it (one
    // exchange for both): from the constructor of the pass.
    void loadFigures(db::Connection& c);
    // Inserts the rows (`insertSql`, "... VALUES (?, ...)", made one
    // statement for them all), reads back the key columns of the rows it
    // added and notes their IDs, pending; nothing when there are none.
    void insertFigures(db::Connection& c, const QString& insertSql, const std::vector<db::Params>& rows);

    void committed() override { figures_.commit(); }
    void rolledBack() override { figures_.rollback(); }

    KeyMap figures_;

private:
    void note(const db::ResultTable& t, void (KeyMap::*add)(const QString&, qint64));

    QString figureTable_;
    QStringList keyColumns_;
    KeyOf keyOf_;
};

} // namespace posting
