#pragma once
// The windows of other subsystems that the client windows open, registered
// by those subsystems at start-up (a service of the application context).
// A button whose window is not registered stays disabled; a list window that
// is not registered is not shown.
#include <QString>

#include <functional>

class QAbstractItemView;
class QWidget;

namespace clients {

struct ClientWindowHooks {
    // The list windows shown when a table the client windows need is empty:
    // frmClientTypeList, frmCaseTypesList, frmChargesList, frmCourtList.
    std::function<void()> showClientTypeList;
    std::function<void()> showCaseTypesList;
    std::function<void()> showChargesList;
    std::function<void()> showCourtList;
    // frmCaseMaint for a case of the client, through ShowClientItemDetail
    // (a new case in add mode).
    std::function<void(QAbstractItemView* grid, bool addMode, int caseId, int clientId, int& row, bool hasRows)> showCase;
    // The printed case detail listing (ShowCaseDetailReport).
    std::function<void(int caseId, const QString& clientName, const QString& docketNumber)> showCaseDetailReport;
    // frmGetPictureFile (import false) or frmImportPhoto (import true) for
    // the caller, storing into folder/fileName; the dialog answers by
    // setting the caller's Photo or RemovePhoto.
    std::function<void(QWidget* caller, bool import, const QString& folder, const QString& fileName)> getPicture;
    // frmClientPicture on the client's photo.
    std::function<void(int clientId)> showClientPicture;
    // frmTransferClient for the client.
    std::function<void(int clientId)> transferClient;
};

ClientWindowHooks& clientWindowHooks();

} // namespace clients
