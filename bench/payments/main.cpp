// bench_payments: fee payments, receipts and restitution payments in an
// office of the large size (500,000 fee payments with their receipts,
// 100,000 restitution payments at scale 1), on SQLite and, with
// CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL. Each case is set
// against the raw engine running the same statements:
//   numbered payment   AddPaymentRow: the highest receipt number and the new
//                      row in one transaction under the numbering lock
//   opening            the fee payment window on a new payment with "Auto
//                      Assign Receipts" on (the numbered row, the record
//                      lock, the lists, the row, the case's client), taken
//                      as a spare (its widgets made by an idle step before
//                      the run, not counted) as the user's click takes it;
//                      beside it, as before, the window made at the click
//   saving             OK with a date and an amount (the raw engine saves
//                      its own new row; beside it, as before, the raw
//                      statements on the row the window has just saved)
//   unposting          Unpost of a posted payment (its daily receipt row,
//                      the case's balance, the payment, one transaction);
//                      the raw engine's balance on a case not written yet,
//                      as the window's; beside it, as before, on the
//                      window's case, written by the window just now
//   total paid         the receipt's total paid of a case through a day
//   restitution        a new payment of an order opened, and saved with the
//                      order's Paid (the sum of its payments); the raw save
//                      as the fee payment's
//   number scan        the receipt check over 50,000 numbers
//   date scan          the receipt check over the fee payments of a year
// Each statement's plan is printed: index or whole table.
//   bench_payments [--scale F] [--runs N] [--seed N]
#include "PaymentOffice.h"
#include "RawPaymentWork.h"

#include "core/GeneralDate.h"
#include "payments/MissingReceipts.h"
#include "payments/ReceiptIssue.h"
#include "payments/ReceiptNumbers.h"
#include "payments/frmPaymentMaint.h"
#include "payments/frmRestitutionMaint.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/SpareForms.h"
#include "support/BenchMain.h"
#include "support/BenchSession.h"
#include "support/Comparison.h"
#include "support/IndexUse.h"
#include "support/RoundTrips.h"
#include "support/Timing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using benchsupport::Figure;
using benchsupport::median;
using benchsupport::settle;
using benchsupport::Raw;
using benchsupport::timed;
using db::Value;
using namespace paybench;

const QDate kPaid(2024, 5, 2);
// The save against the raw engine's statements on the row the window has
// just saved (the raw side of these saves before 2026-12-16 afternoon).
const QString kAsBefore = QStringLiteral("the save above, raw on the row just saved (as before)");
const QString kFeeOpening = QStringLiteral("opening a new fee payment (numbered)");
const QString kAtTheClick = QStringLiteral(", made at the click (as before)");
const QString kTakenAsSpare = QStringLiteral(", taken as a spare");

// The times of one case: the program's and the raw engine's of each run
// but the first (the warm-up).
struct Series {
    std::vector<double> layer, raw;
    void add(int run, double layerMs, double rawMs)
    {
        if (run > 0) {
            layer.push_back(layerMs);
            raw.push_back(rawMs);
        }
    }
};

// What one engine's run works with.
struct Run {
    const benchsupport::EngineDatabase& d;
    int runs = 0;
    db::Connection& c;
    Raw& raw;
    std::vector<Figure>& out;
    std::vector<benchsupport::TripCount>& trips;

