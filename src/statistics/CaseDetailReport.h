#pragma once
// The printing run of the Case Detail Report, after the Print dialog: reads
// the case and its client, opens the document, prints the header and block,
// the ticked sections and histories, and ends the document. Failures are
// said in messages as the run gives them; a printer that fails cancels the
// document.
#include "core/PrintingModel.h"

#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace statistics {

// The window's check boxes.
struct TickedSections {
    bool feePayments = true;
    bool restitution = true;
    bool notices = true;
    bool workSchedules = true;
    bool caseHistory = true;
    bool addressHistory = true;
};

struct CaseDetailRequest {
    std::int32_t caseId = 0;
    std::array<QString, 4> titles;
    TickedSections sections;
};

// The printer document, begun: its sink and printable size in inches; no
// sink when it could not begin.
struct PrintDocument {
    std::unique_ptr<core::PrintSink> sink;
    QSizeF printable;
};
using DocumentOpener = std::function<PrintDocument()>;

// Answers whether a document was begun (and so ended or cancelled).
bool PrintCaseDetailReport(const CaseDetailRequest& request, const DocumentOpener& open);

} // namespace statistics
