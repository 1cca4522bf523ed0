#pragma once
// A run's progress as a run window shows it: a caption with its bar.
#include <QString>
#include <QtGlobal>

class QLabel;
class QProgressBar;
class QWidget;

namespace core {

struct ProgressLine {
    QLabel* caption = nullptr;
    QProgressBar* bar = nullptr;

    // Shows or hides both.
    void setVisible(bool shown) const;
    // Shows both, the bar at 0 of `total` (within what a bar counts).
    void begin(qint64 total) const;
    // The bar at `done` (within its range).
    void setDone(qint64 done) const;
};

// The caption `text` named `captionName` and the bar named `barName` on
// `parent`, both hidden until a run shows them.
ProgressLine MakeProgressLine(QWidget* parent, const QString& text, const QString& captionName, const QString& barName);

} // namespace core