    void add(const QString& what, const Series& times)
    {
        const Figure f{d.engine, what, median(times.layer), median(times.raw)};
        std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f)\n", qPrintable(f.engine), qPrintable(f.what), f.layerMs, f.rawMs);
        out.push_back(f);
    }
    // A part of a case, on stderr only.
    void tell(const QString& what, const Series& times)
    {
        std::fprintf(stderr, "  %s %s: %.2f ms\n", qPrintable(d.engine), qPrintable(what), median(times.layer));
    }
    void plans(int run, const RawList& statements)
    {
        if (run == 0)
            benchsupport::printIndexUse(raw, d.isFile(), statements);
    }
    double rawTime(const RawList& statements, const QString& what = {}, int run = 0)
    {
        return benchsupport::timedStep(d.engine, what, "raw", run, [&] { RunAll(raw, statements); });
    }
    // The same statements on the window's own row, saved already: the raw
    // side's figure before it saved a new row of its own.
    double rawSavedTime(const RawList& statements, const QString& what, int run)
    {
        return benchsupport::timedStep(d.engine, what, "raw-saved", run, [&] { RunAll(raw, statements); });
    }
    // The raw engine's numbered new row.
    qint32 rawRowId()
    {
        return c.QueryValue(QStringLiteral("SELECT ID FROM [Payments Received] WHERE [Receipt Number] = ?"), {Value(kRawReceipt)})
            .toInt();
    }
    // The record lock of the raw engine's own row, which its save releases.
    void lockRawRow(const QString& table, qint32 id)
    {
        c.Execute(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                                 "VALUES (?, ?, 'BENCH', 'WS1', CURRENT_TIMESTAMP)"),
                  {Value(table), Value(id)});
    }
    void dropRawRows()
    {
        c.Execute(QStringLiteral("DELETE FROM [Payments Received] WHERE [Receipt Number] = ?"), {Value(kRawReceipt)});
    }
};

template <class W> W& openWindow(const core::OpenRequest& request)
{
    W& w = ui::form<W>();
    w.setOpenRequest(request);
    w.Form_Activate();
    if (!ui::findForm<W>() || !w.editable())
        throw std::runtime_error("a payment window did not open editable");
    return w;
}

// Opens W timed: `total` the whole opening, `made` its constructor.
template <class W>
W& openTimed(const core::OpenRequest& request, double& total, double& made, const QString& engine, const QString& what, int run)
{
    W* w = nullptr;
    total = benchsupport::timedStep(engine, what, "corvane", run, [&] {
        made = timed([] { ui::form<W>(); });
        w = &openWindow<W>(request);
    });
    return *w;
}

template <class W> void expectClosed(const char* what)
{
    if (ui::findForm<W>())
        throw std::runtime_error(what);
    settle();
}

void measureNumbering(Run& r)
{
    Series times;
    for (int run = 0; run <= r.runs; ++run) {
        const qint32 caseId = CaseOfRun(r.c, run);
        const qint32 next = payments::NextReceiptNumber(r.c);
        payments::NewPayment added;
        const double t = timed([&] { added = payments::AddPaymentRow(r.c, caseId, true); });
        if (added.receiptNumber != next)
            throw std::runtime_error("the new payment did not get the next number");
        r.c.Execute(QStringLiteral("DELETE FROM [Payments Received] WHERE ID = ?"), {Value(added.id)});
        const RawList statements = CreatingStatements(r.c, caseId, false);
        const double rt = r.rawTime(statements);
        r.dropRawRows();
        r.plans(run, statements);
        times.add(run, t, rt);
    }
    r.add(QStringLiteral("creating a numbered payment"), times);
}

