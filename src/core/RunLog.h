#pragma once
// The log of a batch run: a plain-text file in the data folder with a head,
// an entry for each error and a foot with their count. UTF-8, every line
// ending with CR LF.
#include <QFile>
#include <QString>
#include <QStringList>

class QDateTime;

namespace core {

class RunLog {
public:
    bool isOpen() const { return file_.isOpen(); }
    const QString& path() const { return path_; }
    // The description of the first failure to create or write, empty when none.
    const QString& failure() const { return failure_; }

    // An empty line, then the entry (which may hold a CR LF of its own);
    // false when it cannot be written.
    bool writeEntry(const QString& text);

protected:
    // Creates (or empties) the file, quietly (failure() says why) or with
    // CreateOutputFile's boxes when `tell`; false when it cannot. Then the
    // head: `title`, an empty line, "Started at " and the time, an empty
    // line, the rule, the lines of `more`; a head not written is a failure().
    bool open(const QString& path, bool tell, const QString& title, const QDateTime& started, const QStringList& more);
    // An empty line, the rule, "Completed at " and the time, "Total of n
    // error(s) reported.", the lines of `more`, the rule; then the file
    // closes. False when any of the file could not be written.
    bool close(const QDateTime& completed, long errors, const QStringList& more);
    void discard() { file_.close(); }

    static const QString Rule;

private:
    bool writeLines(const QStringList& lines);

    QFile file_;
    QString path_;
    QString failure_;
};

} // namespace core
