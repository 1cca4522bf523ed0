#pragma once
// The posting log: a plain-text file in the data folder that holds the
// options of a run, its error entries and a footer with their count. UTF-8,
// every line ending with CR LF.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

namespace posting {

// "Post Log " + the general date text of `started` with "/" and ":" turned
// into "_" + ".log", in `dataFolder` (which ends with "/").
QString PostingLogPath(const QString& dataFolder, const QDateTime& started);

// What the header records.
struct PostingLogHeader {
    QDateTime started;
    QString startYearText;
    QString endYearText;
    bool clear = false;
    bool payments = false;
    bool restitution = false;
    bool schedules = false;
    bool checkDates = false;
};

class PostingLog {
public:
    bool isOpen() const { return file_.isOpen(); }
    const QString& path() const { return path_; }
    // The description of the last failure to create or write the file.
    const QString& failure() const { return failure_; }

    // Creates (or empties) the file and writes the header; false when the
    // file cannot be created or written (see failure()).
    bool open(const QString& path, const PostingLogHeader& header);
    // An empty line, then the entry text; false when it cannot be written.
    bool writeEntry(const QString& text);
    // The footer, then the file is closed; false when it cannot be written.
    // `held`: rows left for the next run because windows elsewhere held them.
    bool close(const QDateTime& completed, long errorCount, long held = 0);

private:
    bool writeLines(const QStringList& lines);

    QFile file_;
    QString path_;
    QString failure_;
};

} // namespace posting
