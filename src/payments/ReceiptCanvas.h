#pragma once
// What a receipt is drawn on: a printer page measured in twips (1/1440
// inch) from the top-left corner of the printable area, with a line width
// in device pixels, a font, text measures and a current position that
// printing a text moves to the start of the next line. A painter on a
// printer or a PDF writer draws it; tests record it. A failure of the
// device is a PrinterError with the printer's error number (482 for the
// driver).
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace payments {

struct PrinterError {
    int number = 482;
    QString description;
    bool noPrinter = false; // the workstation has no printer set up at all
};

class ReceiptCanvas {
public:
    virtual ~ReceiptCanvas() = default;

    // The printable area in twips.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // The line width in whole device pixels.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    // A black line at the current width.
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // The font by name, size in points and weight.
    virtual void setFont(const QString& name, double points, bool bold) = 0;
    virtual void setBold(bool bold) = 0;
    virtual double TextWidth(const QString& text) = 0;
    virtual double TextHeight(const QString& text) = 0;

    double CurrentX = 0;
    double CurrentY = 0;
    // Prints the text with its top-left corner at the current position and
    // moves the position to the start of the next line.
    void Print(const QString& text);

protected:
    virtual void drawText(double x, double y, const QString& text) = 0;

private:
    int drawWidth_ = 1;
};

// Draws on a printer or a PDF writer: the painter begins on the device at
// construction (active() false when the device refused).
class PaintedCanvas : public ReceiptCanvas {
public:
    explicit PaintedCanvas(QPagedPaintDevice& device);
    ~PaintedCanvas() override;
    bool active() const;
    // Ends the painting (the page goes out); false when the device failed.
    bool end();

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void Line(double x1, double y1, double x2, double y2) override;
    void setFont(const QString& name, double points, bool bold) override;
    void setBold(bool bold) override;
    double TextWidth(const QString& text) override;
    double TextHeight(const QString& text) override;

protected:
    void drawText(double x, double y, const QString& text) override;

private:
    double toDevice(double twips, bool vertical) const;
    double fromDevice(double device, bool vertical) const;

    QPagedPaintDevice& device_;
    QPainter* painter_;
};

} // namespace payments
