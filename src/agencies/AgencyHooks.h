#pragma once
// The windows of other subsystems that the agency windows open, registered
// at start-up (a service of the application context). A command whose
// window is not registered does nothing.
#include "core/Openers.h"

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
    // frmGetPictureFile for the caller (no JPEG); it answers through the
    // caller's Photo and RemovePhoto properties.
    std::function<void(QWidget* caller)> getPicture;
    // True for a file the picture dialog scanned or captured itself (the
    // window deletes it once stored); a file the person chose stays.
    std::function<bool(const QString& path)> isOwnPictureFile;
    // The report window on a request.
    std::function<void(const reports::ReportRequest&)> showReport;
};

AgencyWindowHooks& agencyWindowHooks();

} // namespace agencies
