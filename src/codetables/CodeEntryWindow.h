#pragma once
// The detail window of a code table of one name, its notes and the stamps
// (the case classification window and those like it): "Database ID" (Text3,
// shown only), the name box (Text1), a "Failure" box where the table has
// one, the notes in the frame "Notes ", the four stamp labels (Label4), OK
// and Cancel. A table's window class only names its layout.
#include "core/TableDetailWindow.h"

class QCheckBox;

namespace codetables {

struct EntryLayout {
    const char* nameColumn = "Description";
    const char* namePrompt = "Description";
    const char* notesBox = "Text2"; // null: the window has no notes
    bool failureBox = false; // chkFailure, bound to Failure
    bool nameFirst = false; // Tab order Text1, Text3, OK, Cancel, notes
};

class CodeEntryWindow : public core::TableDetailWindow {
    Q_OBJECT
public:
    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text1 = nullptr; // the name
    QCheckBox* chkFailure = nullptr;
    QPlainTextEdit* notes = nullptr;
    QLabel* Label4[4] = {}; // created by, date created, updated by, last updated

protected:
    CodeEntryWindow(const QString& name, core::TableDetailSpec spec, const EntryLayout& layout);
};

class frmCaseClassMaint : public CodeEntryWindow {
public:
    frmCaseClassMaint();
};
class frmEthnicityMaint : public CodeEntryWindow {
public:
    frmEthnicityMaint();
};
class frmPaymentTypesMaint : public CodeEntryWindow {
public:
    frmPaymentTypesMaint();
};
class frmSentencingTypeMaint : public CodeEntryWindow {
public:
    frmSentencingTypeMaint();
};
class frmRestitutionTypesMaint : public CodeEntryWindow {
public:
    frmRestitutionTypesMaint();
};
class frmCompletionMaint : public CodeEntryWindow {
public:
    frmCompletionMaint();
};
class frmPurposeMaint : public CodeEntryWindow {
public:
    frmPurposeMaint();
};

} // namespace codetables
