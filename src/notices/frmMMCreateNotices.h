#pragma once
// "Mail Merge - Create Notices": the notices of a notice type for a notice
// date, by the type's stored rule. Proceed runs the creation with its
// progress shown; the window stays open.
#include "core/ProgressLine.h"
#include "core/RunWindow.h"
#include "notices/NoticeTypeList.h"

class QLineEdit;
class QPushButton;

namespace core {
class CancelPressWatch;
}

namespace notices {

class frmMMCreateNotices : public core::RunWindow {
    Q_OBJECT
public:
    frmMMCreateNotices();

    void cmdProceed_Click();

    // the notice types: DataCombo1 over adoData1
    NoticeTypeList types;
    QLineEdit* txtTestDate = nullptr;
    QLineEdit* txtDateSend = nullptr;
    QPushButton* cmdProceed = nullptr;
    QPushButton* cmdClose = nullptr;
    // the run's step in words over its bar
    core::ProgressLine progress;

protected:
    void onActivate() override;

private:
    bool checkDate(QLineEdit* box);

    core::CancelPressWatch* cancelWatch_ = nullptr;
};

} // namespace notices
