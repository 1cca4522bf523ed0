#pragma once
// "New Sort Row": one sort line of a saved query: the table and field of the
// main database to sort on and the direction.
#include "core/WindowParts.h"
#include "selectsort/LineEditor.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace selectsort {

class frmSortMaint : public LineEditor, public core::OkCancelButtons {
    Q_OBJECT
public:
    frmSortMaint();

    QString ReportID;

    QLineEdit* Text1 = nullptr; // Line Number
    QComboBox* TableCombo = nullptr;
    QComboBox* FieldCombo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr; // Ascending
    QRadioButton* Option2 = nullptr; // Descending

protected:
    bool IsValid() override { return checkField(); }
    void lineOpened(db::Recordset& row) override;
    void writeUnbound(db::Recordset& row) override;
};

} // namespace selectsort
