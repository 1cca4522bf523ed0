#pragma once
// Rich text as the notes columns keep it: a small RTF reader and writer for
// what a notes box holds (paragraphs, fonts and sizes, bold, italic,
// underline, colours). A value that is not RTF is plain text.
#include <QString>

class QTextDocument;
class QTextEdit;

namespace ui {

// True when the text is RTF ("{\rtf" at its start, blanks before it allowed).
bool IsRtf(const QString& text);

// Fills the document from a stored value: RTF as read, anything else as
// plain text.
void LoadRichText(QTextDocument& document, const QString& stored);
// The same into a notes box, laid out once at the width it is shown at: the
// vertical scroll bar a long note needs is there before the text goes in.
void LoadRichText(QTextEdit& box, const QString& stored);

// The document as RTF.
QString RichTextToRtf(const QTextDocument& document);

// The plain text of a stored value (RTF read, anything else as it stands),
// paragraphs separated by "\n".
QString RichTextToPlain(const QString& stored);

} // namespace ui
