#pragma once
// The case document type window: a description, the template's file name
// and notes. "..." shows the template files of the common folder; a
// double-click on one writes its name (never its folder) into the template
// box. OK refuses a name with a folder in it.
#include "core/TableDetailWindow.h"

class QListWidget;
class QListWidgetItem;

namespace codetables {

class frmCaseDocumentTypeMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmCaseDocumentTypeMaint();

    // Shows the template list (and its label) and puts the focus in it.
    void cmdBrowse_Click();
    // The picked file's name into the template box.
    void fileBrowse_DblClick(QListWidgetItem* item);

    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text1 = nullptr; // Description
    QLineEdit* Text4 = nullptr; // Template File
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblTemplateList = nullptr;
    QListWidget* fileBrowse = nullptr;
    QPlainTextEdit* Text2 = nullptr; // Notes
    QLabel* Label4[4] = {};

protected:
    void recordOpened() override;
    bool ValidateRecord() override;

private:
    void fillTemplateList();
};

} // namespace codetables
