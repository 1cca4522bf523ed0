#pragma once
// The report window: every report of the system runs through it. A caller
// hands it a request (ShowReportWindow); until the report has run, each
// activation loads the window from the request; Proceed runs the report to
// the screen (the window stays with the preview), the printer or e-mail (the
// window then closes).
#include "platform/ui/Form.h"
#include "reports/ReportRequest.h"

#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace report { class ReportViewer; }

namespace reports {

class frmCrystalXI : public ui::Form {
    Q_OBJECT
public:
    frmCrystalXI();
    ~frmCrystalXI() override;

    // The request the window holds; the saved-query list writes QueryID,
    // SelectInfo and SortInfo here.
    ReportRequest& request() { return request_; }
    const ReportRequest& request() const { return request_; }
    // Takes a new request over. A window that shows a finished preview is
    // made ready for it again; one that has not run yet loads it when shown.
    void setRequest(const ReportRequest& request);

    bool hasRun() const { return hasRun_; }

    // Loads the window from the request (LoadReportWindow).
    void LoadReportWindow();

protected:
    void onActivate() override;
    void onUnload() override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void buildEmailOptions();
    void outputChosen();
    void proceed();
    bool runReport(int output);
    int chosenOutput() const;
    void resetForNewRequest();

    ReportRequest request_;
    bool hasRun_ = false;
    bool previewShown_ = false;
    bool mailFailed_ = false; // the last run's mail could not be handed over
    bool activeForm_ = false;        // the last window of the program activated
    bool skipNextActivate_ = false;  // shown and loaded: the activation that follows loads nothing

    QFrame* frmStart_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QPushButton* SelectButton_ = nullptr;
    QPushButton* ProceedButton_ = nullptr;
    QPushButton* CancelButton_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    std::array<QLineEdit*, 4> Text1_{};
    QGroupBox* Frame2_ = nullptr;
    QRadioButton* Option1_ = nullptr;
    QRadioButton* Option2_ = nullptr;
    QRadioButton* Option3_ = nullptr;
    QGroupBox* fraEmail_ = nullptr;
    QLineEdit* txtEmailTo_ = nullptr;
    QLineEdit* txtEmailSubject_ = nullptr;
    QPlainTextEdit* txtEmailMessage_ = nullptr;
    report::ReportViewer* crv1_ = nullptr;
};

// Hands a request to the report window in one call: the window's one
// instance is loaded hidden, takes the request and is shown modeless.
frmCrystalXI& ShowReportWindow(const ReportRequest& request);

} // namespace reports
