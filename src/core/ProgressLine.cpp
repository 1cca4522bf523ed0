/*
 * Drives a caption and its progress bar as one pair, hidden from its making until a run begins.
 */
#include "core/ProgressLine.h"

#include "core/WindowParts.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <climits>

namespace core {

void ProgressLine::setVisible(bool shown) const
{
    caption->setVisible(shown);
    bar->setVisible(shown);
}

void ProgressLine::begin(qint64 total) const
{
    // A bar counts in int, so a total of 3,000,000,000 is cut to 2,147,483,647 and a negative one
    // to 0.
    bar->setRange(0, int(std::clamp<qint64>(total, 0, INT_MAX)));
    bar->setValue(0);
    setVisible(true);
}

// QProgressBar ignores a value outside its range, so an overshoot is clamped to show a full bar.
void ProgressLine::setDone(qint64 done) const { bar->setValue(int(std::clamp<qint64>(done, bar->minimum(), bar->maximum()))); }

ProgressLine MakeProgressLine(QWidget* parent, const QString& text, const QString& captionName, const QString& barName)
{
    ProgressLine line{Named(new QLabel(text, parent), captionName), Named(new QProgressBar(parent), barName)};
    line.setVisible(false);
    return line;
}

} // namespace core
