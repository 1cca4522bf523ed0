#pragma once
// Text made fit for the XML parts of a document or a workbook. XML 1.0 holds
// no C0 control character but TAB, LF and CR, and neither U+FFFE nor U+FFFF;
// a stored value may hold them (a word processor's line break copied out of
// it is a vertical tab), and one such character makes the whole file
// unreadable.
#include <QString>
#include <QStringList>

namespace office {

// The text with a vertical tab or form feed written as LF, and the other
// characters XML cannot hold left out.
QString XmlSafeText(const QString& text);

// The lines of a value for a document, made fit as above and split at every
// line break (CR LF, LF, CR, vertical tab, form feed).
QStringList XmlTextLines(const QString& text);

} // namespace office
