#pragma once
// A photo as a phone takes it: 8000 x 6000 pixels (48 megapixels), a JPEG of
// under a megabyte whose picture takes 192 MB once read.
#include <QImage>
#include <QPainter>
#include <QString>

namespace testenv {

inline const QSize kLargePhoto(8000, 6000);

inline bool writeLargeJpeg(const QString& path)
{
    QImage photo(kLargePhoto, QImage::Format_RGB888);
    photo.fill(QColor(40, 90, 160));
    QPainter p(&photo);
    p.fillRect(QRect(QPoint(0, 0), kLargePhoto / 2), QColor(220, 180, 40)); // the top left quarter
    p.end();
    return photo.save(path, "JPG", 40);
}

} // namespace testenv
