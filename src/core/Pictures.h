#pragma once
// Showing picture files in windows, with the messages for files that cannot
// be shown, and where client photos are kept.
#include <QString>

class QImage;
class QLabel;
class QWidget;

namespace core {

// Shows the picture file in the image control (a label) and answers true.
// On failure the control keeps its picture, the answer is false, and the
// user is told: a file that is no picture ("Bad picture file ...") is offered
// for deletion; a missing or unreadable one gives "Could not load picture
// from file ...".
bool LoadPictureInto(const QString& path, QLabel* image);

// The same, reading the picture into `picture` (unchanged on failure).
bool LoadPictureFile(const QString& path, QImage& picture);

// The same for a window's own background picture.
bool LoadPictureIntoForm(const QString& path, QWidget* window);

// The photo file of a client: <data folder>/Photos/<client ID>.bmp.
QString ClientPhotoPath(int clientId);

} // namespace core
