#pragma once
// What the two line editors of a saved query share: the line's row in the
// select-and-sort database, written at once in add mode with the query's ID
// and the next line number, claimed from opening to OK or Cancel (no record
// lock; a line held elsewhere opens read-only); the table list from the
// report's table list; the field list and the field check from the main
// database's tables.
#include "core/DetailWindowBase.h"
#include "selectsort/QueryStore.h"
#include "selectsort/QueryWindows.h"

class QComboBox;

namespace selectsort {

class LineEditor : public core::DetailWindowBase {
    Q_OBJECT
public:
    void setContext(const QueryContext& context) { context_ = context; }
    const QueryContext& context() const { return context_; }
    std::int32_t QueryID() const { return parentId(core::Parent::QueryID); }

    // Fills the field list with the columns of the table, in their order
    // (an empty name does nothing; a table the main database lacks says so).
    void LoadTableFields(const QString& table);

protected:
    LineEditor(const QString& name, LineKind kind);

    // The table and field boxes (after the controls are made): the field
    // list is filled for the table's text whenever the field box gets the
    // focus (not while Cancel is being pressed unless `evenWhenCancelling`),
    // keeping the typed field.
    void setLineBoxes(QComboBox* table, QComboBox* field, bool fillEvenWhenCancelling);

    void LoadRecord() override;
    bool OpenRecord() override;
    void MakeReadOnly() override;
    void MakeEditable() override;
    void writeUnbound(db::Recordset& row) override;

    // The row is open (editable or read-only).
    virtual void lineOpened(db::Recordset&) { }

    // A field is chosen and is a column of the chosen table; otherwise says
    // which is wrong, puts the focus back on the field box and answers false.
    virtual bool checkField();

    QComboBox* tableBox_ = nullptr;
    QComboBox* fieldBox_ = nullptr;

private:
    QueryContext context_;
    LineKind kind_;
};

} // namespace selectsort
