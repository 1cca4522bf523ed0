// The outputs besides the preview: PDF, the printer through its dialog, and
// the e-mail hand-off to a stand-in mail command on PATH.
#include "ReportFixture.h"

#include "platform/report/DefinitionFile.h"
#include "platform/report/Output.h"
#include "platform/report/ReportViewer.h"
#include "schema/Schema.h"
#include "support/StandInProgram.h"
#include "support/BuildPaths.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <gmock/gmock.h>

namespace {

int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("%PDF"))
        return -1;
    // The lookahead keeps out the /Pages nodes of the page tree: a file with one such node and two
    // pages counts as 2.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 turns each byte into one character, so compressed data between the objects cannot
    // upset the conversion.
    return int(QString::fromLatin1(bytes).count(page));
}

// A mail command that writes its arguments, one a line, to a file and
// answers with the exit code the test asks for; like the real one it
// refuses an option whose text is empty.
class StandInMail {
public:
    // The script logs its arguments before it checks them, so a call it refuses is logged as well.
    // Only %1 and %2 are filled in by arg(); the %s is left for the shell's printf.
    StandInMail(const QString& folder, int exitCode)
        : log_(folder + QStringLiteral("/mail-args.txt")),
          mail_(QStringLiteral("xdg-email"),
                QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"
                               "while [ $# -gt 0 ]; do case \"$1\" in --subject|--body) [ -n \"$2\" ] || exit 1; shift;; esac; shift; done\n"
                               "exit %2\n")
                    .arg(log_)
                    .arg(exitCode)
                    .toUtf8())
    {
        QFile::remove(log_);
    }
    // An empty list means the command never ran. An argument that contains a newline comes back as
    // two entries.
    QStringList arguments() const
    {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        // The newline after the last argument leaves one empty piece: "a\nb\n" splits into "a",
        // "b" and "". Only that one is dropped, so an empty last argument would still show.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    // Has to be declared before mail_: members are initialized in this order, and the script text
    // is built from the path.
    QString log_;
    testenv::StandInProgram mail_;
};

class OutputTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        createTables({QStringLiteral("Skills")});
        // Enough rows to fill more than one page, which the page count and preview tests rely on.
        for (int i = 1; i <= 60; ++i)
            insert(QStringLiteral("Skills"), {QStringLiteral("ID"), QStringLiteral("Description")},
                   {i, QStringLiteral("Skill %1").arg(i, 2, 10, QChar(u'0'))});
    }
    // The report is local and ends here; the document it returns is used without it.
    std::shared_ptr<report::Document> skills()
    {
        report::Report r(
            report::loadDefinition(testenv::sourcePath(CORVANE_REPORTS_SOURCE_DIR "/cvr001.rpt"), schema::currentMainTable));
        r.SetDataSource(connectionString());
        return r.Run();
    }
};

TEST_P(OutputTest, PdfHoldsEveryPage)
{
    const auto doc = skills();
    const QString path = folder().file(QStringLiteral("skills.pdf"));
    report::WritePdfFile(*doc, path);
    ASSERT_GE(doc->pageCount(), 2);
    EXPECT_EQ(pdfPageCount(path), doc->pageCount());
}

TEST_P(OutputTest, PrintDialogOkPrintsAndCancelPrintsNothing)
{
    const auto doc = skills();
    const QString path = folder().file(QStringLiteral("printed.pdf"));
    int copies = 0;
    // Reads the number of copies before changing anything, so the test sees what the dialog would
    // have been given.
    report::setPrintDialogHook([&](QPrinter& printer) {
        copies = printer.copyCount();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    EXPECT_TRUE(report::PrintReport(*doc, nullptr));
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(pdfPageCount(path), doc->pageCount());

    const QString cancelled = folder().file(QStringLiteral("cancelled.pdf"));
    // Replaces the first hook and answers as Cancel would. The output file is set all the same, so
    // anything printed would leave a file to find.
    report::setPrintDialogHook([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(cancelled);
        return false;
    });
    EXPECT_FALSE(report::PrintReport(*doc, nullptr));
    EXPECT_FALSE(QFileInfo::exists(cancelled));
}

TEST_P(OutputTest, MailHandsAPrivatePdfToTheMailCommandArgumentByArgument)
{
    const auto doc = skills();
    StandInMail mail(folder().path(), 0);
    // Full of characters a shell would act on. They reach the log unchanged only if no shell
    // interprets them on the way.
    const QString subject = QStringLiteral("Skills; rm -rf ~ $(id) `id` \"quoted\"");
    const QString body = QStringLiteral("Line one\nLine 'two' & more");
    // One string with two recipients, which must arrive as two arguments without the semicolon or
    // the space.
    const report::MailHandoff h = report::MailReport(*doc, QStringLiteral("a@example.org; b@example.org"), subject, body);
    ASSERT_TRUE(h.ok) << h.message.toStdString();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Masked with the group and other bits, nothing may remain: only the owner has access to the
    // PDF.
    EXPECT_EQ(QFileInfo(h.pdfPath).permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(h.pdfPath).permissions().testFlag(QFileDevice::ReadOwner));
    EXPECT_EQ(pdfPageCount(h.pdfPath), doc->pageCount());
    // The body takes two entries because of its newline. The recipients come last, after the
    // options.
    EXPECT_EQ(mail.arguments(), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                                             QStringLiteral("--body"), QStringLiteral("Line one"), QStringLiteral("Line 'two' & more"),
                                             QStringLiteral("--attach"), h.pdfPath, QStringLiteral("a@example.org"),
                                             QStringLiteral("b@example.org")}));
    QDir(QFileInfo(h.pdfPath).path()).removeRecursively();
}

