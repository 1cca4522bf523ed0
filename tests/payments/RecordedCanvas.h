#pragma once
// A receipt canvas that records what is drawn, with plain measures: every
// character 100 twips wide, every line 240 twips high, a printable area of
// 11,520 by 15,120 twips (the line height and the page height can be set).
// It can fail at a chosen text (a printer error).
#include "payments/ReceiptCanvas.h"

#include <optional>
#include <vector>

namespace paytest {

class RecordedCanvas : public payments::ReceiptCanvas {
public:
    struct Text {
        double x, y;
        QString text;
        QString font;
        double points;
        bool bold;
    };
    struct Line {
        double x1, y1, x2, y2;
        int width;
    };
    static constexpr double kW = 11520, kP = 15120, kCharWidth = 100, kLineHeight = 240;

    double ScaleWidth() const override { return kW; }
    double ScaleHeight() const override { return pageHeight; }
    void Line(double x1, double y1, double x2, double y2) override { lines.push_back({x1, y1, x2, y2, DrawWidth()}); }
    void setFont(const QString& name, double points, bool bold) override
    {
        font_ = name;
        points_ = points;
        bold_ = bold;
    }
    void setBold(bool bold) override { bold_ = bold; }
    double TextWidth(const QString& text) override { return kCharWidth * double(text.size()); }
    double TextHeight(const QString&) override { return lineHeight; }

    // The text that starts with `prefix` (the first such); null when none.
    const Text* find(const QString& prefix) const
    {
        for (const Text& t : texts)
            if (t.text.startsWith(prefix))
                return &t;
        return nullptr;
    }

    std::vector<Text> texts;
    std::vector<struct Line> lines;
    std::optional<int> failAtText; // the index of the text whose drawing fails
    double lineHeight = kLineHeight;
    double pageHeight = kP;

protected:
    void drawText(double x, double y, const QString& text) override
    {
        if (failAtText && int(texts.size()) == *failAtText)
            throw payments::PrinterError{482, QStringLiteral("driver failed")};
        texts.push_back({x, y, text, font_, points_, bold_});
    }

private:
    QString font_;
    double points_ = 0;
    bool bold_ = false;
};

} // namespace paytest