// The fee payment window: a new payment opened and saved, then posted (with
// its daily receipt row) and unposted through the window.
void measureFeeWindow(Run& r)
{
    using payments::frmPaymentMaint;
    Series open, save, saveAsBefore, unpost, unpostAsBefore, construction;
    benchsupport::TripCount openTrips{r.d.engine, kFeeOpening + kAtTheClick, {}, {}, 0};
    benchsupport::TripCount saveTrips{r.d.engine, QStringLiteral("saving it"), {}, {}, 0};
    benchsupport::TripCount unpostTrips{r.d.engine, QStringLiteral("unposting a posted payment"), {}, {}, 0};
    for (int run = 0; run <= r.runs; ++run) {
        const qint32 caseId = CaseOfRun(r.c, run);
        const qint32 next = payments::NextReceiptNumber(r.c);
        double to = 0, made = 0;
        frmPaymentMaint* w = nullptr;
        openTrips.count([&] {
            w = &openTimed<frmPaymentMaint>(core::OpenRequest::newRecord().with(core::Parent::CaseID, caseId), to, made,
                                            r.d.engine, openTrips.what, run);
        });
        const qint32 id = w->DataID();
        if (w->Text1->text() != QString::number(next))
            throw std::runtime_error("the new payment did not show the next number");
        w->Text7->setText(core::ShortDateText(kPaid));
        w->txtAmount->setText(QStringLiteral("25.00"));
        const double ts = benchsupport::timedStep(r.d.engine, openTrips.what + QStringLiteral(", saving it"), "corvane", run,
                                                  [&] { saveTrips.count([&] { w->OkButton_Click(); }); });
        expectClosed<frmPaymentMaint>("the payment window did not save");

        const Value caseType = r.c.QueryValue(QStringLiteral("SELECT [Case Type] FROM Cases WHERE ID = ?"), {Value(caseId)});
        r.c.Execute(QStringLiteral("UPDATE [Payments Received] SET [When Posted] = ?, [Posted By] = 'BENCH', [Created By] = "
                                   "'BENCH' WHERE ID = ?"),
                    {Value(QDateTime(kPaid, QTime(18, 0))), Value(id)});
        r.c.Execute(QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) VALUES (?, ?, 'BENCH', 100)"),
                    {Value(QDateTime(kPaid, QTime(0, 0))), caseType});
        const qint64 daily = r.c.LastInsertId();
        w = &openWindow<frmPaymentMaint>(core::OpenRequest::record(id).with(core::Parent::CaseID, caseId));
        const double tu = benchsupport::timedStep(r.d.engine, QStringLiteral("unposting a posted payment"), "corvane", run,
                                                  [&] { unpostTrips.count([&] { w->cmdUnpost->click(); }); });
        expectClosed<frmPaymentMaint>("the unpost did not close the window");
        if (r.c.QueryValue(QStringLiteral("SELECT Amount FROM [Daily Receipts] WHERE ID = ?"), {Value(daily)}).toCurrency()
            != db::Currency::fromUnits(75 * db::Currency::Scale))
            throw std::runtime_error("the daily receipt row was not written");

        // the raw engine: its own new row, then the window's statements on the payment
        RawList opening = CreatingStatements(r.c, caseId, true);
        for (auto& s : FeeOpeningStatements(r.c, caseId, id))
            opening.push_back(s);
        openTrips.rawStatements = int(opening.size());
        saveTrips.rawStatements = int(FeeSavingStatements(r.c, id).size());
        const double ro = r.rawTime(opening, openTrips.what, run);
        // the save on the raw engine's own new row, as the window saves its
        // own; as before, on the window's row (written four times already)
        const qint32 rawId = r.rawRowId();
        r.lockRawRow(QStringLiteral("Payments Received"), rawId);
        const double rs = r.rawTime(FeeSavingStatements(r.c, rawId), openTrips.what + QStringLiteral(", saving it"), run);
        const double rsSaved = r.rawSavedTime(FeeSavingStatements(r.c, id), openTrips.what + QStringLiteral(", saving it"), run);
        r.dropRawRows();
        r.c.Execute(QStringLiteral("UPDATE [Payments Received] SET [When Posted] = ? WHERE ID = ?"),
                    {Value(QDateTime(kPaid, QTime(18, 0))), Value(id)});
        // the raw unpost's balance on a case row nothing has written yet, as
        // the window's was: a first write of a row of the generated office
        // moves it off its full page and adds an entry to each of the case
        // table's indexes, a later one stays on its page. As before, beside
        // it: the same statements on the window's case, written just now.
        const qint32 unwritten = CaseOfRun(r.c, run + 500);
        const RawList unposting = UnpostStatements(r.c, unwritten, id, daily, kPaid, caseType);
        unpostTrips.rawStatements = int(unposting.size());
        const double ru = r.rawTime(unposting, QStringLiteral("unposting a posted payment"), run);
        r.c.Execute(QStringLiteral("UPDATE [Payments Received] SET [When Posted] = ? WHERE ID = ?"),
                    {Value(QDateTime(kPaid, QTime(18, 0))), Value(id)});
        const double ruWritten = r.rawSavedTime(UnpostStatements(r.c, caseId, id, daily, kPaid, caseType),
                                                QStringLiteral("unposting a posted payment"), run);
        r.c.Execute(QStringLiteral("DELETE FROM [Daily Receipts] WHERE ID = ?"), {Value(daily)});
        r.plans(run, opening);
        r.plans(run, FeeSavingStatements(r.c, id));
        r.plans(run, unposting);
        open.add(run, to, ro);
        save.add(run, ts, rs);
        saveAsBefore.add(run, ts, rsSaved);
        unpost.add(run, tu, ru);
        unpostAsBefore.add(run, tu, ruWritten);
        construction.add(run, made, 0);
    }
    r.tell(QStringLiteral("the window made (its constructor)"), construction);
    r.add(openTrips.what, open);
    r.add(QStringLiteral("saving it"), save);
    r.add(kAsBefore, saveAsBefore);
    r.add(QStringLiteral("unposting a posted payment"), unpost);
    r.add(QStringLiteral("the unpost above, raw on the case just written (as before)"), unpostAsBefore);
    r.trips.push_back(std::move(openTrips));
    r.trips.push_back(std::move(saveTrips));
    r.trips.push_back(std::move(unpostTrips));
}

