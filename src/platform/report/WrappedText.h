#pragma once
// Wrapping a growing text as the painter's word wrap does, from its words
// measured one at a time: a word's advance is shaped once for a style and
// thread and kept, so a row's text is not shaped again as a whole.
#include "platform/report/Definition.h"

#include <QString>

#include <optional>
#include <vector>

namespace report {

// The number of lines text takes wrapped at word boundaries to width
// (points), the lines filled as the painter fills them; nullopt when the
// text is not plainly simple (a character outside the style's own face or
// outside Latin letters, digits and plain punctuation, a tab, a break
// inside a word, a line within a hair of the width or of the most a glyph
// reaches past its advance): the painter must then decide.
std::optional<int> wrappedLineCount(const QString& text, const TextStyle& style, double width);

// A line of a wrapped text: its characters (the spaces ending it with them)
// and its top (points below the text's).
struct WrappedLine {
    qsizetype start = 0, length = 0;
    double y = 0;
};

// The lines of text wrapped at word boundaries to width (points) by a text
// layout (newlines do not break) on a device of dpi dots to the inch, each
// line the layout's height below the one before it and the font's leading;
// nullopt as for wrappedLineCount, for an empty text and for newlines.
std::optional<std::vector<WrappedLine>> wrappedLines(const QString& text, const TextStyle& style, double width, double dpi);

// The height (points) of lines lines in style, as the painter sets them.
double linesHeight(int lines, const TextStyle& style);

// The height (points) text takes wrapped to width (points), measured by the
// painter itself: the whole text shaped and laid out.
double paintersWrappedHeight(const QString& text, const TextStyle& style, double width);

} // namespace report
