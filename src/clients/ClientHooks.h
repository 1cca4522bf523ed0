#pragma once
// The windows of other subsystems that the client windows open, registered
// by those subsystems at start-up (a service of the application context).
// A button whose window is not registered stays disabled; a list window that
// is not registered is not shown.
#include "core/Openers.h"
#include "core/PictureRequest.h"
#include "core/RowRemoval.h"

#include <QString>

#include <functional>

class QWidget;

namespace clients {

struct ClientWindowHooks {
    // The list windows shown when a table the client windows need is empty:
    // frmClientTypeList, frmCaseTypesList, frmChargesList, frmCourtList.
    std::function<void()> showClientTypeList;
    std::function<void()> showCaseTypesList;
    std::function<void()> showChargesList;
    std::function<void()> showCourtList;
    // frmCaseMaint, opened on a case of the client (Parent::ClientID).
    core::DetailWindowRef caseWindow;
    // How the Cases tab removes a case (the cases subsystem's removal steps).
    std::function<core::RemoveSteps()> caseRemoval;
    // The printed case detail listing (ShowCaseDetailReport).
    std::function<void(int caseId, const QString& clientName, const QString& docketNumber)> showCaseDetailReport;
    // frmGetPictureFile (import false) or frmImportPhoto (import true) on
    // the request; the dialog answers through the request's `answer`.
    std::function<void(bool import, const core::PictureRequest& request)> getPicture;
    // frmClientPicture on the client's photo.
    std::function<void(int clientId)> showClientPicture;
    // frmTransferClient for the client.
    std::function<void(int clientId)> transferClient;
    // The waiting-list entry window (the main window's), opened on the
    // entry that the client window's waiting button writes.
    core::DetailWindowRef waitingListEntry;
};

ClientWindowHooks& clientWindowHooks();

} // namespace clients
