/*
 * Prints listing text line by line through a PrintingModel and breaks pages as it goes. Memo text
 * is split into paragraphs, each paragraph into lines, and after each line the room for another of
 * the same height is checked. That check can print a page header in the middle of a paragraph, so
 * the header puts back the font it found. The model's current position and font are the shared
 * state.
 */
#include "core/ListingPrintout.h"

#include "core/GeneralDate.h"

namespace core {

namespace {

constexpr double kLineWidth = 6.0;
// A longer text goes through the wrapping loop whatever its width.
constexpr qsizetype kOneLineCharacters = 1000;

} // namespace

ListingPrintout::ListingPrintout(PrintingModel& model, std::array<QString, 4> titles, QString user,
                                 std::function<QDateTime()> now)
    : m_(model), titles_(std::move(titles)), user_(std::move(user)), now_(std::move(now))
{
}

void ListingPrintout::PrintReportPageHeader()
{
    const QString family = m_.fontName();
    const double points = m_.fontSize();
    const bool bold = m_.bold();
    // The first header goes on the page the model already stands on; only later ones ask for a new
    // page.
    if (pages_ > 0)
        m_.newPage();
    ++pages_;
    m_.print(QString());
    m_.setFont(QStringLiteral("Arial"), 10, true);
    // Sets only the position, from the width measured at that moment, so bold is switched on
    // before each title is centred. A title 1.5 wide on a width of 7.5 starts at 3.75 - 0.75 =
    // 3.0.
    auto centred = [this](const QString& title) { m_.setX(m_.printableWidth() / 2 - m_.textWidth(title) / 2); };
    m_.setBold(false);
    m_.printPart(QStringLiteral("Run by ") + user_);
    m_.setBold(true);
    centred(titles_[0]);
    m_.printPart(titles_[0]);
    m_.setBold(false);
    const QString page = QStringLiteral("Page ") + QString::number(pages_);
    m_.setX(m_.printableWidth() - m_.textWidth(page));
    m_.print(page);
    m_.printPart(QStringLiteral("at ") + GeneralDateText(now_()));
    m_.setBold(true);
    centred(titles_[1]);
    m_.print(titles_[1]);
    for (int i : {2, 3}) {
        centred(titles_[i]);
        m_.print(titles_[i]);
    }
    m_.print(QString());
    m_.setFont(family, points, bold);
}

// An exact fit also starts a page: height 10, y 9.75 and h 0.25 add up to 10, and the header is
// printed.
void ListingPrintout::EnsurePageRoom(double h)
{
    // the sum in single precision, as the printer object takes it
    if (float(m_.printableHeight()) <= float(m_.y()) + float(h))
        PrintReportPageHeader();
}

void ListingPrintout::PrintWrappedText(const QString& text)
{
    const double h = m_.textHeight(text);
    if (text.size() <= kOneLineCharacters && m_.textWidth(text) <= kLineWidth) {
        m_.print(text);
        EnsurePageRoom(h);
        return;
    }
    QString rest = text;
    while (!rest.isEmpty()) {
        if (m_.textWidth(rest) <= kLineWidth) {
            m_.print(rest);
            EnsurePageRoom(h);
            return;
        }
        // the longest run of whole words that fits
        qsizetype best = -1;
        // Stops at the first prefix that is too wide. If "ab cd" fits but "ab cd ef" does not,
        // best is 5: the line is "ab cd", the space is dropped and "ef" remains.
        for (qsizetype space = rest.indexOf(u' '); space >= 0; space = rest.indexOf(u' ', space + 1)) {
            if (m_.textWidth(rest.left(space)) > kLineWidth)
                break;
            best = space;
        }
        QString line;
        // A space at index 0 does not count as a break, since it would print an empty line.
        if (best > 0) {
            line = rest.left(best);
            rest = rest.mid(best + 1);
        } else {
            // a word wider than the line: as many of its characters as fit
            qsizetype n = 1;
            while (n < rest.size() && m_.textWidth(rest.left(n + 1)) <= kLineWidth)
                ++n;
            // n is at least 1, so the text shrinks and the loop ends even if one character is
            // wider than the line.
            line = rest.left(n);
            rest = rest.mid(n);
        }
        m_.print(line);
        EnsurePageRoom(h);
    }
}

void ListingPrintout::PrintFieldParagraphs(const QString& text)
{
    QString rest = text;
    for (;;) {
        const qsizetype cr = rest.indexOf(u'\r');
        const qsizetype lf = rest.indexOf(u'\n');
        const qsizetype at = cr < 0 ? lf : (lf < 0 ? cr : std::min(cr, lf));
        if (at < 0) {
            PrintWrappedText(rest);
            return;
        }
        PrintWrappedText(rest.left(at));
        // CR LF is skipped as one break, while LF CR counts as two with an empty paragraph
        // between.
        const bool pair = rest.at(at) == u'\r' && at + 1 < rest.size() && rest.at(at + 1) == u'\n';
        rest = rest.mid(at + (pair ? 2 : 1));
    }
}

void ListingPrintout::printAt(int column, const QString& text)
{
    m_.tab(column);
    m_.printPart(text);
}

// Makes no room check of its own, so the caller needs room for both lines beforehand. Bold is off
// afterwards, whatever it was before.
void ListingPrintout::PrintWorkAssignmentsHeading(const QString& first)
{
    m_.setBold(true);
    m_.print(QStringLiteral("Work Assignments"));
    m_.printPart(first);
    const std::pair<int, const char*> headings[] = {{43, "Starting"},
                                                    {55, "Ending"},
                                                    {66, "Hours"},
                                                    {74, "Comp?"},
                                                    {85, "Supervisor"}};
    for (const auto& [column, text] : headings)
        printAt(column, QString::fromLatin1(text));
    m_.endLine();
    m_.setBold(false);
}

} // namespace core
