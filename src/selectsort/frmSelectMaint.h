#pragma once
// "New Selection Row": one selection line of a saved query: parentheses,
// table and field of the main database, operator, value (put in formula
// form by the field's type when the box is left) or a value asked at run
// time with its prompt, and the connector to the next line.
#include "core/WindowParts.h"
#include "selectsort/LineEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace selectsort {

class frmSelectMaint : public LineEditor, public core::OkCancelButtons {
    Q_OBJECT
public:
    frmSelectMaint();

    QString ReportID;
    // The field type the value is formatted by (ADO type; 0 none yet).
    int fieldType() const { return fieldType_; }

    QLineEdit* Text4 = nullptr; // Line Number
    QLineEdit* Text2 = nullptr; // Open Parenthesis
    QComboBox* Combo4 = nullptr; // Table Name
    QComboBox* Combo1 = nullptr; // Field Name
    QComboBox* Combo5 = nullptr; // Field Function
    QComboBox* Combo2 = nullptr; // Compare with
    QLineEdit* Text1 = nullptr; // Value
    QCheckBox* Check1 = nullptr; // Prompt?
    QLineEdit* Text5 = nullptr; // Runtime Prompt
    QLineEdit* Text3 = nullptr; // Close Parenthesis
    QComboBox* Combo3 = nullptr; // Connector

protected:
    bool IsValid() override;
    void lineOpened(db::Recordset& row) override;
    void writeUnbound(db::Recordset& row) override;
    bool checkField() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void readFieldType();

    int fieldType_ = 0;
};

} // namespace selectsort
