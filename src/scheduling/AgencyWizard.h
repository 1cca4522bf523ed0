#pragma once
// The agency selection wizard of the work-schedule window: the frame
// "frmAgencyWizard" with "Select Agency By:" and the options "All" (chosen
// at the start), "Zip Code", "City" and "County". A click on an option
// rebuilds the agency list; the window builds it too once its row is open.
#include "scheduling/AgencyWizardQuery.h"

#include <QGroupBox>
#include <QPointer>

#include <functional>

class QRadioButton;

namespace ui {
class DataCombo;
class DataSource;
} // namespace ui

namespace scheduling {

class AgencyWizard : public QGroupBox {
    Q_OBJECT
public:
    // What the list depends on besides the chosen option, read at each build:
    // the window's state and the case whose client it narrows to (0: none).
    using StateOf = std::function<AgencyWizardState()>;
    using CaseOf = std::function<qint32()>;

    // `adoAgencies` is the row source of `agencyList`.
    AgencyWizard(QWidget* parent, ui::DataSource& adoAgencies, ui::DataCombo* agencyList, StateOf state, CaseOf caseId);

    AgencyWizardOption selected() const;

    // Reads the case's client, points adoAgencies at the list the chosen
    // option gives and chooses again the agency chosen before, when the new
    // list still has it. A database that cannot be read (told) leaves the
    // list as it was.
    void BuildAgencyWizardQuery();

    QRadioButton* optNone = nullptr;
    QRadioButton* optPostalCode = nullptr;
    QRadioButton* optCity = nullptr;
    QRadioButton* optCounty = nullptr;

Q_SIGNALS:
    // "All" or "County" got the focus: the window shows the wizard's tab.
    void wantsShown();

private:
    ui::DataSource& adoAgencies_;
    QPointer<ui::DataCombo> agencyList_;
    StateOf state_;
    CaseOf caseId_;
};

} // namespace scheduling
