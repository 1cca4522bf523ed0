/*
 * Fills an office database with waiting entries, shows the main window on it and times three
 * cases: a timer refresh with nothing changed, one after a second connection changed an entry, and
 * the query alone. The cases share the global session, which is pointed at the database before the
 * window is asked for. Each case runs through one helper that turns its samples into a median and
 * a 90th percentile in microseconds.
 */
#include "WaitingListBench.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "mainwindow/CVMenu.h"
#include "mainwindow/WaitingList.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace benchwl {

namespace {

// Calls `before`, if there is one, outside the clock and `timed` inside it. `times` must be at
// least 1, since the figures are picked from the samples by index.
Figure measure(const QString& engine, const QString& what, int times, const std::function<void()>& before,
               const std::function<void()>& timed)
{
    std::vector<double> us;
    us.reserve(size_t(times));
    for (int i = 0; i < times; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        timed();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    // With 200 sorted samples these are us[100] and us[180].
    return Figure{engine, what, us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 9 / 10)]};
}

void addEntries(const QString& cs, int count)
{
    db::Connection c;
    c.Open(cs);
    // Old entries go first, so that the table holds exactly `count` rows, which the query-only
    // case checks.
    c.Execute(QStringLiteral("DELETE FROM Waiting_List"));
    const char* staff[] = {"ANN", "BOB", "", nullptr};
    const QDateTime first(QDate(2026, 12, 13), QTime(8, 0));
    std::vector<db::Params> rows;
    // Entry 7, for example, is First7 Last7 with a Null Waiting_For (7 % 4 = 3), checked in 679
    // seconds after 8:00 at 08:11:19, with Client_ID 0 because 7 % 3 is not 0.
    for (int i = 0; i < count; ++i) {
        const char* w = staff[i % 4];
        rows.push_back({db::Value(QStringLiteral("First%1").arg(i)), db::Value(QStringLiteral("Last%1").arg(i)),
                        w ? db::Value(QString::fromLatin1(w)) : db::Value(), db::Value(first.addSecs(i * 97)),
                        db::Value(i % 3 ? 0 : 1000 + i), db::Value(QStringLiteral("Visit"))});
    }
    c.ExecuteBatch(QStringLiteral("INSERT INTO Waiting_List (First_Name, Last_Name, Waiting_For, Check_In_Time, "
                                  "Client_ID, Purpose) VALUES (?, ?, ?, ?, ?, ?)"),
                   rows);
    // No row updated means that Parameters has no row 1 yet: it is added and the update run again.
    if (c.Execute(QStringLiteral("UPDATE [Parameters] SET Use_Waiting_List = TRUE WHERE ID = 1")) == 0) {
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        c.Execute(QStringLiteral("UPDATE [Parameters] SET Use_Waiting_List = TRUE WHERE ID = 1"));
    }
}

} // namespace

QList<Figure> runWaitingListBench(const QString& engine, const QString& cs, bool isFile, const Options& options)
{
    addEntries(cs, options.entries);
    core::Session& s = core::session();
    s.MainConnectionString = cs;
    s.setDialect(isFile);
    s.CurrentUserName = QStringLiteral("ANN");
    s.MainWindowInitialized = false;

    auto& menu = ui::form<mainwindow::CVMenu>();
    menu.show(); // repainting what changed is part of the cost
    menu.Form_Activate(); // the first reading
    // Ten untimed refreshes as a warm-up.
    for (int i = 0; i < 10; ++i)
        menu.Timer1_Timer();

    QList<Figure> figures;
    // the refresh as the timer runs it: the query, the grid, the captions
    figures << measure(engine, QStringLiteral("refresh, nothing changed"), options.refreshes, {},
                       [&] { menu.Timer1_Timer(); });

    // another workstation changes one entry between refreshes
    db::Connection other;
    other.Open(cs);
    int n = 0;
    figures << measure(
        engine, QStringLiteral("refresh, one entry changed"), options.refreshes,
        [&] {
            // The counter gives a new text each time, so every timed refresh meets a real change.
            // First7 exists only with at least 8 entries.
            other.Execute(QStringLiteral("UPDATE Waiting_List SET Extra_Info = ? WHERE First_Name = 'First7'"),
                          {db::Value(QString::number(++n))});
        },
        [&] { menu.Timer1_Timer(); });
    other.Close();

    // the database part alone: a pooled connection and the one query
    figures << measure(engine, QStringLiteral("query only"), options.refreshes, {}, [&] {
        db::Connection c;
        core::OpenConnection(c, core::session().MainConnectionString);
        const auto entries = mainwindow::readWaitingList(c, false, s.CurrentUserName);
        core::CloseConnection(c);
        // A wrong row count ends the program, so no figure comes from a partial read.
        if (int(entries.size()) != options.entries)
            qFatal("expected %d entries, read %d", options.entries, int(entries.size()));
    });

    menu.unload(ui::vbAppTaskManager);
    return figures;
}

} // namespace benchwl
