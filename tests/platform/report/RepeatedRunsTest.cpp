// What a process keeps from one report to the next (the definitions read
// from report files, the fonts' faces): a file or a font changed since is
// seen, and nothing of one report shows in another.
#include "ReportFixture.h"

#include "platform/report/Output.h"
#include "platform/report/PdfWriter.h"
#include "schema/Schema.h"
#include "support/Poppler.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <gmock/gmock.h>

namespace {

using testenv::poppler;

// The Unicode maps of a PDF's fonts, inflated: one "<glyph> <character>"
// line for every glyph the file embeds.
QByteArray unicodeMaps(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QByteArray maps;
    for (qsizetype at = bytes.indexOf("stream\n"); at >= 0; at = bytes.indexOf("stream\n", at + 1)) {
        if (at > 0 && bytes[at - 1] == 'd') // "endstream"
            continue;
        const qsizetype end = bytes.indexOf("\nendstream", at);
        QByteArray data = bytes.mid(at + 7, end - at - 7);
        const QByteArray dictionary = bytes.mid(bytes.lastIndexOf("obj", at), at - bytes.lastIndexOf("obj", at));
        if (dictionary.contains("/FlateDecode"))
            data = qUncompress(QByteArray("\x00\x10\x00\x00", 4) + data);
        if (data.contains("beginbfchar"))
            maps += data;
    }
    return maps;
}

QString listing(const QString& heading, const QString& style)
{
    return QStringLiteral("report title=\"Skills\"\n"
                          "table [Skills]\n"
                          "formula RptTitle1 = 'Skills'\nformula RptTitle2 = ''\nformula RptTitle3 = ''\nformula RptTitle4 = ''\n"
                          "sort {Skills.Description}\n"
                          "section PageHeader height=0.5in\n"
                          "  text x=0 y=0 w=6in h=0.3in size=14 %2 : '%1'\n"
                          "section Details height=0.2in\n"
                          "  text x=0 y=0 w=6in h=0.2in : {Skills.Description}\n")
        .arg(heading, style);
}

class RepeatedRunsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        createTables({QStringLiteral("Skills")});
        insert(QStringLiteral("Skills"), {QStringLiteral("ID"), QStringLiteral("Description")}, {1, QStringLiteral("Welding")});
        insert(QStringLiteral("Skills"), {QStringLiteral("ID"), QStringLiteral("Description")}, {2, QStringLiteral("Carpentry")});
        path_ = folder().file(QStringLiteral("skills.rpt"));
    }

    void writeFile(const QString& text)
    {
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    std::unique_ptr<report::Report> open()
    {
        auto r = report::Report::Open(path_, schema::currentMainTable);
        r->SetDataSource(connectionString());
        return r;
    }

    // The PDF of a run of the file as it stands.
    QString pdf(const QString& name)
    {
        const QString out = folder().file(name + QStringLiteral(".pdf"));
        report::WritePdfFile(*open()->Run(), out);
        return out;
    }

    static QString text(const QString& pdf)
    {
        return QString::fromUtf8(poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).simplified();
    }

    static QString fonts(const QString& pdf) { return QString::fromUtf8(poppler(QStringLiteral("pdffonts"), {pdf})); }

    QString path_;
};

TEST_P(RepeatedRunsTest, AReportFileChangedOnDiskIsReadAgain)
{
    struct Case {
        const char* heading;
        const char* style;
        bool bold;
    };
    // each rewrites the file at once, the size kept where it can be
    const Case cases[] = {{"Alpha", "", false}, {"Omega", "", false}, {"Omega", "bold", true}, {"Alpha", "", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.heading), QLatin1String(c.style)).toStdString());
        writeFile(listing(QLatin1String(c.heading), QLatin1String(c.style)));
        const QString out = pdf(QStringLiteral("run%1").arg(++n));
        EXPECT_EQ(text(out), QStringLiteral("%1 Carpentry Welding").arg(QLatin1String(c.heading)));
        EXPECT_EQ(fonts(out).contains(QStringLiteral("Bold")), c.bold) << fonts(out).toStdString();
    }
}

