#pragma once
// Administration tests: the users database is a file database (as it always
// is) beside the test's main database on its engine; user ANN (ID 1, an
// administrator with access) is logged on at workstation WS1 (ID 1).
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace admintest {

inline const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30));

class AdminTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db::layerSettings().busyTimeoutMs = 50;
        db::layerSettings().commandTimeoutSeconds = 2;
        platform::clock().fixNow(kNow);
        users_ = newFileDatabase(QStringLiteral("CV_USERS.MDB"));
        makeTables(schema::Database::Users, users_,
                   {"Application User List", "Application Workstation List", "Access Log", "Activity Log"});
        core::Session& s = core::session();
        s.UsersConnectionString = users_;
        s.CurrentUserID = addUser("ANN", true, true);
        s.CurrentWorkstationID = addWorkstation("WS1");
        s.IsAdministrator = true;
        s.LoggedOn = true;
        platform::clock().setSleepObserver([this](int) {
            ++waits;
            if (onWait)
                onWait(waits);
        });
    }

    const QString& users() const { return users_; }
    long long execUsers(const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(users_);
        return c.Execute(sql, params);
    }
    db::Value usersValue(const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(users_);
        return c.QueryValue(sql, params);
    }
    int insertUsers(const QString& sql, const db::Params& params)
    {
        db::Connection c;
        c.Open(users_);
        c.Execute(sql, params);
        return int(c.LastInsertId());
    }
    int addUser(const char* name, bool access, bool administrator, const db::Value& password = db::Value())
    {
        return insertUsers(QStringLiteral("INSERT INTO [Application User List] ([User Name], [Allow Access], [Administrator], "
                                          "[Password]) VALUES (?, ?, ?, ?)"),
                           {db::Value(name), db::Value(access), db::Value(administrator), password});
    }
    int addWorkstation(const char* name, bool access = true, bool active = true)
    {
        return insertUsers(QStringLiteral("INSERT INTO [Application Workstation List] ([Workstation Name], [Allow Access], "
                                          "[Active]) VALUES (?, ?, ?)"),
                           {db::Value(name), db::Value(access), db::Value(active)});
    }
    int addSession(int user, int workstation, const QDateTime& in, const db::Value& out = db::Value(), bool terminated = false)
    {
        return insertUsers(QStringLiteral("INSERT INTO [Access Log] ([User ID], [Computer ID], [Time In], [Time Out], "
                                          "[Terminated]) VALUES (?, ?, ?, ?, ?)"),
                           {db::Value(user), db::Value(workstation), db::Value(in), out, db::Value(terminated)});
    }
    db::Value userCell(const char* column, int id)
    {
        return usersValue(
            QStringLiteral("SELECT [%1] FROM [Application User List] WHERE [ID] = ?").arg(QString::fromLatin1(column)),
            {db::Value(id)});
    }
    qint64 usersCount(const char* table, const QString& where = QString(), const db::Params& params = {})
    {
        return usersValue(QStringLiteral("SELECT COUNT(*) FROM [%1] %2").arg(QString::fromLatin1(table), where), params).toLong();
    }

    // A detail window as its opener leaves it, activated as when it is shown.
    template <class F> F* open(int id, bool addMode = false)
    {
        auto& w = ui::form<F>();
        w.setOpenRequest({addMode, addMode ? -1 : id, {}});
        w.show();
        w.Form_Activate();
        return ui::findForm<F>();
    }
    // A list window shown and read.
    template <class F> F& showList()
    {
        F& w = ui::form<F>();
        w.show();
        w.RefreshList();
        return w;
    }
    static void key(QWidget* target, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // The grid's current row is the one whose first column holds `id`.
    static void choose(ui::DataGrid* grid, int id)
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->text(r, 0).toInt() == id) {
                grid->setRow(r);
                return;
            }
        ADD_FAILURE() << "no row " << id;
    }
    static void typeInto(QLineEdit* box, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }

    // Another connection changing a row of the users database (its claim
    // held until end()).
    struct EditElsewhere {
        db::Connection connection;
        db::Recordset rs;
        void end() { rs.CancelUpdate(); }
    };
    std::unique_ptr<EditElsewhere> editElsewhere(const char* table, int id, const char* column, const db::Value& v)
    {
        auto e = std::make_unique<EditElsewhere>();
        e->connection.Open(users_);
        e->rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE [ID] = ?").arg(QString::fromLatin1(table)), e->connection,
                   db::CursorType::Keyset, db::LockType::Optimistic, {db::Value(id)});
        e->rs[QString::fromLatin1(column)] = v;
        return e;
    }
    // Opens window F on a row changed elsewhere: the person is told so and
    // shown the computers in use; the window, read-only, or none.
    template <class F> F* openChangedElsewhere(int id)
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        boxes.answer(ui::vbOK, "Current Computers In Use:");
        return open<F>(id);
    }

    int waits = 0;
    std::function<void(int)> onWait;

private:
    QString users_;
};

// Tests of the users database only: one run, on the file database.
class UsersTest : public AdminTest { };

} // namespace admintest

#define INSTANTIATE_USERS_FILE_TESTS(Fixture)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(UsersFile, Fixture, ::testing::Values(db::Engine::Sqlite), testenv::engineName)
