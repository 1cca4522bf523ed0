#pragma once
// The windows of other subsystems that the agency windows open, registered
// at start-up (a service of the application context). A command whose
// window is not registered does nothing.
#include "core/Openers.h"
#include "core/PictureRequest.h"

#include <QString>

#include <functional>

class QWidget;

namespace reports {
struct ReportRequest;
}

namespace agencies {

struct AgencyWindowHooks {
    // frmBlacklistMaint, opened on an entry of the agency (Parent::AgencyID, Parent::ClientID).
    core::DetailWindowRef disqualificationEntry;
    // frmSchedClientMaint, opened on a schedule of the agency (Parent::CaseID).
    core::DetailWindowRef workSchedule;
    // frmGetPictureFile on the request (no JPEG, the working file); it
    // answers through the request's `answer`.
    std::function<void(const core::PictureRequest& request)> getPicture;
    // True for a file the picture dialog scanned or captured itself (the
    // window deletes it once stored); a file the person chose stays.
    std::function<bool(const QString& path)> isOwnPictureFile;
    // The report window on a request.
    std::function<void(const reports::ReportRequest&)> showReport;
};

AgencyWindowHooks& agencyWindowHooks();

} // namespace agencies
