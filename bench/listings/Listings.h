#pragma once
// Every shipped report file as the program requests it, at the large office:
// the main window's menu listings (R1 to R8), the Daily Action Report, the
// hours worked listing, the agency window's listings and directions, and
// the work-schedule letters of one schedule and of one case, and the report
// criteria dialogs' listings.
#include "reports/ReportRequest.h"

#include <QString>
#include <vector>

namespace benchlistings {

struct Listing {
    QString name;
    QString file;
    reports::ReportRequest request;
};

std::vector<Listing> shippedListings(const QString& connectionString);

} // namespace benchlistings
