#pragma once
// A small printing model in inches, as a printer object offers it: a current
// position and font, texts printed at the position (ending the line or not),
// tab columns of the font's average character width, text measures, new
// pages, the end of the document and its cancelling. Texts go to a sink: a
// painter on a printer or PDF, or a list that tests read.
#include <QFont>
#include <QSizeF>
#include <QString>

#include <stdexcept>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace core {

// The printer driver failed: the document cannot begin or a page cannot be
// started. The system's run-time number of a printer error.
class PrinterError : public std::runtime_error {
public:
    static constexpr int kNumber = 482;
    PrinterError() : std::runtime_error("printer error") { }
    int number() const { return kNumber; }
};

class PrintSink {
public:
    virtual ~PrintSink() = default;
    // `text` with its top left at (x, y) inches on the current page.
    virtual void drawText(double x, double y, const QString& text, const QFont& font) = 0;
    // Throws PrinterError when the page cannot be started.
    virtual void newPage() = 0;
    // Sends the document; drops it.
    virtual void end() { }
    virtual void cancel() { }
};

// The texts of a printout, page by page (tests).
class RecordedPrintout : public PrintSink {
public:
    struct Text {
        int page;
        double x, y;
        QString text;
        bool bold;
        double points;
        QString family;
    };
    void drawText(double x, double y, const QString& text, const QFont& font) override;
    void newPage() override;
    void end() override { ended_ = true; }
    void cancel() override { cancelled_ = true; }
    const std::vector<Text>& texts() const { return texts_; }
    int pages() const { return page_ + 1; }
    bool ended() const { return ended_; }
    bool cancelled() const { return cancelled_; }
    // The next new page fails (a printer that gives out).
    void failNewPage() { failNewPage_ = true; }
    // The texts of one page, top to bottom and left to right, one entry per
    // line with its parts joined by "|".
    std::vector<QString> lines(int page) const;

private:
    int page_ = 0;
    bool ended_ = false;
    bool cancelled_ = false;
    bool failNewPage_ = false;
    std::vector<Text> texts_;
};

// Paints on a printer or a PDF writer; its printable area is the device's.
class PaintedPrintout : public PrintSink {
public:
    explicit PaintedPrintout(QPagedPaintDevice& device);
    ~PaintedPrintout() override;
    // False when the document could not begin.
    bool isActive() const;
    // The printable size in inches.
    QSizeF printableSize() const;
    void drawText(double x, double y, const QString& text, const QFont& font) override;
    void newPage() override;
    // Sends the document (end) or drops it (cancel).
    void end() override;
    void cancel() override;

private:
    QPagedPaintDevice& device_;
    QPainter* painter_;
};

class PrintingModel {
public:
    PrintingModel(PrintSink& sink, QSizeF printableInches);

    // Font: name, size in points, bold.
    void setFont(const QString& family, double points, bool bold);
    void setBold(bool bold);
    void setFontSize(double points);
    QString fontName() const { return family_; }
    double fontSize() const { return points_; }
    bool bold() const { return bold_; }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double x) { x_ = x; }
    double printableWidth() const { return size_.width(); }
    double printableHeight() const { return size_.height(); }

    // Prints at the current position; print() ends the line, printPart() not.
    void print(const QString& text);
    void printPart(const QString& text);
    // Ends the line: x to 0, y one line of the current font further.
    void endLine();
    // Moves to tab column n (1 is the left edge); past it, to column n of the next line.
    void tab(int column);

    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;

    // A fresh page at (0, 0). Throws PrinterError.
    void newPage();
    // The end of the document: sent, or dropped.
    void endDocument();
    void cancelDocument();

private:
    QFont font() const;

    PrintSink& sink_;
    QSizeF size_;
    QString family_ = QStringLiteral("Arial");
    double points_ = 10;
    bool bold_ = false;
    double x_ = 0, y_ = 0;
};

} // namespace core
