/*
 * Offers four ways to choose agencies and rebuilds the list behind the agency box from the one
 * chosen. A click reads the case's client, has the query text and its values built from option,
 * window state and client, and then points the data source at the result. State and case are asked
 * for through callbacks at that moment, so a build uses what the window holds now.
 */
#include "scheduling/AgencyWizard.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/Session.h"
#include "core/WindowParts.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace scheduling {

AgencyWizard::AgencyWizard(QWidget* parent, ui::DataSource& adoAgencies, ui::DataCombo* agencyList, StateOf state, CaseOf caseId)
    : QGroupBox(parent), adoAgencies_(adoAgencies), agencyList_(agencyList), state_(std::move(state)), caseId_(std::move(caseId))
{
    setObjectName(QStringLiteral("frmAgencyWizard"));
    optNone = core::Named(new QRadioButton(QStringLiteral("All"), this), QStringLiteral("optNone"));
    optPostalCode = core::Named(new QRadioButton(QStringLiteral("Zip Code"), this), QStringLiteral("optPostalCode"));
    optCity = core::Named(new QRadioButton(QStringLiteral("City"), this), QStringLiteral("optCity"));
    optCounty = core::Named(new QRadioButton(QStringLiteral("County"), this), QStringLiteral("optCounty"));
    // Checking the button in code does not emit clicked, so no list is built here; the first build
    // is a separate call.
    optNone->setChecked(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Agency By:"), this));
    for (QRadioButton* o : {optNone, optPostalCode, optCity, optCounty}) {
        layout->addWidget(o);
        connect(o, &QRadioButton::clicked, this, &AgencyWizard::BuildAgencyWizardQuery);
    }
    layout->addStretch(1);
    for (QRadioButton* o : {optNone, optCounty})
        core::OnFocusIn(o, [this] { Q_EMIT wantsShown(); });
}

AgencyWizardOption AgencyWizard::selected() const
{
    // Radio buttons with the same parent exclude one another, so the order of these tests does not
    // matter.
    if (optPostalCode->isChecked())
        return AgencyWizardOption::PostalCode;
    if (optCity->isChecked())
        return AgencyWizardOption::City;
    if (optCounty->isChecked())
        return AgencyWizardOption::County;
    return AgencyWizardOption::All;
}

void AgencyWizard::BuildAgencyWizardQuery()
{
    ui::WaitCursor hourglass;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    WizardClient client;
    try {
        client = ReadWizardClient(c, caseId_());
    } catch (const db::DbError& e) {
        // Closed before the error is reported; the list's query and rows have not been touched
        // yet.
        core::CloseConnection(c);
        adoAgencies_.reportError(e);
        return;
    }
    core::CloseConnection(c);
    const AgencyListQuery q = AgencyWizardQuery(selected(), state_(), client);
    // Taken before the refresh, which replaces the rows the box chooses from. The QPointer turns
    // null if the box is destroyed, hence the tests here and below.
    const db::Value chosen = agencyList_ ? agencyList_->boundText() : db::Value();
    core::RefreshDataControl(adoAgencies_, q.sql, q.params);
    if (agencyList_)
        agencyList_->setBoundText(chosen); // the same agency, when the list still has it
}

} // namespace scheduling
