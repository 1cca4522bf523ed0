#pragma once
// The notice type window ("Notice Detail for <name>"): how notice creation
// picks the cases of a notice type. The date comparison is checked when its
// box is left and again at OK; the SQL condition is stored as typed.
#include "core/TableDetailWindow.h"

class QCheckBox;

namespace codetables {

class frmNoticeMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmNoticeMaint();

    // Leaving the date comparison: refused (and the focus back) unless it
    // is one of the five operators. True when it is.
    bool Text6_LostFocus();

    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text1 = nullptr; // Name
    QLineEdit* Text2 = nullptr; // Prompt
    QLineEdit* Text6 = nullptr; // Date Comparison
    QCheckBox* Check1 = nullptr; // Use Completion Date?
    QPlainTextEdit* Text4 = nullptr; // SQL Query WHERE Clause
    QPlainTextEdit* Text5 = nullptr; // Notes
    QLabel* Label4[4] = {};

protected:
    bool ValidateRecord() override;
};

} // namespace codetables