// The fee payment window's opening as the user's click takes it: the
// window's widgets made by the program's idle step before each run (not
// counted), the spare taken up, loaded and activated at the opening. Saved
// by OK after, not counted; the raw side as the opening at the click's.
void measureFeeOpeningTakenAsSpare(Run& r)
{
    using payments::frmPaymentMaint;
    ui::SpareForms& spares = ui::spareForms();
    spares.addKind<frmPaymentMaint>();
    Series open, takeUp;
    benchsupport::TripCount openTrips{r.d.engine, kFeeOpening + kTakenAsSpare, {}, {}, 0};
    for (int run = 0; run <= r.runs; ++run) {
        // cases the openings at the click do not use
        const qint32 caseId = CaseOfRun(r.c, run + 250);
        const qint32 next = payments::NextReceiptNumber(r.c);
        spares.makeNow();
        settle();
        const ui::Form* spare = spares.spare(typeid(frmPaymentMaint));
        double to = 0, taken = 0;
        frmPaymentMaint* w = nullptr;
        openTrips.count([&] {
            w = &openTimed<frmPaymentMaint>(core::OpenRequest::newRecord().with(core::Parent::CaseID, caseId), to, taken,
                                            r.d.engine, openTrips.what, run);
        });
        if (!spare || w != spare)
            throw std::runtime_error("the opening did not take the spare");
        const qint32 id = w->DataID();
        if (w->Text1->text() != QString::number(next))
            throw std::runtime_error("the new payment did not show the next number");
        w->Text7->setText(core::ShortDateText(kPaid));
        w->txtAmount->setText(QStringLiteral("25.00"));
        w->OkButton_Click();
        expectClosed<frmPaymentMaint>("the payment window did not save");

        RawList opening = CreatingStatements(r.c, caseId, true);
        for (auto& s : FeeOpeningStatements(r.c, caseId, id))
            opening.push_back(s);
        openTrips.rawStatements = int(opening.size());
        const double ro = r.rawTime(opening, openTrips.what, run);
        RunAll(r.raw, FeeSavingStatements(r.c, id)); // the raw side's record lock let go
        r.dropRawRows();
        open.add(run, to, ro);
        takeUp.add(run, taken, 0);
    }
    r.tell(QStringLiteral("the spare taken up"), takeUp);
    r.add(openTrips.what, open);
    r.trips.push_back(std::move(openTrips));
}

