#pragma once
// The client's photo file copied into the client's row (Photograph) before
// a work-schedule letter or summary prints it.
#include <QString>

namespace cases {

// Copies <data folder>/Photos/<client>.bmp into [Clients].Photograph, that
// column only, in one write. The client box is taken only as a whole
// number; anything else, a missing file or a missing client copies nothing.
// True when the photo was stored.
bool StoreClientPhotoInRecord(const QString& clientBox);

} // namespace cases