TEST_P(RepeatedRunsTest, WhatOneOpenedReportChangesStaysWithIt)
{
    writeFile(listing(QStringLiteral("Alpha"), QString()));
    auto changed = open();
    changed->SetFormula(QStringLiteral("RptTitle1"), QStringLiteral("'Changed'"));
    changed->SetSelectionFormula(QStringLiteral("{Skills.ID} = 1"));
    changed->DeleteSortField(0);
    changed->AddSortField(0, QStringLiteral("ID"), true);
    changed->SetAreaSuppress(0, true);
    const auto changedDoc = changed->Run();
    EXPECT_EQ(detailBands(*changedDoc), 1);

    const auto again = open();
    EXPECT_EQ(again->Formula(QStringLiteral("RptTitle1")), QStringLiteral("'Skills'"));
    EXPECT_TRUE(again->SelectionFormula().isEmpty());
    ASSERT_EQ(again->SortFields().size(), 1u);
    EXPECT_EQ(again->SortFields()[0].column, QStringLiteral("Description"));
    EXPECT_FALSE(again->definition().sections[0].suppress);
    const auto doc = again->Run();
    EXPECT_EQ(detailBands(*doc), 2);
    // the first report's document still reads its own definition
    EXPECT_EQ(changedDoc->def->formula(QStringLiteral("RptTitle1"))->text, QStringLiteral("'Changed'"));
}

TEST_P(RepeatedRunsTest, AFontEmbedsOnlyTheCharactersOfItsOwnReport)
{
    writeFile(listing(QStringLiteral("ÀÉÎ Alpha"), QString()));
    const QString first = pdf(QStringLiteral("accents"));
    writeFile(listing(QStringLiteral("Omega"), QString()));
    const QString second = pdf(QStringLiteral("plain"));
    writeFile(listing(QStringLiteral("ÀÉÎ Alpha"), QString()));
    const QString third = pdf(QStringLiteral("accents-again"));

    EXPECT_EQ(text(first), QStringLiteral("ÀÉÎ Alpha Carpentry Welding"));
    EXPECT_EQ(text(second), QStringLiteral("Omega Carpentry Welding"));
    EXPECT_EQ(text(third), text(first));
    const QByteArray accents = unicodeMaps(first), plain = unicodeMaps(second);
    for (const char* character : {"<00C0>", "<00C9>", "<00CE>", "<0041>"}) {
        EXPECT_TRUE(accents.contains(character)) << character;
        EXPECT_FALSE(plain.contains(character)) << character;
    }
    EXPECT_TRUE(plain.contains("<004F>")); // O
    EXPECT_EQ(unicodeMaps(third), accents);
}

