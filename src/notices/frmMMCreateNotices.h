#pragma once
// "Mail Merge - Create Notices": the notices of a notice type for a notice
// date, by the type's stored rule. Proceed runs the creation with its
// progress shown; the window stays open.
#include "notices/NoticeTypeList.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace core {
class CancelPressWatch;
}

namespace notices {

class frmMMCreateNotices : public ui::Form {
    Q_OBJECT
public:
    frmMMCreateNotices();

    void cmdProceed_Click();

    ui::DataCombo* DataCombo1 = nullptr;
    QLineEdit* txtTestDate = nullptr;
    QLineEdit* txtDateSend = nullptr;
    QPushButton* cmdProceed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblProgress = nullptr;
    QProgressBar* pnlProgress = nullptr;

protected:
    void onActivate() override;
    bool queryUnload(ui::CloseReason reason) override;

private:
    bool checkDate(QLineEdit* box);

    NoticeTypeList types_;
    bool listLoaded_ = false;
    bool running_ = false; // a run processes events: the window stays until it ends
    core::CancelPressWatch* cancelWatch_ = nullptr;
};

} // namespace notices
