#pragma once
// What the work-schedule windows reach outside their subsystem, registered
// at start-up: the report window for a request.
#include <functional>

namespace reports {
struct ReportRequest;
}

namespace scheduling {

struct SchedulingHooks {
    std::function<void(const reports::ReportRequest&)> showReport;
};

SchedulingHooks& schedulingHooks();

} // namespace scheduling
