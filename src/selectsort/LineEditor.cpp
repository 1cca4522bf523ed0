/*
 * Carries one selection or sort line of a saved query between its database row and the table and
 * field boxes. LoadRecord works out the number of a new line and hands it to openEntry, OpenRecord
 * claims the row and shows it, and writeUnbound copies the two texts back into the row. The field
 * list is filled late, when the field box gets the focus, so it follows whatever table is chosen
 * by then. The boxes must be set through setLineBoxes before a record opens, as the methods use
 * them without a null test.
 */
#include "selectsort/LineEditor.h"

#include "core/Connections.h"
#include "core/FocusEvents.h"
#include "core/RereadError.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "reports/CrystalTables.h"
#include "selectsort/MainFields.h"

#include <QComboBox>

namespace selectsort {

namespace {

QString text(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

LineEditor::LineEditor(const QString& name, LineKind kind)
    : core::DetailWindowBase(name, LineTableName(kind), kStamps,
                             kind == LineKind::Selection ? QStringLiteral("SelectData") : QStringLiteral("SortData")),
      kind_(kind)
{
    keepUpdateStampsOnAdd();
    disableOkWhenReadOnly();
}

void LineEditor::setLineBoxes(QComboBox* table, QComboBox* field, bool fillEvenWhenCancelling)
{
    tableBox_ = table;
    fieldBox_ = field;
    core::OnFocusIn(fieldBox_, [this, fillEvenWhenCancelling] {
        if (!fillEvenWhenCancelling && cancelPressed())
            return;
        // Refilling an editable box replaces its text, so the typed field is read first and put
        // back last. The text is kept even when the table has no such column; checkField is what
        // refuses it.
        const QString kept = fieldBox_->currentText();
        LoadTableFields(tableBox_->currentText());
        fieldBox_->setEditText(kept);
    });
}

void LineEditor::LoadTableFields(const QString& table)
{
    // An empty name returns before the clear and leaves the old list standing, while an unknown
    // table leaves an empty one.
    if (table.isEmpty())
        return;
    fieldBox_->clear();
    if (!MainTableExists(table)) {
        ui::MsgBox(QStringLiteral("Internal Error: Unable to find the ") + table + QStringLiteral(" table."), ui::vbCritical);
        return;
    }
    fieldBox_->addItems(MainTableFields(table));
}

void LineEditor::LoadRecord()
{
    const std::int32_t queryId = QueryID();
    int next = 10;
    if (AddMode()) {
        // The number is read over a connection of its own, closed before openEntry. Each failure
        // on the way unloads the window, so no line is written without a number.
        db::Connection c;
        if (!core::OpenConnection(c, core::session().QueryConnectionString)) {
            unload();
            return;
        }
        try {
            next = NextLineNumber(c, kind_, queryId);
        } catch (const db::DbError& e) {
            ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" numbering the new line.\n")
                           + e.description(),
                       ui::vbCritical);
            unload();
            return;
        }
        core::CloseConnection(c);
        // A highest number of 32757 gives 32767, which is still accepted; 32758 gives 32768 and is
        // refused before a row is written.
        if (next > kMaxLineNumber) {
            ui::MsgBox(QStringLiteral("A new line would be numbered ") + QString::number(next)
                           + QStringLiteral(", above the highest line number (32767). Give this query's lines lower numbers "
                                            "first, then add the line."),
                       ui::vbInformation);
            unload();
            return;
        }
    }
    openEntry([queryId, next](db::Recordset& rs) {
        rs[u"Query ID"] = db::Value(queryId);
        rs[u"Line Number"] = db::Value(next);
    });
}

bool LineEditor::OpenRecord()
{
    const auto access = edit_.openClaimOnly(
        DataID(), QStringLiteral("SELECT * FROM [%1] WHERE [ID] = ?").arg(LineTableName(kind_)), QStringLiteral("Line Number"));
    // Only a missing row gets this message; useAccess then decides for every outcome whether
    // opening goes on.
    if (access == core::DetailWindowSession::Access::Missing)
        core::ShowRereadError(DataID());
    if (!useAccess(access))
        return false;
    db::Recordset& row = *edit_.recordset();
    // The list is filled before the text is set, since adding entries can change what the box
    // shows. Setting the edit text also shows a stored name that the list does not hold.
    tableBox_->clear();
    reports::GetCrystalTables(context_.tables, tableBox_);
    tableBox_->setEditText(text(row.value(u"Table Name")));
    fieldBox_->setEditText(text(row.value(u"Field Name")));
    lineOpened(row);
    return true;
}

void LineEditor::MakeReadOnly()
{
    // The search reaches combo boxes at any depth, so those a derived editor adds are switched
    // along with the two known here. MakeEditable must mirror this.
    core::DetailWindowBase::MakeReadOnly();
    for (QComboBox* box : findChildren<QComboBox*>())
        box->setEnabled(false);
}

void LineEditor::MakeEditable()
{
    core::DetailWindowBase::MakeEditable();
    for (QComboBox* box : findChildren<QComboBox*>())
        box->setEnabled(true);
}

void LineEditor::writeUnbound(db::Recordset& row)
{
    row[u"Table Name"] = tableBox_->currentText();
    row[u"Field Name"] = fieldBox_->currentText();
}

bool LineEditor::checkField()
{
    const QString field = fieldBox_->currentText();
    if (field.isEmpty()) {
        ui::MsgBox(QStringLiteral("You must select a field."), ui::vbCritical);
        fieldBox_->setFocus();
        return false;
    }
    // For an empty or unknown table MainFieldExists shows its own message first, and this one
    // follows.
    if (!MainFieldExists(tableBox_->currentText(), field)) {
        ui::MsgBox(QStringLiteral("The field name does not exist in the table. Select from the dropdown list."),
                   ui::vbInformation);
        fieldBox_->setFocus();
        return false;
    }
    return true;
}

} // namespace selectsort
