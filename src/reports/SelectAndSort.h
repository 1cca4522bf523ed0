#pragma once
// The report window as the saved-query windows reach it (they stand beside
// the reports and never include the window): its request while the window
// is loaded, and the opener of the saved-query list that its Select and
// Sort button calls, registered at start-up.
#include "reports/ReportRequest.h"

#include <QPointer>

#include <functional>

class QObject;

namespace reports {

class ReportWindowLink {
public:
    ReportWindowLink() = default;
    explicit ReportWindowLink(QObject* window);

    // The window's request; null once the window is gone (unloaded).
    ReportRequest* request() const;
    bool sameWindow(const ReportWindowLink& other) const { return window_ == other.window_; }

private:
    QPointer<QObject> window_;
};

// The loaded report window; an empty link when none is loaded.
ReportWindowLink LoadedReportWindow();

// What Select and Sort opens; none: the button stays disabled.
using SelectAndSortOpener = std::function<void(const ReportWindowLink&)>;
void setSelectAndSortOpener(SelectAndSortOpener opener);
const SelectAndSortOpener& selectAndSortOpener();

} // namespace reports
