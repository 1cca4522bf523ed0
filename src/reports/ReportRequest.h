#pragma once
// A report request: what a caller asks the report window to run. Every
// request starts from these defaults; a caller fills a fresh one and hands
// it over whole (ShowReportWindow).
//
// The menu's part (core::ReportRequest): ReportSource, the full path of the
// report file, ConnectionString, what every table reads from, and
// ReportTitle, the window caption and default of title line 1, are required;
// SelectInfo, a record selection formula, not empty: no Select and Sort;
// SortInfo, "{Table.Field} [ASC|DESC], ..."; Tables, "[Primary],[Other],..."
// for saved queries.
#include "core/MenuTargets.h"

#include <QString>

namespace reports {

struct ReportRequest : core::ReportRequest {
    QString Title1, Title2, Title3, Title4;
    int UseAddress = 0;          // not 0: the title lines are the letterhead of [Parameters]
    QString Aux1, Aux2, Aux3, Aux4, Aux5, Aux6, Aux7, Aux8;
    int SupercedeSort = 0; // not 0: the file's sort fields are dropped first
    qint32 QueryID = 0;          // the saved query last applied
    int OutputDestination = 0;   // 0 screen, 1 printer, 2 e-mail
    QString EmailTo;
    QString EmailSubject;        // empty: title line 1
    QString EmailMessage;

    const QString& title(int i) const;   // Title1..Title4 by number
    const QString& aux(int i) const;     // Aux1..Aux8 by number
};

} // namespace reports
