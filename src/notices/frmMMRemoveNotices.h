#pragma once
// "Mail Merge - Remove Notices": removes the notices of a notice type for a
// notice date in one step.
#include "notices/NoticeTypeList.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace core {
class CancelPressWatch;
}

namespace notices {

class frmMMRemoveNotices : public ui::Form {
    Q_OBJECT
public:
    frmMMRemoveNotices();

    void cmdProceed_Click();

    // the notice types: DataCombo1 over adoTypes
    NoticeTypeList types;
    QLineEdit* txtTestDate = nullptr;
    QPushButton* cmdProceed = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void onActivate() override;

private:
    core::CancelPressWatch* cancelWatch_ = nullptr;
};

} // namespace notices
