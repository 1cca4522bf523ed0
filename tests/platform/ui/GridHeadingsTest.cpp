#include "platform/base/AppContext.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QStringList kCaptions = {
    QStringLiteral("ID"),
    QStringLiteral("Date Created"),
    QStringLiteral("Receipt #"),
    QString::fromUtf8("Café ✓ ĳ"),
    QStringLiteral("&Amount"),
    QStringLiteral("A heading much longer than its column"),
};

// A grid of the captions, every other column without a width of its own (it
// takes its heading's), and a plain table view whose header measures the
// same headings itself.
struct Pair {
    explicit Pair(QWidget* parent, const QString& headerName = QString())
        : grid(parent), plain(parent), headings(0, int(kCaptions.size()))
    {
        grid.horizontalHeader()->setObjectName(headerName);
        plain.horizontalHeader()->setObjectName(headerName);
        QList<ui::GridColumn> columns;
        for (qsizetype i = 0; i < kCaptions.size(); ++i)
            columns.append(ui::GridColumn(QStringLiteral("F%1").arg(i), kCaptions[i], i % 2 ? -1 : 40));
        grid.setColumns(columns);
        headings.setHorizontalHeaderLabels(kCaptions);
        plain.setModel(&headings);
        plain.horizontalHeader()->setMinimumSectionSize(1); // as the grid's, which bounds a section's hint
    }
    void setFont(const std::function<void(QFont&)>& change)
    {
        for (QHeaderView* h : {grid.horizontalHeader(), plain.horizontalHeader()}) {
            QFont f = h->font();
            change(f);
            h->setFont(f);
        }
    }
    void expectSame() const
    {
        const QHeaderView& mine = *grid.horizontalHeader();
        const QHeaderView& theirs = *plain.horizontalHeader();
        EXPECT_EQ(mine.sizeHint(), theirs.sizeHint());
        for (int i = 0; i < int(kCaptions.size()); ++i) {
            SCOPED_TRACE(kCaptions[i].toStdString());
            EXPECT_EQ(mine.sectionSizeHint(i), theirs.sectionSizeHint(i));
            if (i % 2) {
                EXPECT_EQ(grid.columnWidth(i), std::max(theirs.defaultSectionSize(), theirs.sectionSizeHint(i)));
            }
        }
    }
    ui::DataGrid grid;
    QTableView plain;
    QStandardItemModel headings;
};

// A grid's headings ask for what a header measuring them asks, whether the
// size was measured or kept from a grid before (made again, in another font,
// with the focus cue, under a style sheet), and the grid shows the same.
TEST(GridHeadings, AskWhatTheHeaderMeasures)
{
    platform::AppContext::instance().reset();
    const std::function<void(QFont&)> fonts[] = {
        [](QFont&) {},
        [](QFont& f) { f.setPointSize(15); },
        [](QFont& f) { f.setFamily(QStringLiteral("Serif")); },
        [](QFont& f) { f.setItalic(true); },
        [](QFont& f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 2); },
    };
    QImage first;
    for (int round = 0; round < 2; ++round) {
        for (size_t font = 0; font < std::size(fonts); ++font) {
            SCOPED_TRACE("round " + std::to_string(round) + " font " + std::to_string(font));
            QWidget window;
            window.resize(900, 300);
            Pair pair(&window);
            pair.grid.setGeometry(0, 0, 900, 140);
            pair.plain.setGeometry(0, 150, 900, 140);
            pair.setFont(fonts[font]);
            window.show();
            pair.expectSame();
            if (font == 0) {
                const QImage drawn = pair.grid.grab().toImage();
                if (round == 0)
                    first = drawn;
                else
                    EXPECT_EQ(drawn, first); // the kept sizes draw what the measured ones drew
            }
            pair.grid.setHeadingsBold(true); // the focus cue
            pair.plain.horizontalHeader()->setFont(pair.grid.horizontalHeader()->font());
            pair.expectSame();
        }
    }
    // a style sheet's rules are each header's own: a padding given to one
    // grid's header by its name is not kept for another under the same sheet
    qApp->setStyleSheet(QStringLiteral("QHeaderView#wide::section { padding: 11px; }"));
    for (const bool wideFirst : {true, false}) {
        SCOPED_TRACE(wideFirst ? "wide first" : "plain first");
        QWidget window;
        Pair a(&window, wideFirst ? QStringLiteral("wide") : QString());
        Pair b(&window, wideFirst ? QString() : QStringLiteral("wide"));
        Pair& wide = wideFirst ? a : b;
        window.show();
        a.expectSame();
        b.expectSame();
        Pair& other = wideFirst ? b : a;
        EXPECT_LT(other.grid.horizontalHeader()->sizeHint().height(), wide.grid.horizontalHeader()->sizeHint().height());
    }
    qApp->setStyleSheet(QString());
}

} // namespace