void measureTotalPaid(Run& r)
{
    Series times;
    for (int run = 0; run <= r.runs; ++run) {
        const qint32 caseId = CaseOfRun(r.c, run + 1000);
        const QDate through(2020 + run % 5, 6, 30);
        const double t = timed([&] { payments::TotalPaidThrough(r.c, caseId, through); });
        const RawList statements = TotalPaidStatements(r.c, caseId, through);
        const double rt = r.rawTime(statements);
        r.plans(run, statements);
        times.add(run, t, rt);
    }
    r.add(QStringLiteral("the total paid of a case"), times);
}

// A new payment of a restitution order opened and saved.
void measureRestitution(Run& r)
{
    using payments::frmRestitutionMaint;
    Series open, save, saveAsBefore, construction;
    benchsupport::TripCount openTrips{r.d.engine, QStringLiteral("opening a new restitution payment"), {}, {}, 0};
    benchsupport::TripCount saveTrips{r.d.engine, QStringLiteral("saving it (the order's Paid)"), {}, {}, 0};
    for (int run = 0; run <= r.runs; ++run) {
        const auto [order, caseId] = OrderOfRun(r.c, run);
        double to = 0, made = 0;
        frmRestitutionMaint* w = nullptr;
        openTrips.count([&] {
            w = &openTimed<frmRestitutionMaint>(core::OpenRequest::newRecord().with(core::Parent::OrderID, order), to, made,
                                                r.d.engine, openTrips.what, run);
        });
        const qint32 id = w->DataID();
        w->Text7->setText(core::ShortDateText(kPaid));
        w->txtAmount->setText(QStringLiteral("25.00"));
        const double ts = benchsupport::timedStep(r.d.engine, openTrips.what + QStringLiteral(", saving it"), "corvane", run,
                                                  [&] { saveTrips.count([&] { w->OkButton_Click(); }); });
        expectClosed<frmRestitutionMaint>("the restitution window did not save");
        const Value sum = r.c.QueryValue(
            QStringLiteral("SELECT SUM([Amount Received]) FROM [Restitution Received] WHERE [Order ID] = ?"), {Value(order)});
        if (r.c.QueryValue(QStringLiteral("SELECT Paid FROM [Restitution Orders] WHERE ID = ?"), {Value(order)}).toCurrency()
            != sum.toCurrency())
            throw std::runtime_error("the order's Paid is not the sum of its payments");

        const RawList opening = RestitutionOpeningStatements(r.c, order, caseId, id);
        openTrips.rawStatements = int(opening.size());
        saveTrips.rawStatements = int(RestitutionSavingStatements(r.c, order, id).size());
        const qint32 highest = r.c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Restitution Received]")).toInt();
        const double ro = r.rawTime(opening, openTrips.what, run);
        // the raw engine's own new row, then the window's (saved already), as before
        const qint32 rawId = r.c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Restitution Received]")).toInt();
        r.lockRawRow(QStringLiteral("Restitution Received"), rawId);
        const double rs = r.rawTime(RestitutionSavingStatements(r.c, order, rawId), openTrips.what + QStringLiteral(", saving it"), run);
        const double rsSaved =
            r.rawSavedTime(RestitutionSavingStatements(r.c, order, id), openTrips.what + QStringLiteral(", saving it"), run);
        r.c.Execute(QStringLiteral("DELETE FROM [Restitution Received] WHERE ID > ?"), {Value(highest)});
        r.plans(run, opening);
        r.plans(run, RestitutionSavingStatements(r.c, order, id));
        open.add(run, to, ro);
        save.add(run, ts, rs);
        saveAsBefore.add(run, ts, rsSaved);
        construction.add(run, made, 0);
    }
    r.tell(QStringLiteral("the window made (its constructor)"), construction);
    r.add(QStringLiteral("opening a new restitution payment"), open);
    r.add(QStringLiteral("saving it (the order's Paid)"), save);
    r.add(kAsBefore, saveAsBefore);
    r.trips.push_back(std::move(openTrips));
    r.trips.push_back(std::move(saveTrips));
}

qint64 number(const benchsupport::RawRows& rows, qint64 otherwise)
{
    return rows.empty() || rows.front().front().isEmpty() ? otherwise : rows.front().front().toLongLong();
}

