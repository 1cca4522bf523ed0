#include "clients/ClientMaintFocus.h"

#include "clients/frmClientMaint.h"
#include "core/TabOrder.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace clients {

ClientMaintFocus::ClientMaintFocus(frmClientMaint& window)
    : QObject(nullptr), w_(window)
{
    // Tab follows the tab indexes; the Waiting button comes last, and the
    // read-only Database ID takes the focus only on a click
    std::vector<QWidget*> chain;
    for (const auto& [index, control] : tabIndexControls()) {
        control->installEventFilter(this);
        if (chain.empty() || chain.back() != control)
            chain.push_back(control);
    }
    chain.push_back(w_.cmdWaiting);
    core::SetTabOrder(chain);
    w_.Text3->setFocusPolicy(Qt::ClickFocus);
}

std::map<int, QWidget*> ClientMaintFocus::tabIndexControls() const
{
    const frmClientMaint& w = w_;
    std::map<int, QWidget*> m{
        {0, w.DataCombo1},       {1, w.DataCombo1},       {2, w.txtSSN},           {3, w.chkNoSSN},         {4, w.chkUnknownSSN},
        {5, w.Text1},            {6, w.Text9},            {7, w.Text2},            {8, w.Text20},           {9, w.cmdChangeAddress},
        {10, w.DataCombo2},      {11, w.Text14},          {12, w.Text13},          {13, w.Text10},          {14, w.Text12},
        {15, w.Text11},          {16, w.Text15},          {17, w.Text16},          {18, w.Text4},           {19, w.dcmbEthnicity},
        {20, w.Text5},           {21, w.Text7},           {22, w.cmdChangePhones}, {23, w.Text17},          {24, w.Text6},
        {25, w.Text18},          {26, w.txtHomePhone},    {27, w.chkUnlisted},     {28, w.txtOtherPhone},   {29, w.Text19},
        {30, w.chkArchived},     {31, w.chkDeceased},     {32, w.txtClientAlert},  {33, w.SSIndexTab1},     {34, w.txtAddressAudit},
        {35, w.txtPhoneAudit},   {36, w.dcCounty},        {37, w.txtAltState[0]},  {38, w.dcAltCounty[0]},  {39, w.txtAltState[1]},
        {40, w.dcAltCounty[1]},  {41, w.txtAltState[2]},  {42, w.dcAltCounty[2]},  {43, w.chkNoCar},        {44, w.dgBlacklist},
        {49, w.chkManual},       {50, w.grdCases},        {55, w.grdHistory},      {60, w.cmdPhoto},        {61, w.cmdPhotoImport},
        {62, w.Text8},           {63, w.grdSkills},       {67, w.OkButton},        {68, w.CancelButton},    {69, w.cmdRemote},
    };
    for (int i = 0; i < 4; ++i) {
        m[45 + i] = w.cmdBlacklist[i];
        m[51 + i] = w.cmdCases[i];
        m[56 + i] = w.cmdHistory[i];
    }
    for (int i = 0; i < 3; ++i)
        m[64 + i] = w.cmdSkills[i];
    return m;
}

bool ClientMaintFocus::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    auto* grid = qobject_cast<ui::DataGrid*>(watched);
    if (event->type() == QEvent::FocusIn && w) {
        recordFocus(w);
        if (grid)
            grid->setHeadingsBold(true);
    } else if (event->type() == QEvent::FocusOut && grid) {
        grid->setHeadingsBold(false);
    }
    return QObject::eventFilter(watched, event);
}

void ClientMaintFocus::recordFocus(QWidget* control)
{
    // these keep the index recorded last
    const QWidget* quiet[] = {w_.Text7,          w_.chkArchived,     w_.chkDeceased,     w_.chkUnlisted,
                              w_.cmdChangeAddress, w_.cmdChangePhones, w_.cmdWaiting,      w_.dcAltCounty[0],
                              w_.dcAltCounty[1],   w_.dcAltCounty[2],  w_.cmdBlacklist[0], w_.cmdBlacklist[1],
                              w_.cmdBlacklist[2],  w_.cmdBlacklist[3]};
    for (const QWidget* q : quiet)
        if (control == q)
            return;
    for (const auto& [index, w] : tabIndexControls())
        if (w == control) {
            LastFocusTabIndex = index;
            break;
        }
    // a control on a page brings its page forward
    using P = frmClientMaint;
    const std::pair<QWidget*, P::Page> onPages[] = {
        {w_.dcCounty, P::Availability},         {w_.chkNoCar, P::Availability},      {w_.chkManual, P::Disqualifications},
        {w_.dgBlacklist, P::Disqualifications}, {w_.grdCases, P::CasesPage},         {w_.grdHistory, P::CriminalHistory},
        {w_.cmdPhoto, P::Photos},               {w_.cmdPhotoImport, P::Photos},      {w_.grdSkills, P::Skills},
        {w_.txtAddressAudit, P::AddressPhoneHistory}, {w_.txtPhoneAudit, P::AddressPhoneHistory},
    };
    for (const auto& [w, page] : onPages)
        if (w == control)
            w_.showPage(page);
    for (int i = 0; i < 4; ++i) {
        if (control == w_.cmdCases[i])
            w_.showPage(P::CasesPage);
        if (control == w_.cmdHistory[i])
            w_.showPage(P::CriminalHistory);
    }
    for (QPushButton* b : w_.cmdSkills)
        if (control == b)
            w_.showPage(P::Skills);
}

void ClientMaintFocus::RestoreFocus()
{
    if (!w_.OkButton->isVisibleTo(&w_)) {
        w_.CancelButton->setFocus();
        return;
    }
    if (LastFocusTabIndex > 69)
        return;
    const auto controls = tabIndexControls();
    QWidget* target = w_.Text1;
    if (const auto it = controls.find(LastFocusTabIndex); it != controls.end() && LastFocusTabIndex != 5)
        target = it->second;
    // a control on a tab page brings its page forward; one that cannot take
    // the focus now (hidden, disabled) gives it to the first name
    int pageOf = -1;
    for (int p = 0; p <= frmClientMaint::Skills; ++p)
        if (w_.pageWidget(frmClientMaint::Page(p))->isAncestorOf(target))
            pageOf = p;
    QWidget* page = pageOf >= 0 ? w_.pageWidget(frmClientMaint::Page(pageOf)) : nullptr;
    const bool canTake = target->isEnabled()
                         && (page ? w_.pageVisible(frmClientMaint::Page(pageOf)) && target->isVisibleTo(page)
                                  : target->isVisibleTo(&w_));
    if (!canTake)
        target = w_.Text1->isEnabled() ? static_cast<QWidget*>(w_.Text1) : w_.CancelButton;
    else if (page)
        w_.showPage(frmClientMaint::Page(pageOf));
    target->setFocus();
}

} // namespace clients
