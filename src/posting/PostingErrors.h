#pragma once
// Where the error entries of a posting run go, and their count: a critical
// message box each ("Log to Screen") or the posting log ("Log to File").
#include <QString>

#include <exception>

namespace posting {

class PostingLog;

enum class LogDestination { Screen = 1, File = 2 };

// A failure that ends the run without being tied to one item (the log cannot
// be written, a query that every item needs fails). The run shows `text`.
class RunStopped : public std::exception {
public:
    explicit RunStopped(QString text) : text_(std::move(text)) {}
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return "posting stopped"; }

private:
    QString text_;
};

class PostingErrors {
public:
    // `count` is the run's error count, kept by the caller across attempts;
    // `log` must be open when the destination is the file.
    PostingErrors(LogDestination destination, long& count, PostingLog* log)
        : destination_(destination), count_(count), log_(log) {}

    LogDestination destination() const { return destination_; }
    long count() const { return count_; }

    // Counts the entry, then shows it or writes it to the log. Throws
    // RunStopped when the log cannot be written.
    void report(const QString& entryText);
    // A line of the log that is no error (an item left for the next run):
    // written to the log file, not counted, no box (the run's count boxes
    // and closing message say how many). Throws RunStopped as report does.
    void note(const QString& entryText);

private:
    LogDestination destination_;
    long& count_;
    PostingLog* log_;
};

} // namespace posting
