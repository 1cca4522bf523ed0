/*
 * Fills the hook objects of the client and agency windows and adds one menu entry, so those
 * callers reach the picture windows through stored functions. Nothing opens here; a call before
 * registration would not find these functions.
 */
#include "clienttools/PhotoWindows.h"

#include "agencies/AgencyHooks.h"
#include "clients/ClientHooks.h"
#include "clienttools/ScanRun.h"
#include "clienttools/frmClientPicture.h"
#include "clienttools/frmGetPictureFile.h"
#include "clienttools/frmImportPhoto.h"
#include "clienttools/frmPhotoUsage.h"
#include "core/MenuTargets.h"

namespace clienttools {

void RegisterPhotoWindows()
{
    clients::ClientWindowHooks& client = clients::clientWindowHooks();
    // One hook serves two windows: true opens the import, false the file picker.
    client.getPicture = [](bool import, const core::PictureRequest& request) {
        if (import)
            ShowImportPhoto(request);
        else
            ShowGetPictureFile(request);
    };
    client.showClientPicture = ShowClientPicture;
    agencies::AgencyWindowHooks& agency = agencies::agencyWindowHooks();
    agency.getPicture = ShowGetPictureFile;
    agency.isOwnPictureFile = IsScanWorkingFile;
    core::registerMenuTarget(QStringLiteral("frmPhotoUsage"), ShowPhotoUsage);
}

} // namespace clienttools
