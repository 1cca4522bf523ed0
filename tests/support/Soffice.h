#pragma once
// Converts documents with a headless LibreOffice that stays running
// (tests/support/office-convert.py): the one ./test starts at the first
// conversion of its run (CORVANE_TEST_OFFICE names its folder), or else one
// of this test program's own, ended with it. A conversion that meets an
// office that died (LibreOffice sometimes aborts on a loaded machine) is
// tried once more with a new one, so that a reader's crash does not read as
// the document's fault.
#include <QString>
#include <QStringList>

namespace testenv {

// "csv": the first sheet of each workbook (or text file), comma, double
// quote, UTF-8, each cell as shown once every formula was computed again;
// "pdf": each text document as printed; "odt", "docx": each text document
// saved in that format. Each result is
// outdir/<name without extension>.<format>. True when every file was
// converted; `output` gets what the conversion printed either way.
bool ConvertWithOffice(const QStringList& files, const QString& format, const QString& outdir, QString* output);

} // namespace testenv
