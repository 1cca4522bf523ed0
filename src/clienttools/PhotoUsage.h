#pragma once
// The count, and on request the removal, of client photos that are no
// longer needed: those of archived, deceased and inactive clients whose
// cases all ended before a cutoff date, and photo files that belong to no
// client. Reads the main database only; deletes files only. A client that a
// window elsewhere holds (record lock or claim) keeps its photo, counted as
// kept.
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace clienttools {

struct PhotoUsageOptions {
    bool archived = false; // "Archived Clients"
    bool deceased = false; // "Deceased Clients"
    bool inactive = false; // "Clients with No Active Cases"
    bool orphans = false; // "Find Orphaned Photos"
    bool remove = false; // "Remove Photos"
    QDate cutoff; // "Prior to Date"
};

struct PhotoUsageCounts {
    long totalClients = 0;
    long archived = 0, archivedRemovable = 0;
    long deceased = 0, deceasedRemovable = 0;
    long inactive = 0, inactiveRemovable = 0;
    long active = 0, activeWithPhoto = 0;
    long withoutCases = 0;
    long totalPhotos = 0, orphaned = 0;
    long removed = 0;
    long keptOpenElsewhere = 0; // removable photos of clients held by a window elsewhere
};

// What the run tells its window.
struct PhotoUsageEvents {
    // A critical message box (the skip messages, the failed deletions).
    std::function<void(const QString& text)> critical;
    // Called after every 100th client and 25th file (and at the end of each
    // pass) with the counts so far; answering false stops the run after the
    // current client or file.
    std::function<bool(const PhotoUsageCounts&)> progress;
    // Between tries of a busy read: lets the window process events; false
    // gives up (the window was closed).
    std::function<bool()> waitBusy;
};

// How a run ended.
struct PhotoUsageRun {
    PhotoUsageCounts counts;
    bool stopped = false; // stopped through progress or waitBusy
    QString error; // a read that failed: "Error <number>\n\n<description>"
};

// Runs the passes on `connection` over the photo folder (ending in "/").
PhotoUsageRun RunPhotoUsage(db::Connection& connection, const QString& photoFolder, const PhotoUsageOptions& options,
                            const PhotoUsageEvents& events);

// The results text, lines joined by "\r\n"; the group lines follow the
// boxes as checked now.
QString PhotoUsageResultsText(const PhotoUsageCounts& counts, const PhotoUsageOptions& checked);

// Today less two years, same day and month (29 February gives 28 February).
QDate DefaultCutoffDate(const QDate& today);

// The client ID of a photo file name ("12.bmp", "/x/12.BMP"): nothing for a
// name that is not a number (the caller's message), 0 for a number too large
// for a client ID (no client has it).
std::optional<int> ClientIDFromPhotoFile(const QString& fileName);
// "The string '<rest>' is not numeric. This should never happen."
QString NotNumericMessage(const QString& fileName);

} // namespace clienttools
