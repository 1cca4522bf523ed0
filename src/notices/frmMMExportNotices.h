#pragma once
// "Mail Merge - Export Notices": the notices of a type and date written as
// the comma-separated file a word processor merges from. The window stays
// open after an export.
#include "core/CriteriaLayout.h"
#include "notices/NoticeTypeList.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace core {
class CancelPressWatch;
}

namespace notices {

class frmMMExportNotices : public ui::Form, public core::ProceedAndCancel {
    Q_OBJECT
public:
    frmMMExportNotices();

    void cmdProceed_Click();

    // the notice types: DataCombo1 over adoNoticeTypes
    NoticeTypeList types;
    QLineEdit* txtNoticeDate = nullptr;
    QLineEdit* Dir1 = nullptr; // the default folder, shown disabled
    QListWidget* File1 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QCheckBox* chkFieldNames = nullptr;

protected:
    void onActivate() override;

private:
    bool checkFileName();
    void listFiles();

    QString folder_;
    core::CancelPressWatch* cancelWatch_ = nullptr;
};

} // namespace notices
