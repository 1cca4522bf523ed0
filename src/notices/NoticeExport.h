#pragma once
// The notice export: the notices of one type and date as the comma-separated
// file a word processor merges from.
#include "notices/NoticeFields.h"

#include <QDate>
#include <QString>

namespace notices {

struct ExportResult {
    bool ok = false;
    int written = 0;
    QString error; // why the file was not written (an existing file is kept)
};

// Writes the file through a save-file, so a failed run keeps an existing
// file; with `fieldNames` the first line holds the 28 names. A notice whose
// client is gone is left out.
ExportResult ExportNotices(const QString& path, int noticeTypeId, const QDate& noticeDate, bool fieldNames);

// The export's one read: the notices of a type (first value) and date
// (second) with their clients and charges, in the order written.
QString NoticeExportSql();

} // namespace notices
