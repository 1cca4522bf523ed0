#pragma once
// The agency list ("Agencies"): agencies whose name begins with the search
// text, active ones only while "Active Only" is ticked, by sort name or by
// postal code. Every keystroke searches; Insert starts a new agency, Space or
// a double-click opens one, Delete removes one that never had a schedule.
#include "agencies/AgencyQueries.h"
#include "core/ListWindowBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace agencies {

class frmAgencyList : public core::ListWindowBase {
    Q_OBJECT
public:
    frmAgencyList();
    ~frmAgencyList() override;

    void NewAgency();
    void ShowAgencyDetail();
    void RemoveAgency();
    void txtSearchString_Change();

    QLabel* Label1 = nullptr;
    QLineEdit* txtSearchString = nullptr;
    QCheckBox* chkActiveOnly = nullptr;
    QRadioButton* optAlpha = nullptr;
    QRadioButton* optPostal = nullptr;
    ui::DataGrid* grdAgencies = nullptr;

protected:
    QString listQuery() const override;
    db::Params listParameters() const override;
    void AddEntry() override { NewAgency(); }
    void OpenEntry() override { ShowAgencyDetail(); }
    void RemoveEntry() override { RemoveAgency(); }
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Query query() const;
};

} // namespace agencies
