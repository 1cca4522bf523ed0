#pragma once
// What the case window hands to other subsystems, each after the case was
// checked and saved: a case document (Document History, "New"), the printed
// case detail ("&Print" at the foot, which closes the window), the letter
// of the chosen work schedule and the work-schedule summary of the case
// (the client's photo copied into the client's row first). Nothing is
// handed on when the case could not be saved.
#include <QObject>

namespace cases {

class frmCaseMaint;
class CaseTabGrids;

class CaseOutputs : public QObject {
public:
    CaseOutputs(frmCaseMaint& w, CaseTabGrids& grids);

    void GenerateCaseDocument();
    void PrintCaseDetail();
    void PrintWorkScheduleLetter();
    void PrintWorkScheduleSummary();

    // Buttons whose output is not registered stay disabled (after each load).
    void disableUnavailable();

private:
    // The letter's and the summary's first steps; false when nothing may print.
    bool prepareSchedulePrint();

    frmCaseMaint& w_;
    CaseTabGrids& grids_;
};

} // namespace cases
