#pragma once
// The Case Detail Report's page frame: the listings' one (six-line header,
// page room, wrapping at 6.0 inches) with the report's title lines and the
// time each page starts, and its long texts printed line by line.
#include "core/ListingPrintout.h"

#include <QString>

#include <array>

namespace statistics {

class CaseDetailPrintout : public core::ListingPrintout {
public:
    // `titles` are the window's four title lines, `user` the "Run by" of
    // every header (whose "at" is the moment the page starts).
    CaseDetailPrintout(core::PrintingModel& model, std::array<QString, 4> titles, QString user);

    // A memo column's text line by line (a line break ends a line; a text
    // that ends in a lone carriage return ends there).
    void PrintLongText(const QString& text);
    // Rich-text notes as their plain text, line by line; a text that is no
    // rich text prints as it stands.
    void RtfToPlainText(const QString& stored);

    // A line in bold.
    void printBoldLine(const QString& text);
};

} // namespace statistics
