#pragma once
// The work of one process of the soak (and of the tests' small stress and
// kill scenarios): edits of a few [Client Types] rows through the data layer
// or through a detail window's edit session, each appending its own token to
// the row's Notes and ending with OK or Cancel. The session (main connection
// string, user, workstation) is set, and message boxes are answered as
// Escape would answer them.
#include <QString>

namespace soak {

struct StressRun {
    bool window = false;      // through DetailWindowSession (else the layer)
    int worker = 0;
    int firstId = 1, lastId = 10;
    int edits = 100;
    int seconds = 0; // the edits stop after this long too (0: only at `edits`)
    unsigned seed = 1;
    QString outcomes;         // one line per edit: "ok|cancel|refused <number>|<problem> <token>"
    QString lockFolder;       // a file per record while a window holds its lock
};

// Runs the edits; false when a problem line was written. `reached` gets the
// number of edits made (fewer than run.edits when the time ran out first).
bool runStress(const StressRun& run, int* reached = nullptr);

// Edits one row in an edit session and leaves it open (a window's, with its
// record lock, or the layer's): the process is killed next.
void openEditAndWrite(bool window, int id, const QString& value);

// Writes Notes of rows first..last in a layer edit session, says "rolling"
// and rolls it back.
void writeAndRollBack(int firstId, int lastId, const QString& value);

} // namespace soak
