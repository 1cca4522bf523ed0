#pragma once
// A scan of the picture acquisition dialog, from the click to the file
// handed over, with its trace log. The picture is written beside its
// destination first and takes the place of the old file only once it is
// complete, so a scan that produces nothing leaves the old picture alone.
#include "core/PictureRequest.h"

#include <QString>

namespace clienttools {

class PictureSource;

// The trace log "GetPictureFile.log" of the last traced scan: its first
// line starts the log anew; each line is appended and the file closed.
// Writes nothing while off.
class ScanTrace {
public:
    ScanTrace(QString path, bool on) : path_(std::move(path)), on_(on) { }
    void line(const QString& text);
    bool failed() const { return failed_; }
    const QString& path() const { return path_; }

private:
    QString path_;
    bool on_;
    bool started_ = false;
    bool failed_ = false;
};

// The log's path in a data folder.
QString ScanTracePath(const QString& dataFolder);

// The private working folder of an agency's scan (created on demand): the
// user's runtime folder's "scan" folder.
QString ScanWorkFolder();
// True for the working files of a scan in that folder (scnffff.bmp, .jpg).
bool IsScanWorkingFile(const QString& path);

struct ScanOutcome {
    QString photo; // the file handed over (empty: nothing)
    QString failure; // why nothing was handed over (shown by the dialog)
    bool noFileName = false; // "Unable to get file name to store scanned image."
};

// Runs the scan with `source` (nothing: none, or the set-up was cancelled,
// `whyNone` saying which), filling in the request's folder as the steps
// say. `workFolder` stands where the request names no folder.
ScanOutcome RunScan(core::PictureRequest& request, PictureSource* source, const QString& workFolder, ScanTrace& trace,
                    const QString& whyNone = QString());

} // namespace clienttools
