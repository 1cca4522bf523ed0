#pragma once
// The widths that fit a column to its cells: each shown text measured in its
// cell's font, unkerned and unhinted, in pixels at 96 dots per inch, and the
// column width in characters of the default font that holds the widest.
//
// A measurer makes each font once. Texts of digits, blanks and ASCII
// punctuation (numbers, dates, money) are summed from the font's advances of
// those characters, looked up once; a font whose shaping would give such a
// text another width than that sum (a ligature, say) has them measured whole.
// Other texts are measured whole, each distinct text once while it is kept.
#include "platform/office/Sheet.h"

#include <QString>

#include <memory>
#include <vector>

namespace office {

class TextWidths {
public:
    TextWidths();
    ~TextWidths();
    TextWidths(const TextWidths&) = delete;
    TextWidths& operator=(const TextWidths&) = delete;

    // The width of `text` in the style's font and size, in pixels.
    double pixels(const QString& text, const CellStyle& style);

private:
    struct Font;
    Font& font(const CellStyle& style);
    std::vector<std::unique_ptr<Font>> fonts_;
};

// The column width, in characters of the default font, that fits a text of
// `pixels` with a little room beside it.
double FittedColumnWidth(double pixels);

} // namespace office
