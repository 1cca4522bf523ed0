#pragma once
// "Generate Case Document": a document of one case from a document type's
// template, merged and opened in the word processor; closes after a
// generation.
#include "core/RunWindow.h"
#include "core/WindowParts.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace notices {

class frmGenerateCaseDocument : public core::RunWindow, public core::OkCancelButtons {
    Q_OBJECT
public:
    frmGenerateCaseDocument();

    int CaseID() const { return caseId_; }
    void setCaseID(int id) { caseId_ = id; }

    void OkButton_Click();

    QLabel* lblClient = nullptr;
    QLabel* lblCase = nullptr;
    QLabel* lblPrompt[2] = {};
    // the document types: DataCombo1 over adoDocuments
    core::CodeCombo documents{};
    QLineEdit* Text1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLabel* lblFieldStatus = nullptr;
    QLabel* lblStatus = nullptr;

protected:
    void onActivate() override;

private:
    void ShowCaseLabels();
    void LoadDocumentTypes();

    int caseId_ = 0;
};

// Loads (or takes the open) window, sets its case and shows it.
void ShowCaseDocumentWindow(int caseId);

} // namespace notices
