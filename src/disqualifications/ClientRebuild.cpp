#include "disqualifications/ClientRebuild.h"

namespace disqualifications {

void RebuildClientDisqualifications(int, QWidget*, bool, bool, bool) {}

} // namespace disqualifications
