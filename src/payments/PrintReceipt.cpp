/*
 * Lays out and draws a fee receipt on a canvas, measured in twips. PrintReceipt works out the
 * frame and margins from the page size and line width, then calls drawReceipt for the upper half
 * and, if wanted, the lower. drawReceipt draws the border, then the left and the right column,
 * each row placed relative to the top or to the row printed last. The two public text functions
 * format dates and amounts without changing the canvas.
 */
#include "payments/PrintReceipt.h"

#include "payments/ReceiptCanvas.h"
#include "platform/db/Currency.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace payments {

namespace {

QString text(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// The positions of one call, in twips.
struct Frame {
    double W, P, m, h, xL, xI, xR;
};

void drawReceipt(ReceiptCanvas& c, const Frame& f, const ReceiptFigures& r, int k)
{
    // With a page height of 15840 and a line width of 1, m is 8 and h is 7184. The first frame
    // runs from 728 to 7912 and the second from 8632 to 15816, which is still on the page.
    const double T = k == 1 ? 720 + f.m : 720 + f.m + f.h + 720;
    const int lw = c.DrawWidth();
    c.setDrawWidth(6 * lw);
    c.Line(f.m, T, f.W - f.m, T);
    c.Line(f.m, T, f.m, T + f.h);
    c.Line(f.W - f.m, T, f.W - f.m, T + f.h);
    c.Line(f.m, T + f.h, f.W - f.m, T + f.h);
    c.setDrawWidth(lw);

    c.setFont(QStringLiteral("Arial"), 12, false);
    const QString licensee = text(r.licensee);
    const double LH = c.TextHeight(licensee);
    const double Y0 = T + f.m + 288;
    // The rows stand a line pitch apart, at most the font's line height and
    // less where the font is so tall that the last row (22 pitches below the
    // first) would leave the frame: the bottom margin matches the top one.
    const double room = f.h - 2 * (f.m + 288);
    // With those figures room is 6592. A line height of 276 is used as it is, while 400 is cut to
    // (6592 - 400) / 22, about 281.
    const double pitch = std::max(0.0, std::min(LH, (room - LH) / 22));
    double lastY = Y0;
    // Print moves CurrentY on by a line, so the top of the row is kept in lastY instead. Both
    // columns share it, which makes the order of the calls below part of the layout.
    const auto row = [&c, &lastY](double x, double y, const QString& t) {
        c.CurrentX = x;
        c.CurrentY = y;
        c.Print(t);
        lastY = y;
    };
    // two pitches below the row printed last
    const auto next = [&lastY, pitch] { return lastY + 2 * pitch; };
    // A Null or empty value takes no space: without address2, address3 moves up from 6 pitches
    // below the first row to 4.
    const auto left = [&](double x, const db::Value& v) {
        if (!v.isNullOrEmpty())
            row(x, next(), v.toString());
    };
    const auto right = [&](double y, const QString& t) { row(f.xR - c.TextWidth(t), y, t); };

    // the left column
    row(f.xL, Y0, licensee);
    left(f.xL, r.address1);
    left(f.xL, r.address2);
    left(f.xL, r.address3);
    row(f.xL, Y0 + 10 * pitch, QStringLiteral("Fee Paid on Behalf of:"));
    row(f.xI, next(), text(r.firstName) + u' ' + text(r.lastName));
    left(f.xI, r.clientAddress1);
    left(f.xI, r.clientAddress2);
    QString cityLine;
    if (!r.city.isNullOrEmpty())
        cityLine += r.city.toString() + u' ';
    if (!r.state.isNullOrEmpty())
        cityLine += r.state.toString() + u' ';
    if (!r.postalCode.isNullOrEmpty())
        cityLine += r.postalCode.toString();
    if (!cityLine.isEmpty())
        row(f.xI, next(), cityLine);
    // With an office name the docket number goes to 22 pitches, the lowest row that the pitch
    // allows for; without one it takes the office's place at 20.
    double docketY = Y0 + 20 * pitch;
    if (!r.referredBy.isNull() && r.referredBy.toLong() > 0 && !r.officeName.isNullOrEmpty()) {
        row(f.xL, docketY, r.officeName.toString());
        docketY = next();
    }
    c.CurrentX = f.xL;
    c.CurrentY = docketY;
    if (!r.docketNumber.isNullOrEmpty())
        row(f.xL, docketY, QStringLiteral("Docket Number: ") + r.docketNumber.toString());

    // the right column
    right(Y0, QStringLiteral("Receipt Number: ")
                  + (r.receiptNumber.isNull() ? QString() : QString::number(r.receiptNumber.toLong())));
    right(next(), QStringLiteral("Receipt Date: ") + ReceiptDateText(r.paymentDate));
    right(Y0 + 10 * pitch,
          QStringLiteral("Amount Applied (") + r.method + QStringLiteral("): ") + ReceiptAmountText(r.paymentAmount));
    if (!r.memo.isNullOrEmpty())
        right(next(), QStringLiteral("Memo: ") + r.memo.toString());
    right(Y0 + 20 * pitch, QStringLiteral("Total Fee: ") + ReceiptAmountText(r.totalFee));
    // If either total is Null the balance is Null too, and its label prints without an amount.
    const db::Value balance =
        r.totalFee.isNull() || r.totalPaid.isNull() ? db::Value() : db::Value(r.totalFee.toCurrency() - r.totalPaid.toCurrency());
    right(next(), QStringLiteral("Balance Remaining: ") + ReceiptAmountText(balance));
}

} // namespace

QString ReceiptDateText(const db::Value& date)
{
    return date.isNull() ? QString() : QLocale().toString(date.toDate(), QStringLiteral("dd-MMM-yy"));
}

QString ReceiptAmountText(const db::Value& amount)
{
    if (amount.isNull())
        return QString();
    const db::Currency c = amount.toCurrency();
    // to the cent, half away from zero, without passing through a double
    const std::int64_t cents = (c.units() + (c.units() < 0 ? -50 : 50)) / 100;
    const std::int64_t whole = (cents < 0 ? -cents : cents) / 100;
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator); // always grouped
    QString out = locale.toString(qlonglong(whole)) + locale.decimalPoint()
                  + QStringLiteral("%1").arg(qlonglong((cents < 0 ? -cents : cents) % 100), 2, 10, QLatin1Char('0'));
    // The sign is taken after rounding, so -49 units print as 0.00 without a minus.
    if (cents < 0)
        out.prepend(locale.negativeSign());
    return out;
}

void PrintReceipt(ReceiptCanvas& canvas, const ReceiptFigures& figures)
{
    const int lw = canvas.DrawWidth();
    const double m = 8 * lw;
    Frame f{canvas.ScaleWidth(), canvas.ScaleHeight(), m, 0, 2 * m + 288, 0, 0};
    f.h = f.P / 2 - 2 * m - 720;
    f.xI = 1.5 * f.xL;
    f.xR = f.W - 2 * m - 288;
    drawReceipt(canvas, f, figures, 1);
    const db::Value& copies = figures.receiptCopies;
    // Any other number, 0 included, leads to the second drawing.
    if (copies.isNull() || copies.toLong() == 1)
        return;
    drawReceipt(canvas, f, figures, 2);
}

} // namespace payments
