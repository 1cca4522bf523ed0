#pragma once
// Showing picture files in windows, with the messages for files that cannot
// be shown, and where client photos are kept.
#include <QString>

class QImage;
class QLabel;
class QWidget;

namespace core {

// Shows the picture file in the image control (a label) and answers true;
// a picture larger than the control's screen is scaled to fit it while it
// is read. On failure the control keeps its picture, the answer is false,
// and the user is told: a file whose content is no picture at all ("Bad
// picture file ...") is offered for deletion; a missing or unreadable one,
// or a picture that cannot be read (damaged, or beyond the program's limit
// of 1 GiB once read), gives "Could not load picture from file ...".
bool LoadPictureInto(const QString& path, QLabel* image);

// The same, reading the whole picture into `picture` (unchanged on failure).
bool LoadPictureFile(const QString& path, QImage& picture);

// The same for a window's own background picture (scaled to its screen).
bool LoadPictureIntoForm(const QString& path, QWidget* window);

// The picture as `widget` can show it: scaled to fit the widget's screen
// when it is larger.
QImage PictureToShow(const QImage& picture, const QWidget* widget);

// The photo file of a client: <data folder>/Photos/<client ID>.bmp.
QString ClientPhotoPath(int clientId);

} // namespace core
