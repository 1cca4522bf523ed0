/*
 * Lays out text in inches and passes it to a sink that paints or records it. The model keeps the
 * position and font, measures with fonts sized for one fixed resolution, and moves on after each
 * text; the painting sink scales that resolution to its device. Page failures come back as
 * PrinterError.
 */
#include "core/PrintingModel.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// Measures are taken at this resolution, whatever the device, so that a
// printout lays out the same on every printer and in tests.
constexpr double kModelDpi = 1200.0;

// The size is set in pixels of the model resolution: 10 points give 10 * 1200 / 72 = 166.67,
// rounded to 167. At least 1 pixel is kept, as Qt takes no pixel size of 0.
QFont modelFont(const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPixelSize(std::max(1, int(std::lround(points * kModelDpi / 72.0))));
    f.setBold(bold);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace

void RecordedPrintout::drawText(double x, double y, const QString& text, const QFont& font)
{
    // Points are worked back from the rounded pixel size, so 10 points are recorded as 10.02;
    // compare them with a tolerance.
    texts_.push_back({page_, x, y, text, font.bold(), font.pixelSize() * 72.0 / kModelDpi, font.family()});
}

void RecordedPrintout::newPage()
{
    if (failNewPage_)
        throw PrinterError();
    ++page_;
}

std::vector<QString> RecordedPrintout::lines(int page) const
{
    std::vector<Text> on;
    for (const Text& t : texts_)
        if (t.page == page)
            on.push_back(t);
    // Heights within a millionth of an inch count as one line, so rounding in added line heights
    // does not split it. Texts at the same spot keep the order they were printed in.
    std::stable_sort(on.begin(), on.end(),
                     [](const Text& a, const Text& b) { return a.y < b.y - 1e-6 || (std::abs(a.y - b.y) <= 1e-6 && a.x < b.x); });
    std::vector<QString> out;
    double lastY = -1;
    for (const Text& t : on) {
        if (out.empty() || std::abs(t.y - lastY) > 1e-6)
            out.push_back(t.text);
        else
            out.back() += u'|' + t.text;
        lastY = t.y;
    }
    return out;
}

PaintedPrintout::PaintedPrintout(QPagedPaintDevice& device) : device_(device), painter_(new QPainter)
{
    // A device of 600 dpi gets a factor of 0.5, so drawing can go on in model units. If the
    // painter cannot begin, it stays inactive and isActive() tells the caller.
    if (painter_->begin(&device_))
        painter_->scale(device_.logicalDpiX() / kModelDpi, device_.logicalDpiY() / kModelDpi);
}

PaintedPrintout::~PaintedPrintout()
{
    // The painter must end while the device still exists, so the device has to outlive this
    // object.
    if (painter_->isActive())
        painter_->end();
    delete painter_;
}

bool PaintedPrintout::isActive() const { return painter_->isActive(); }

QSizeF PaintedPrintout::printableSize() const
{
    return {double(device_.width()) / device_.logicalDpiX(), double(device_.height()) / device_.logicalDpiY()};
}

void PaintedPrintout::drawText(double x, double y, const QString& text, const QFont& font)
{
    painter_->setFont(font);
    const QFontMetricsF m(font);
    // Qt draws at the baseline, while the sink's y is the top of the text; the ascent makes up the
    // difference.
    painter_->drawText(QPointF(x * kModelDpi, y * kModelDpi + m.ascent()), text);
}

void PaintedPrintout::newPage()
{
    if (!painter_->isActive() || !device_.newPage())
        throw PrinterError();
}

void PaintedPrintout::end()
{
    if (painter_->isActive())
        painter_->end();
}

void PaintedPrintout::cancel()
{
    // The abort comes before the painter ends, because ending it would finish the print job. A
    // device that is no QPrinter is merely ended.
    if (auto* printer = dynamic_cast<QPrinter*>(&device_))
        printer->abort();
    if (painter_->isActive())
        painter_->end();
}

PrintingModel::PrintingModel(PrintSink& sink, QSizeF printableInches) : sink_(sink), size_(printableInches) { }

QFont PrintingModel::font() const { return modelFont(family_, points_, bold_); }

void PrintingModel::setFont(const QString& family, double points, bool bold)
{
    family_ = family;
    points_ = points;
    bold_ = bold;
}

void PrintingModel::setBold(bool bold) { bold_ = bold; }

void PrintingModel::setFontSize(double points) { points_ = points; }

void PrintingModel::printPart(const QString& text)
{
    if (!text.isEmpty())
        sink_.drawText(x_, y_, text, font());
    // Empty text draws nothing and adds no width, so print("") just ends the line.
    x_ += textWidth(text);
}

void PrintingModel::print(const QString& text)
{
    printPart(text);
    endLine();
}

void PrintingModel::endLine()
{
    x_ = 0;
    // Uses the font set at this moment: after parts of different sizes, the last one decides the
    // line's height.
    y_ += textHeight(QStringLiteral("Xg"));
}

void PrintingModel::tab(int column)
{
    // With an average width of 90 model pixels, column 11 lies at 10 * 90 / 1200 = 0.75 inch. From
    // x = 0.8 the text moves to 0.75 on the next line.
    const double at = (column - 1) * QFontMetricsF(font()).averageCharWidth() / kModelDpi;
    // The small margin keeps a position already at the column from starting a new line through
    // rounding.
    if (x_ > at + 1e-9)
        endLine();
    x_ = at;
}

double PrintingModel::textWidth(const QString& text) const { return QFontMetricsF(font()).horizontalAdvance(text) / kModelDpi; }

double PrintingModel::textHeight(const QString& text) const
{
    Q_UNUSED(text); // one line of the font, whatever its letters
    return QFontMetricsF(font()).height() / kModelDpi;
}

void PrintingModel::newPage()
{
    // The sink goes first: if it throws, the position stays as it was.
    sink_.newPage();
    x_ = 0;
    y_ = 0;
}

void PrintingModel::endDocument() { sink_.end(); }

void PrintingModel::cancelDocument() { sink_.cancel(); }

} // namespace core