// A short report is written on the caller's thread alone, a long one (here
// made so from page 2) by three; the process's faces are read on another
// thread meanwhile. Each PDF shows its own rows and its own page count.
TEST_P(RepeatedRunsTest, ReportsOfOneAndOfManyPagesInTurnEachShowTheirOwnPages)
{
    for (int id = 3; id <= 150; ++id)
        insert(QStringLiteral("Skills"), {QStringLiteral("ID"), QStringLiteral("Description")},
               {id, QStringLiteral("Skill %1").arg(id, 3, 10, QChar(u'0'))});
    writeFile(listing(QStringLiteral("Alpha"), QString())
              + QStringLiteral("section PageFooter height=0.3in\n"
                               "  text w=6in : 'Page ' & CStr(PageNumber) & ' of ' & CStr(TotalPageCount)\n"));
    const auto run = [&](const QString& name, const QString& selection) {
        auto r = open();
        r->SetSelectionFormula(selection);
        const QString out = folder().file(name + QStringLiteral(".pdf"));
        report::WritePdfFile(*r->Run(), out);
        return text(out);
    };
    report::prepareFontsInBackground();
    const QString one = QStringLiteral("{Skills.ID} <= 2");
    const QString first = run(QStringLiteral("one"), one);
    const QString many = run(QStringLiteral("many"), QString());
    const QString again = run(QStringLiteral("one-again"), one);
    QThreadPool::globalInstance()->waitForDone(); // before the environment changes
    qputenv("CORVANE_PDF_THREADS_AFTER_MS", "0");
    const QString manyThreaded = run(QStringLiteral("many-threaded"), QString());
    const QString oneThreaded = run(QStringLiteral("one-threaded"), one);
    qunsetenv("CORVANE_PDF_THREADS_AFTER_MS");

    EXPECT_EQ(first, QStringLiteral("Alpha Carpentry Welding Page 1 of 1"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(oneThreaded, first);
    EXPECT_EQ(manyThreaded, many);
    const QRegularExpression footer(QStringLiteral("Page (\\d+) of (\\d+)"));
    QList<int> pages;
    QSet<int> totals;
    for (auto it = footer.globalMatch(many); it.hasNext();) {
        const auto m = it.next();
        pages << m.captured(1).toInt();
        totals << m.captured(2).toInt();
    }
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(totals, QSet<int>{int(pages.size())});
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], i + 1);
    EXPECT_TRUE(many.startsWith(QStringLiteral("Alpha Carpentry Skill 003 Skill 004"))) << many.left(80).toStdString();
    EXPECT_TRUE(many.contains(QStringLiteral("Skill 150"))) << many.right(80).toStdString();
    EXPECT_EQ(many.count(QStringLiteral("Skill ")), 148);
}

// Without values known later, a long report's file written by the threads
// (the pages painted, deflated and written on threads of their own) is byte
// for byte the one the caller's thread writes alone, but for the moment it
// was made.
TEST_P(RepeatedRunsTest, TheThreadsWriteTheFileTheCallersThreadWritesAlone)
{
    for (int id = 3; id <= 400; ++id)
        insert(QStringLiteral("Skills"), {QStringLiteral("ID"), QStringLiteral("Description")},
               {id, QStringLiteral("Skill %1 (%2)").arg(id, 3, 10, QChar(u'0')).arg(QString(id % 25 + 1, QChar(u'a' + id % 26)))});
    writeFile(listing(QStringLiteral("Alpha"), QString()));
    const auto write = [&](const QString& name, const char* variable, const char* value) {
        qputenv(variable, value);
        const QString out = pdf(name);
        qunsetenv(variable);
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        static const QRegularExpression made(QStringLiteral("/CreationDate \\(D:\\d{14}Z\\)"));
        return std::make_pair(QString::fromLatin1(f.readAll()).replace(made, QStringLiteral("/CreationDate ()")).toLatin1(),
                              text(out));
    };
    const auto [alone, aloneText] = write(QStringLiteral("alone"), "CORVANE_PDF_SINGLE", "1");
    const auto [threaded, threadedText] = write(QStringLiteral("threaded"), "CORVANE_PDF_THREADS_AFTER_MS", "0");
    ASSERT_TRUE(alone.contains("/CreationDate ()"));
    EXPECT_GE(alone.count("/Type /Page "), 8);
    EXPECT_GE(alone.count("/FlateDecode"), 8); // the pages' contents, deflated
    EXPECT_TRUE(aloneText.contains(QStringLiteral("Skill 400 (")));
    EXPECT_EQ(aloneText.count(QStringLiteral("Skill ")), 398);
    EXPECT_EQ(threadedText, aloneText);
    EXPECT_EQ(threaded.size(), alone.size());
    EXPECT_TRUE(threaded == alone);
}

