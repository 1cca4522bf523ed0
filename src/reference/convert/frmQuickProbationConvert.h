#pragma once
// The quick probation-officer conversion ("Quick Probation Conversion"): one
// free-text officer entry split into the fields of an officer record. A
// modal dialog that CV and CVUpdate share; it stores nothing and hands the
// seven values back to its caller.
#include "platform/ui/Form.h"
#include "reference/convert/QuickProbationConvert.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace reference {

class frmQuickProbationConvert : public ui::Form {
    Q_OBJECT
public:
    // `presets`: what the caller reads when the dialog is closed by its
    // title bar.
    frmQuickProbationConvert(const QString& original, const ConvertedOfficer& presets, QWidget* owner = nullptr);

    // OK: the boxes as typed; Ignore: seven empty texts; closed otherwise:
    // the presets.
    const ConvertedOfficer& result() const { return result_; }

    void cmdOK_Click();
    void cmdIgnore_Click();
    // The quick buttons: the whole entry into one box, then only OK.
    void cmdAlert_Click();
    void cmdOrganization_Click();
    void cmdUnknown_Click();

    QLineEdit* txtOriginal = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtOrganization = nullptr;
    QLineEdit* txtPhoneNumber = nullptr;
    QLineEdit* txtCellNumber = nullptr;
    QLineEdit* txtFaxNumber = nullptr;
    QLineEdit* txtCaseAlert = nullptr;
    QLabel* lblPrompts[8] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdAlert = nullptr;
    QPushButton* cmdOrganization = nullptr;
    QPushButton* cmdUnknown = nullptr;

private:
    void quick(QLineEdit* box);

    ConvertedOfficer result_;
};

} // namespace reference
