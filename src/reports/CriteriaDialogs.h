#pragma once
// The report criteria dialogs of the Reporting menu, each a CriteriaDialog
// with the entries of its report (see CriteriaRequests.h for what each
// asks the report window for). Each menu item shows its dialog's one
// instance; a closed dialog opens afresh.
#include "reports/CriteriaDialog.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace ui {
class DataCombo;
class DataSource;
} // namespace ui

namespace reports {

// The which-date options "Check Which Date? ": Option1 creation, Option2
// referral, Option3 registration date.
class CaseDateFrame : public QObject {
public:
    CaseDateFrame(QWidget* window, CaseDate chosen);
    CaseDate chosen() const;
    QGroupBox* Frame = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
};

// The case-type list DataCombo1 over [Case Types] (adoTypes), filled once
// when the dialog loads; no type chosen at first (every case type).
class CaseTypeList : public QObject {
public:
    CaseTypeList(QWidget* window, const QString& sql);
    QString text() const;
    QString code() const;
    ui::DataCombo* DataCombo1 = nullptr;
    ui::DataSource* adoTypes = nullptr;
};

// A dialog of a plain date range.
class RangeDialog : public CriteriaDialog {
    Q_OBJECT
public:
    using Build = ReportRequest (*)(const DateEntry&, const DateEntry&);
    ReportRequest request() const override { return build_(startEntry(), endEntry()); }

protected:
    RangeDialog(const char* name, const char* caption, Build build);

private:
    Build build_;
};

class frmRptCVR022 : public RangeDialog {
    Q_OBJECT
public:
    frmRptCVR022();
};
class frmRptCVR014 : public RangeDialog {
    Q_OBJECT
public:
    frmRptCVR014();
};
class frmRptCVR019 : public RangeDialog {
    Q_OBJECT
public:
    frmRptCVR019();
};
class frmRptCVR010 : public RangeDialog {
    Q_OBJECT
public:
    frmRptCVR010();
};
class frmRptCVR018 : public RangeDialog {
    Q_OBJECT
public:
    frmRptCVR018();
};

// A dialog of a date range on a chosen case date.
class CaseDateDialog : public CriteriaDialog {
    Q_OBJECT
public:
    using Build = ReportRequest (*)(const DateEntry&, const DateEntry&, CaseDate);
    ReportRequest request() const override { return build_(startEntry(), endEntry(), dates_->chosen()); }
    CaseDateFrame* dates() const { return dates_; }

protected:
    CaseDateDialog(const char* name, const char* caption, Build build, bool finishNow = true);

    CaseDateFrame* dates_ = nullptr;

private:
    Build build_;
};

class frmRptCVR020 : public CaseDateDialog {
    Q_OBJECT
public:
    frmRptCVR020();
};
class frmRptCVR012 : public CaseDateDialog {
    Q_OBJECT
public:
    frmRptCVR012();
};
class frmRptCVR021 : public CaseDateDialog {
    Q_OBJECT
public:
    frmRptCVR021();
};

class frmRptCVR027 : public CaseDateDialog {
    Q_OBJECT
public:
    frmRptCVR027();
    ReportRequest request() const override;
    QCheckBox* chkPaidUp = nullptr;
    QCheckBox* chkNoCheckOnly = nullptr;
};

class frmRptCVR008 : public CriteriaDialog {
    Q_OBJECT
public:
    frmRptCVR008();
    ReportRequest request() const override;
    QCheckBox* chkRegisteredOnly = nullptr;
    CaseTypeList* types = nullptr;
};

class frmRptCVR023 : public CriteriaDialog {
    Q_OBJECT
public:
    frmRptCVR023();
    ReportRequest request() const override;
    QRadioButton* Option1 = nullptr; // By Completed Case
    QRadioButton* Option2 = nullptr; // By Finished Work Schedule
    CaseTypeList* types = nullptr;
};

class frmRptCVR025 : public CriteriaDialog {
    Q_OBJECT
public:
    frmRptCVR025();
    ReportRequest request() const override { return WorkSchedulesDueRequest(startEntry()); }
};

class frmRegisteredByInterviewer : public CriteriaDialog {
    Q_OBJECT
public:
    frmRegisteredByInterviewer();
    ReportRequest request() const override;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr; // No Unknowns
    QRadioButton* Option2 = nullptr; // Unknowns Only
    QRadioButton* Option3 = nullptr; // Ignore
};

class frmRptNewCaseProof : public CriteriaDialog {
    Q_OBJECT
public:
    frmRptNewCaseProof();
    ReportRequest request() const override { return NewCaseProofRequest(startEntry(), endEntry()); }

protected:
    QString dateText(const QString& boxText) const override;
};

} // namespace reports