TEST_P(OutputTest, AnEmptyMessageOrSubjectIsLeftOut)
{
    const auto doc = skills();
    StandInMail mail(folder().path(), 0);
    const report::MailHandoff h = report::MailReport(*doc, QStringLiteral("a@example.org"), QString(), QString());
    ASSERT_TRUE(h.ok) << h.message.toStdString();
    EXPECT_EQ(mail.arguments(), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--attach"), h.pdfPath,
                                             QStringLiteral("a@example.org")}));
    QDir(QFileInfo(h.pdfPath).path()).removeRecursively();
}

TEST_P(OutputTest, AFailedHandOffSaysSoAndKeepsThePdf)
{
    const auto doc = skills();
    {
        // The subject is valid, so the 3 the script ends with is the only cause of failure, and
        // the message must name it.
        StandInMail mail(folder().path(), 3);
        const report::MailHandoff h = report::MailReport(*doc, QStringLiteral("a@example.org"), QStringLiteral("s"), QString());
        EXPECT_FALSE(h.ok);
        EXPECT_TRUE(QFileInfo::exists(h.pdfPath));
        EXPECT_THAT(h.message.toStdString(), ::testing::HasSubstr("exit code 3"));
        QDir(QFileInfo(h.pdfPath).path()).removeRecursively();
    }
    // a recipient that could pass for an option or a mailto address is refused
    for (const char* to : {"--attach=/etc/passwd", "mailto:x@y?attach=/etc/passwd", "a@b.org?cc=c@d.org"}) {
        // This command would succeed, so a failed hand-off can only come from the refusal of the
        // recipient.
        StandInMail mail(folder().path(), 0);
        const report::MailHandoff h = report::MailReport(*doc, QString::fromUtf8(to), QStringLiteral("s"), QString());
        EXPECT_FALSE(h.ok) << to;
        EXPECT_TRUE(mail.arguments().isEmpty()) << to;
    }
}

TEST_P(OutputTest, ThePreviewShowsTheWholePageFirstAndPagesThrough)
{
    const auto doc = skills();
    report::ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.setDocument(doc);
    viewer.show();
    // Zoom 0 stands for fitting the whole page, not for a percentage.
    EXPECT_EQ(viewer.zoom(), 0);
    EXPECT_EQ(viewer.currentPage(), 0);
    auto* next = viewer.findChild<QPushButton*>(QStringLiteral("cmdNextPage"));
    auto* last = viewer.findChild<QPushButton*>(QStringLiteral("cmdLastPage"));
    auto* first = viewer.findChild<QPushButton*>(QStringLiteral("cmdFirstPage"));
    auto* previous = viewer.findChild<QPushButton*>(QStringLiteral("cmdPreviousPage"));
    EXPECT_FALSE(previous->isEnabled());
    next->click();
    EXPECT_EQ(viewer.currentPage(), 1);
    last->click();
    EXPECT_EQ(viewer.currentPage(), doc->pageCount() - 1);
    EXPECT_FALSE(next->isEnabled());
    first->click();
    EXPECT_EQ(viewer.currentPage(), 0);
    // The box counts pages from 1 and currentPage() from 0, so entering 2 shows page 1.
    viewer.findChild<QSpinBox*>(QStringLiteral("txtPage"))->setValue(2);
    EXPECT_EQ(viewer.currentPage(), 1);
    // The scale that fits the page into the 800 by 600 window, kept to compare with a fixed zoom.
    const double whole = viewer.scale();
    viewer.setZoom(200);
    EXPECT_GT(viewer.scale(), whole);
    // The close button only emits a signal, and one click must emit it exactly once.
    int closes = 0;
    QObject::connect(&viewer, &report::ReportViewer::closeRequested, [&] { ++closes; });
    viewer.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    EXPECT_EQ(closes, 1);
}

INSTANTIATE_ENGINE_TESTS(OutputTest);

} // namespace