void measureScans(Run& r)
{
    const qint64 lowest = r.c.QueryValue(QStringLiteral("SELECT MIN([Receipt Number]) FROM Receipts")).toLong();
    const qint64 highest = r.c.QueryValue(QStringLiteral("SELECT MAX([Receipt Number]) FROM Receipts")).toLong();
    const qint64 span = std::max<qint64>(1, highest - lowest - 50000);
    Series byNumber, byDate;
    long missing = 0, counted = 0;
    for (int run = 0; run <= r.runs; ++run) {
        const qint64 first = lowest + (qint64(run) * 50000) % span;
        payments::ScanResult n;
        const double tn = timed([&] { n = payments::ScanReceiptsByNumber(r.c, first, first + 49999, [](qint64) {}); });
        const RawList numbers = NumberScanStatements(r.c, first, first + 49999);
        const double rn = r.rawTime(numbers);
        missing = n.missing;

        const QDate start(2016 + run % 8, 1, 1), end(start.year(), 12, 31);
        payments::ScanResult y;
        const double td = timed([&] { y = payments::ScanReceiptsByDate(r.c, start, end, [](qint64) {}); });
        const RawList dates = DateScanStatements(r.c, start, end);
        long fees = 0;
        const double rd = timed([&] {
            const qint64 restMin = number(r.raw.rows(dates[0]), highest);
            const qint64 restMax = number(r.raw.rows(dates[1]), lowest);
            const benchsupport::RawRows feeRows = r.raw.rows(dates[2]);
            fees = long(feeRows.size());
            const qint64 low = std::min(restMin, number(feeRows, highest));
            const qint64 high = std::max(restMax, feeRows.empty() ? lowest : feeRows.back().front().toLongLong());
            r.raw.run(RestitutionNumbers(r.c, low, high));
        });
        if (fees != y.counted + y.withoutNumber)
            throw std::runtime_error("the raw date scan read other rows than the program");
        counted = y.counted;
        if (run == 0) {
            r.plans(run, numbers);
            r.plans(run, dates);
            r.plans(run, {RestitutionNumbers(r.c, y.first, y.last)});
        }
        byNumber.add(run, tn, rn);
        byDate.add(run, td, rd);
    }
    r.add(QStringLiteral("the number scan over 50,000 numbers (%1 missing)").arg(missing), byNumber);
    r.add(QStringLiteral("the date scan over a year (%1 receipts)").arg(counted), byDate);
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    options.runs = 20;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options, "bench_payments [--scale F] [--runs N] [--seed N]"))
        return 2;

    std::vector<Figure> figures;
    std::vector<benchsupport::TripCount> trips;
    const int rc = benchsupport::runOnEachEngine(
        "bench_payments", QStringLiteral("payments"), options, QString(), [&](const benchsupport::EngineDatabase& d) {
            core::Session& s = core::session();
            s.CurrentUserID = 1;
            s.LoggedOn = true;
            db::Connection c;
            c.Open(d.connectionString);
            const AddedRows added = AddReceiptsAndOrders(c);
            std::fprintf(stderr, "  %lld fee receipts, %lld restitution receipts, %lld daily receipt rows, %lld restitution orders\n",
                         added.feeReceipts, added.restitutionReceipts, added.dailyReceipts, added.orders);
            const std::unique_ptr<Raw> raw = benchsupport::rawEngineOf(d);
            Run r{d, options.runs, c, *raw, figures, trips};
            measureNumbering(r);
            measureFeeOpeningTakenAsSpare(r);
            measureFeeWindow(r);
            measureTotalPaid(r);
            measureRestitution(r);
            measureScans(r);
        });
    if (rc != 0)
        return rc;
    benchsupport::printFigures(
        QStringLiteral("Fee payments, receipts and restitution, office scale %1, medians of %2 runs (ms)").arg(options.scale).arg(options.runs),
        figures);
    benchsupport::printTripCounts(QStringLiteral("What the windows send (medians)"), trips);
    return 0;
}