// Pages painted by helpers (each page on one, with faces of its own) make
// the file one painter makes: the pages in order, every font's glyphs, widths
// and Unicode map complete, a character drawn first on a later page mapped
// as it is there (the Ohm sign and the capital omega share a glyph). A
// helper paints Latin-1 text from what the process knows of the faces; one
// that cannot make a face's font when a page needs it leaves that page and
// the ones after it to the painting thread, and the file is the same.
TEST_P(RepeatedRunsTest, PagesPaintedByHelpersMakeTheFileOnePainterMakes)
{
    QStringList expected;
    for (int id = 3; id <= 400; ++id) {
        // a few new characters on every page, none on the first
        QString extra = id < 200 ? QString(QChar(char16_t(0x3B1 + id % 25))) : QString(QChar(char16_t(0x430 + id % 32)));
        if (id % 50 == 7)
            extra += QChar(char16_t(0x2126));
        if (id % 50 == 33)
            extra += QChar(char16_t(0x3A9));
        const QString description = QStringLiteral("Skill %1 %2").arg(id, 3, 10, QChar(u'0')).arg(id < 40 ? QString() : extra);
        insert(QStringLiteral("Skills"), {QStringLiteral("ID"), QStringLiteral("Description")}, {id, description});
        expected << description.simplified();
    }
    writeFile(listing(QStringLiteral("Alpha"), QStringLiteral("bold")));
    const auto write = [&](const QString& name, const char* painters, const char* withoutFaces = "0") {
        qputenv("CORVANE_PDF_THREADS_AFTER_MS", "0");
        qputenv("CORVANE_PDF_PAINTERS", painters);
        qputenv("CORVANE_PDF_HELPERS_WITHOUT_FACES", withoutFaces);
        const QString out = pdf(name);
        qunsetenv("CORVANE_PDF_HELPERS_WITHOUT_FACES");
        qunsetenv("CORVANE_PDF_PAINTERS");
        qunsetenv("CORVANE_PDF_THREADS_AFTER_MS");
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        static const QRegularExpression made(QStringLiteral("/CreationDate \\(D:\\d{14}Z\\)"));
        return std::make_pair(QString::fromLatin1(f.readAll()).replace(made, QStringLiteral("/CreationDate ()")).toLatin1(), out);
    };
    QThreadPool::globalInstance()->waitForDone(); // before the environment changes
    const auto [one, onePdf] = write(QStringLiteral("one-painter"), "0");
    const QString oneText = text(onePdf);
    EXPECT_GE(one.count("/Type /Page "), 8);
    EXPECT_TRUE(oneText.startsWith(QStringLiteral("Alpha Carpentry Skill 003 Skill 004"))) << oneText.left(80).toStdString();
    qsizetype at = 0; // every row, in order, its characters read back
    for (const QString& e : expected) {
        at = oneText.indexOf(e, at);
        ASSERT_GE(at, 0) << e.toStdString();
    }
    const QByteArray maps = unicodeMaps(onePdf);
    EXPECT_TRUE(maps.contains("<2126>") || maps.contains("<03A9>"));
    // helpers, and how many of them cannot make their faces
    const std::pair<const char*, const char*> cases[] = {{"1", "0"}, {"2", "0"}, {"5", "0"}, {"2", "1"}, {"2", "2"}, {"5", "3"}};
    for (const auto& [painters, withoutFaces] : cases) {
        SCOPED_TRACE(std::string(painters) + " helpers, " + withoutFaces + " without faces");
        const auto [helped, helpedPdf] = write(
            QStringLiteral("helpers-%1-%2").arg(QLatin1String(painters), QLatin1String(withoutFaces)), painters, withoutFaces);
        EXPECT_EQ(text(helpedPdf), oneText);
        EXPECT_EQ(unicodeMaps(helpedPdf), maps);
        EXPECT_EQ(helped.size(), one.size());
        EXPECT_TRUE(helped == one);
    }
}

INSTANTIATE_ENGINE_TESTS(RepeatedRunsTest);

} // namespace
