#pragma once
// The frame "File Number Assignments " of the case type window: whether the
// type numbers its cases itself ("Auto Assign File Numbers") and the last
// number it gave out (digits only, editable only while numbering is on).
// Ticking the box on a counter of 0 continues after the highest file number
// of the type's cases; unticking sets the counter to 0. Hidden when the
// installation uses no file numbers.
#include <QObject>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace codetables {

class FileNumberControls : public QObject {
public:
    // `code` gives the type's letter as the code box holds it.
    FileNumberControls(QWidget* window, std::function<QString()> code);

    // Enables or resets the counter box (SetFileNumberControls); nothing
    // while file numbers are not in use.
    void SetFileNumberControls();
    void chkAutoAssign_Click();
    // Reads whether the installation uses file numbers: hides the frame when not.
    void showForInstallation();

    QGroupBox* frmFileNumberInfo = nullptr;
    QCheckBox* chkAutoAssign = nullptr;
    QLineEdit* Text5 = nullptr;

private:
    std::function<QString()> code_;
    bool used_ = false;
};

} // namespace codetables
