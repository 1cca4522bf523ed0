#pragma once
// The page frame of the printed detail listings (an agency's, a case's):
// the six-line page header with the title lines, the page-room rule, word
// wrapping at 6.0 inches and memo texts printed paragraph by paragraph.
#include "core/PrintingModel.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>

namespace core {

class ListingPrintout {
public:
    // `titles` are the four title lines; `user` the "Run by" of every
    // header; `now` answers the "at" of the header being printed.
    ListingPrintout(PrintingModel& model, std::array<QString, 4> titles, QString user, std::function<QDateTime()> now);

    // Starts a page (a new one after the first) and prints its header; the
    // font in force before it is in force after it.
    void PrintReportPageHeader();
    // A new page when a line (or group) of height h no longer fits.
    void EnsurePageRoom(double h);
    // One paragraph in lines of whole words at most 6.0 inches wide; a word
    // wider than that is broken at the last character that fits.
    void PrintWrappedText(const QString& text);
    // The paragraphs of a memo text: each line break (CR LF, CR or LF) ends
    // one; a text ending in a line break ends with an empty paragraph.
    void PrintFieldParagraphs(const QString& text);
    // `text` from the character column `column` of the current line.
    void printAt(int column, const QString& text);
    // The bold head of a listing's work schedules: "Work Assignments", then
    // `first` and the columns' captions on one line.
    void PrintWorkAssignmentsHeading(const QString& first);

    // The pages started so far (the page counter).
    int pages() const { return pages_; }
    PrintingModel& model() { return m_; }

private:
    PrintingModel& m_;
    std::array<QString, 4> titles_;
    QString user_;
    std::function<QDateTime()> now_;
    int pages_ = 0;
};

} // namespace core
