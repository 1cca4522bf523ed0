#pragma once
// Runs a headless LibreOffice (soffice) to its end. LibreOffice sometimes
// aborts on a loaded machine ("Fatal exception: Signal 6" at its start); such
// a run is tried once more, so that a reader's crash does not read as the
// document's fault.
#include <QString>
#include <QStringList>

namespace testenv {

// True when soffice ended with 0 within five minutes; `output` gets what it
// printed (both channels) either way.
bool RunSoffice(const QString& soffice, const QStringList& args, QString* output);

} // namespace testenv
