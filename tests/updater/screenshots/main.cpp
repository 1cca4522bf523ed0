// Screenshots of the updater's windows, taken offscreen:
//   updater_screenshots <output folder>
// First a run over a data folder at 2.2 drives the window's labels (the
// window at a check and at a change, and the backup's progress window):
// updater-checking.png, updater-adding.png and updater-backup.png.
// Then the real CVUpdate window is started as CV starts it (a hand-off
// file) on a data folder as at 1.x and on one at 2.5, and, when
// CORVANE_TEST_PG holds a cluster's conninfo, on a server database at 2.17.
// Its boxes and the quick probation conversion window are shown for real
// and answered with keys; each text is printed on stderr. The 1.x run
// writes updater-1x-checking.png, updater-1x-adding.png,
// updater-officer-question.png, updater-officer-answered.png and the
// pictures of its questions and reminders (updater-file-numbers.png,
// updater-case-type-numbers.png, updater-ethnicity.png,
// updater-completion-codes.png, updater-work-minutes.png,
// updater-office-locations.png). Afterwards each database is compared with
// a new installation's and the backup copies are counted; a difference, a
// box nobody expected or a run left short of the version ends with status 1.
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "reference/convert/frmQuickProbationConvert.h"
#include "schema/Schema.h"
#include "startup/UpdateHandoff.h"
#include "support/Screenshots.h"
#include "updater/frmCVUpdate.h"
#include "updater/frmCopyProgress.h"
#include "updater/steps/Steps.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Plays upgrade runs in one process, with pictures and printed texts, and judges the databases
// they leave. The first scenario scripts its boxes and hangs its pictures on the run's sinks. The
// later ones fill a database at an old version, start the real window in an event loop of their
// own and let a timer-driven helper answer the modal windows by key. Session and program-wide
// state are shared by the scenarios, so each sets up the session anew and the full runs reset the
// rest at their end. Whatever goes wrong is counted here and the count decides the exit status.
int failures = 0;

// The text is passed as an argument and not as the format, so a percent sign in a label or a box
// is printed as it stands.
void say(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }

// Reports and goes on: nothing is thrown, so one start of the program can show several faults.
// main reads the count after the last run.
void fault(const QString& text)
{
    ++failures;
    say(QStringLiteral("FAULT: ") + text);
}

QString fileConnection(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path);
}

// A new system database file with every table, empty; its connection string.
QString newSystemDatabase(const QString& path)
{
    db::CreateDatabaseFile(path);
    const QString cs = fileConnection(path);
    db::Connection c;
    c.Open(cs);
    // The system database is made at the current version whatever version the main one starts
    // from.
    for (const db::TableDef& t : schema::databaseAt(schema::Database::System, schema::Current))
        c.CreateTable(t);
    return cs;
}

// The scenario that came first: the labels of a run from 2.2 to 2.5.
void labelsFromTwoPointTwo(const QString& out)
{
    QTemporaryDir dir;
    // The script is filled before the run starts, and its answers are taken in order: No to the
    // first box, OK to the second.
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    boxes.activate([](const QString&) {});
    boxes.expectAnswer(ui::vbNo);
    boxes.expectAnswer(ui::vbOK);

    auto& s = core::session();
    const QString main = dir.filePath(QStringLiteral("CV.MDB"));
    db::CreateDatabaseFile(main);
    s.MainConnectionString = fileConnection(main);
    s.MainDatabaseFile = main;
    s.DataFolder = dir.path() + u'/';
    s.setDialect(true);
    {
        db::Connection c;
        c.Open(s.MainConnectionString);
        for (const db::TableDef& t : schema::databaseAt(schema::Database::Main, {2, 2}))
            c.CreateTable(t);
        // The run takes its starting point from this row, so it must agree with the tables created
        // just above: both are 2.2.
        c.Execute(
            QStringLiteral("INSERT INTO [Parameters] (ID, [Major Version Number], [Minor Version Number]) VALUES (1, 2, 2)"));
    }
    s.SystemConnectionString = newSystemDatabase(dir.filePath(QStringLiteral("VTSYS.MDB")));

    auto& w = ui::form<updater::frmCVUpdate>();
    w.UpgradeStarted = true; // the run below drives its labels, not its activation
    w.show();
    w.plan.steps = updater::ShellSteps();
    bool checking = false, adding = false;
    // the labels as a run leaves them at a check and at a change
    updater::RunContext run;
    run.target = {2, 5, 0};
    // The label is set before the picture is taken, so the picture shows the text that set it off.
    // The flag keeps the first match; later texts with the same name in them still change the
    // label but save nothing.
    run.statusSink = [&](const QString& t) {
        w.lblStatus->setText(t);
        if (!checking && t.contains(QLatin1String("Males_Accepted"))) {
            checking = true;
            shots::save(w, out + QStringLiteral("/updater-checking.png"));
        }
    };
    run.messageSink = [&](const QString& t) {
        w.lblMessage->setText(t);
        if (!adding && t.startsWith(QLatin1String("Adding Worker Criteria"))) {
            adding = true;
            shots::save(w, out + QStringLiteral("/updater-adding.png"));
        }
    };
    // There is no flag here, so each time the point is reached the picture is saved again under
    // the same name. The progress window is looked up at that moment, and if it is not there
    // nothing is saved.
    run.testPoint = [&](const char* point) {
        if (QByteArrayView(point) == "backup-progress")
            if (auto* p = ui::findForm<updater::frmCopyProgress>())
                shots::save(*p, out + QStringLiteral("/updater-backup.png"));
    };
    updater::RunUpgradeSteps(run, w.plan);
    run.releaseDatabase();
    // The sinks hold a reference to this window, so it may go only when the run has made its last
    // report.
    w.unload();
    // The script must be off before the full runs, whose boxes have to appear as real windows for
    // Person to find and answer.
    boxes.deactivate();
}

// A key pressed and let go on a widget, as the keyboard sends it.
void press(QWidget* target, int key, const QString& text = QString())
{
    // sendEvent works at once, so the key has had its effect when this returns. Both halves are
    // needed: a Qt button goes down when Space is pressed and clicks only when it is let go.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// A line edit inserts the text an event carries, so the key code can stay 0. "smith" is sent as
// five presses, each with its release.
void typeInto(QWidget* box, const QString& text)
{
    for (const QChar c : text)
        press(box, 0, QString(c));
}

// The key that goes to the window's focus.
void pressOnFocus(QWidget* window, int key)
{
    // The focus may be nowhere or in another window, for instance just after a box has come up.
    // The key then goes to the window itself and is not lost on a stranger.
    QWidget* f = QApplication::focusWidget();
    press(f && window->isAncestorOf(f) ? f : window, key);
}

// What a person at the keyboard does about each box and officer question
// of a run, with the texts of the run's labels and boxes printed in order.
class Person : public QObject {
public:
    // The run is blocked while a modal window is open, but that window's own event loop still
    // serves timers. That is how look() gets its turn, every 20 ms, in the middle of a run.
    Person(const QString& out, const QString& tag) : out_(out), tag_(tag)
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &Person::look);
        timer_.start();
    }

    // Pictures are taken in this run (the first run only).
    bool pictures = false;
    // The box texts and officer texts met, in order.
    QStringList met;
    // The labels shown, in order ("S: " status, "M: " message).
    QStringList labels;

    // To be called before the window is loaded, or the first labels are missed. The filter goes on
    // these two labels only, and eventFilter relies on that.
    void watch(updater::frmCVUpdate& w)
    {
        window_ = &w;
        w.lblStatus->installEventFilter(this);
        w.lblMessage->installEventFilter(this);
    }

    // The window as it stands, once.
    void picture(QWidget& w, const QString& name)
    {
        // A name is used once: if the same question comes up a second time, the first picture
        // stays.
        if (!pictures || taken_.contains(name))
            return;
        taken_ << name;
        shots::save(w, out_ + u'/' + name);
    }

protected:
    // Reads a label when it is painted, so what is listed is what was drawn; a text replaced
    // before a paint does not appear. Qt paints the same text again and again, so only a change
    // from the last one counts: a text painted three times in a row gives one line. Returning
    // false lets the label go on and paint itself.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && window_) {
            const bool status = o == window_->lblStatus;
            QString& last = status ? lastStatus_ : lastMessage_;
            const QString text = static_cast<QLabel*>(o)->text();
            if (text != last) {
                // An empty text is remembered too, though not listed. A text that comes back after
                // the label was blank is therefore listed a second time.
                last = text;
                if (!text.isEmpty()) {
                    labels << (status ? QStringLiteral("S: ") : QStringLiteral("M: ")) + text;
                    say(tag_ + (status ? QStringLiteral(" status: ") : QStringLiteral(" message: ")) + text);
                }
            }
        }
        return false;
    }

private:
    // Looks at the active modal window and answers it once. With no such window, or with one
    // already dealt with, the tick does nothing.
    void look()
    {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || m->property("answered").toBool())
            return;
        // Set before the answer, because answering can let events run and the timer would then
        // find the same window again. The mark sits on the window object, so a new box with the
        // same text starts without it.
        m->setProperty("answered", true);
        if (auto* box = qobject_cast<QMessageBox*>(m))
            answerBox(box);
        else if (auto* d = qobject_cast<reference::frmQuickProbationConvert*>(m))
            answerOfficer(d);
        else
            fault(QStringLiteral("an unknown window came up: ") + m->windowTitle());
    }

    void answerBox(QMessageBox* box)
    {
        const QString text = box->text();
        met << text;
        say(tag_ + QStringLiteral(" box \"") + box->windowTitle() + QStringLiteral("\": ") + text);
        // A box is known by how its text starts, since the rest can hold names and numbers. A null
        // picture means that none is taken.
        struct Known {
            const char* starts;
            const char* picture;
            int key;
        };
        // The first match wins, so the order counts: the question for 'Probation' also starts like
        // the general one for a case type below it. It must stand first to get its Yes and its
        // picture, while 'Diversion' falls through to the general line and gets No.
        static const Known known[] = {
            {"Unknown Case Type of '", nullptr, Qt::Key_Return},
            {"Will you be taking photos of your clients?", nullptr, Qt::Key_N},
            {"Errors detected during upgrade.", nullptr, Qt::Key_N},
            {"Make sure and update Completion Codes", "updater-completion-codes.png", Qt::Key_Return},
            {"Do you wish to auto assign file numbers? ", "updater-file-numbers.png", Qt::Key_Y},
            {"Do you wish to auto assign file numbers for the 'Probation'", "updater-case-type-numbers.png", Qt::Key_Y},
            {"Do you wish to auto assign file numbers for the '", nullptr, Qt::Key_N},
            {"Don't forget to go to Options and set the Work Minutes Increment.", "updater-work-minutes.png", Qt::Key_Return},
            {"Do you want to track your clients' ethnicity?", "updater-ethnicity.png", Qt::Key_Y},
            {"Remember to go to Administration, Auxiliary Tables, Office Locations", "updater-office-locations.png",
             Qt::Key_Return},
        };
        for (const Known& k : known)
            if (text.startsWith(QLatin1String(k.starts))) {
                // The picture comes before the key, which closes the box.
                if (k.picture)
                    picture(*box, QLatin1String(k.picture));
                // The box may be deleted long before the timer below fires. The QPointer is then
                // null, and the check reads no dead object.
                QPointer<QMessageBox> p(box);
                pressOnFocus(box, k.key);
                // If the key did nothing, the run would wait on the box without end. After three
                // seconds the box is reported and rejected, so the run can go on to its other
                // checks.
                QTimer::singleShot(3000, this, [this, p, text] {
                    if (p && p->isVisible()) {
                        fault(QStringLiteral("the box stayed after its key: ") + text);
                        p->reject();
                    }
                });
                return;
            }
        // Return is sent to an unexpected box as well, after the fault and the picture, so the run
        // is not left hanging on it.
        fault(QStringLiteral("a box nobody expected: ") + text);
        picture(*box, QStringLiteral("updater-unexpected-box.png"));
        pressOnFocus(box, Qt::Key_Return);
    }

    void answerOfficer(reference::frmQuickProbationConvert* d)
    {
        const QString text = d->txtOriginal->text();
        met << QStringLiteral("officer: ") + text;
        say(tag_ + QStringLiteral(" window \"") + d->windowTitle() + QStringLiteral("\" asks about: ") + text);
        // Activation and one round of events come first so that the focus has settled in this
        // window before keys are sent to it.
        d->activateWindow();
        QApplication::processEvents();
        if (text == QLatin1String("Smith, John Q"))
            picture(*d, QStringLiteral("updater-officer-question.png"));
        // Sets the focus on the first box, then walks to each box by Tab before typing. With
        // txtLastName and txtFirstName, the first needs no Tab because it already has the focus,
        // and the second is reached from there. Ten Tabs are the limit, so a box outside the tab
        // order ends in a fault and not in an endless loop.
        const auto fill = [&](QLineEdit* first, const QList<QPair<QLineEdit*, QString>>& values) {
            first->setFocus(Qt::TabFocusReason);
            for (const auto& [box, value] : values) {
                // Tab from box to box as a person does
                for (int i = 0; i < 10 && QApplication::focusWidget() != box; ++i)
                    pressOnFocus(d, Qt::Key_Tab);
                if (QApplication::focusWidget() != box)
                    fault(QStringLiteral("Tab does not reach ") + box->objectName());
                typeInto(box, value);
            }
            // Leaves the last box as well, so that anything done when a box loses the focus has
            // happened before the picture and before OK is looked at.
            pressOnFocus(d, Qt::Key_Tab);
        };
        // The whole text must match here, so "Smith, John" without the Q is another case and goes
        // to Ignore at the end of this chain. The values are typed in small letters, and the next
        // picture shows what the window makes of them.
        if (text == QLatin1String("Smith, John Q")) {
            fill(d->txtLastName, {{d->txtLastName, QStringLiteral("smith")}, {d->txtFirstName, QStringLiteral("john q")}});
            picture(*d, QStringLiteral("updater-officer-answered.png"));
        } else if (text.startsWith(QLatin1String("Smith 555"))) {
            fill(d->txtLastName, {{d->txtLastName, QStringLiteral("Smith")}, {d->txtPhoneNumber, QStringLiteral("555-1234")}});
        } else if (text == QLatin1String("Bunker")) {
            fill(d->txtLastName, {{d->txtLastName, QStringLiteral("Bunker")}});
        } else if (text.contains(QLatin1String("Dept"))) {
            press(d->cmdOrganization, Qt::Key_Space);
        } else {
            // Ignore ends the question by itself, hence the return: the OK below belongs to the
            // answers that filled something in.
            press(d->cmdIgnore, Qt::Key_Space);
            return;
        }
        if (!d->cmdOK->isEnabled())
            fault(QStringLiteral("OK is not available after the answer to ") + text);
        press(d->cmdOK, Qt::Key_Space);
    }

    QString out_, tag_;
    QTimer timer_;
    // A QPointer, because the window goes at the end of its run while this object lives on; it
    // then reads as null and eventFilter leaves the labels alone.
    QPointer<updater::frmCVUpdate> window_;
    QString lastStatus_, lastMessage_;
    QStringList taken_;
};

// A data folder with the users and system databases CV keeps beside the
// main one; the session points at it as CV's would.
void useFolder(const QString& folder)
{
    auto& s = core::session();
    // The folder comes in without a slash at its end, and DataFolder is kept with one. The main
    // database is only named here; upgradeRun creates the file, or points the session at a server
    // instead.
    s.DataFolder = folder + u'/';
    s.MainDatabaseFile = folder + QStringLiteral("/CV.MDB");
    s.MainConnectionString = fileConnection(s.MainDatabaseFile);
    s.IsAccess = true;
    s.setDialect(true);
    const QString users = folder + QStringLiteral("/CV_USERS.MDB");
    db::CreateDatabaseFile(users);
    s.UsersConnectionString = fileConnection(users);
    {
        db::Connection c;
        c.Open(s.UsersConnectionString);
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Users, u"Application User List"), schema::Current));
        // The ID is the one runCVUpdate puts into the session as the current user, so the two must
        // stay the same.
        c.Execute(
            QStringLiteral("INSERT INTO [Application User List] (ID, [User Name], [Allow Access]) VALUES (1, 'DSMITH', 1)"));
    }
    s.SystemConnectionString = newSystemDatabase(folder + QStringLiteral("/VTSYS.MDB"));
    // The three rows hang together by their numbers: the region refers to country 1, and the local
    // region to country 1 and region 1.
    db::Connection c;
    c.Open(s.SystemConnectionString);
    c.Execute(QStringLiteral("INSERT INTO Countries (ID, Name) VALUES (1, 'United States')"));
    c.Execute(QStringLiteral("INSERT INTO [National Administrative Regions] (ID, [Country ID], Abbreviation, Name) VALUES "
                             "(1, 1, 'OH', 'Ohio')"));
    c.Execute(QStringLiteral("INSERT INTO [Local Administrative Regions] ([Country ID], [Region ID], Name) VALUES "
                             "(1, 1, 'Montgomery')"));
}

// Draws a small picture and returns it as PNG bytes, so no image file is needed beside the
// program. The painter is ended before the image is saved, because Qt wants painting finished
// before the image is used elsewhere.
QByteArray photo()
{
    QImage image(48, 64, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QPainter p(&image);
    p.fillRect(12, 10, 24, 28, QColor(230, 200, 170));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void exec(db::Connection& c, const QString& sql, const db::Params& params = {}) { c.Execute(sql, params); }

// The main database as at v with a few clients, cases with restitution and
// file numbers, numbered fee payments and (before 2.2) free-text officers.
void fillMain(db::Connection& c, schema::Version v)
{
    // The tables come from the schema as at v, so the statements below may name only columns that
    // version has. That is why some of them depend on v.
    for (const db::TableDef& t : schema::databaseAt(schema::Database::Main, v))
        c.CreateTable(t);
    exec(c,
         QStringLiteral("INSERT INTO [Parameters] (ID, Licensee, [Major Version Number], [Minor Version Number], "
                        "[Revision Number]) VALUES (1, 'Montgomery County Community Service', ?, ?, 0)"),
         {db::Value(v.major), db::Value(v.minor)});
    // True for 1.x, where the two settings and the case type rows below are left out.
    const bool old = v.major < 2;
    if (!old)
        exec(c, QStringLiteral("UPDATE [Parameters] SET [Use File Number] = ?, [Data Initialized] = ? WHERE ID = 1"),
             {db::Value(true), db::Value(true)});
    struct Client {
        int id;
        const char* type;
        const char* last;
        const char* first;
    };
    // Only client 1 gets a photograph, and only below 2.7; the others have Null there. upgradeRun
    // uses the same limit when it looks for Photos/1.bmp, so the two conditions must be changed
    // together.
    for (const Client& k : {Client{1, "A", "Abernathy-Castellanos", "Maximiliano Alejandro"}, Client{2, "A", "Okonkwo", "Adaeze"},
                            Client{3, "J", "Lindqvist", "Sören"}})
        exec(c, QStringLiteral("INSERT INTO Clients (ID, Type, [Last Name], [First Name], Photograph) VALUES (?, ?, ?, ?, ?)"),
             {db::Value(k.id), db::Value(k.type), db::Value(k.last), db::Value(k.first),
              k.id == 1 && v < schema::Version{2, 7} ? db::Value(photo()) : db::Value()});
    if (!old) {
        exec(c, QStringLiteral("INSERT INTO [Case Types] (ID, Code, Description) VALUES (1, 'P', 'Probation'), "
                               "(2, 'D', 'Diversion')"));
    }
    struct Case {
        int id, client;
        const char* type;
        const char* officer;
        int completion; // 0: open
        int fileNumber;
        double restitution;
    };
    // The officer texts cover a full name, a name with a phone number, a single word, an
    // organization, a name without its initial and one the other way round with two spaces. File
    // numbers are out of order: the highest is 12 for "P" and 9 for "D", and case 5 has none.
    // answerOfficer knows several of these texts, so a change here needs one there.
    const Case cases[] = {
        {1, 1, "P", "Smith, John Q", 0, 7, 150},
        {2, 2, "P", "Smith 555-1234", 0, 12, 0},
        {3, 3, "D", "Bunker", 0, 9, 0},
        {4, 1, "P", "Smith, John", 1, 3, 75.25},
        {5, 2, "D", "County Probation Dept.", 0, 0, 0},
        {6, 3, "P", "John  Smith", 0, 4, 0},
    };
    // The case's number is also its day in March 2001, so 1 to 6 give six different dates. Numbers
    // above 31 would not make a valid date.
    for (const Case& k : cases) {
        exec(c,
             QStringLiteral("INSERT INTO Cases (ID, [People ID], [Case Type], [Completion Code], [File Number], [Total "
                            "Restitution], [Date Referred]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {db::Value(k.id), db::Value(k.client), db::Value(k.type), db::Value(k.completion), db::Value(k.fileNumber),
              db::Value(k.restitution), db::Value(QDate(2001, 3, k.id))});
        // The free-text officer is written only below 2.2; from 2.2 on the texts in the list are
        // not used.
        if (v < schema::Version{2, 2})
            exec(c, QStringLiteral("UPDATE Cases SET [Probation Officer] = ? WHERE ID = ?"),
                 {db::Value(k.officer), db::Value(k.id)});
    }
    // All three payments belong to case 1 and make 20 + 30 + 50 = 100 of the 150 ordered. Case 4
    // has 75.25 ordered and nothing paid, so the printed restitution orders can be checked by
    // hand.
    exec(c,
         QStringLiteral("INSERT INTO [Restitution Received] (ID, [Case ID], [Amount Received], [Date Received]) VALUES "
                        "(1, 1, 20, ?), (2, 1, 30, ?), (3, 1, 50, ?)"),
         {db::Value(QDate(2001, 4, 1)), db::Value(QDate(2001, 5, 1)), db::Value(QDate(2001, 6, 1))});
    // Receipt number 3 is there twice, for payments of different cases and clients, so the run
    // meets a duplicate as well as the single number 7.
    exec(c,
         QStringLiteral("INSERT INTO [Payments Received] (ID, [Case ID], [Client ID], [Payment Date], [Payment Amount], "
                        "Description, [Receipt Number]) VALUES (1, 1, 1, ?, 25, 'Court fee', 7), "
                        "(2, 2, 2, ?, 10, 'Supervision fee', 3), (3, 4, 1, ?, 15, 'Returned check fee', 3)"),
         {db::Value(QDate(2001, 4, 2)), db::Value(QDate(2001, 4, 3)), db::Value(QDate(2001, 4, 4))});
}

// The main database against a new installation's: every table with its
// columns (name, type, width, nullability) and indexes, and the version.
void compareWithNewInstallation(db::Connection& c, const QString& tag)
{
    // Compares names and definitions, not rows. Each difference is reported on its own and the
    // comparison goes on with the next table.
    const QList<db::TableDef> tables = schema::databaseAt(schema::Database::Main, schema::Current);
    QStringList want, got = c.catalog().tableNames();
    for (const auto& t : tables)
        want << t.name;
    // Both lists are sorted without regard to case, so that they line up, but the comparison after
    // it does regard case: a table whose name differs only in its capitals is a fault.
    want.sort(Qt::CaseInsensitive);
    got.sort(Qt::CaseInsensitive);
    if (got != want)
        fault(tag + QStringLiteral(": the tables differ: ") + got.join(u',') + QStringLiteral(" / ") + want.join(u','));
    // Puts a column into one string, so that a difference can be printed as it is compared. A
    // required column of width 50 ends in ":50!" and one that may be Null in ":50". An AutoNumber
    // column never gets the mark, whatever its nullability says.
    const auto text = [](const QString& name, db::ColumnType type, int width, bool nullable) -> QString {
        return name + u':' + QString::fromLatin1(db::columnTypeName(type)) + u':' + QString::number(width)
               + (nullable || type == db::ColumnType::AutoNumber ? "" : "!");
    };
    int differ = 0;
    for (const db::TableDef& t : tables) {
        const db::CatalogTable* made = c.catalog().table(t.name);
        // A table that is not there has been reported with the list of names above, so it is
        // passed over here and not counted in differ.
        if (!made)
            continue;
        QStringList wantColumns, gotColumns, wantIndexes, gotIndexes;
        for (const auto& col : t.columns)
            wantColumns << text(col.name, col.type, col.width, col.nullable);
        for (const auto& col : made->columns)
            gotColumns << text(col.name, col.type, col.width, col.nullable);
        for (const auto& i : t.indexes)
            wantIndexes << i.name + u'(' + i.columns.join(u',') + u')';
        for (const auto& i : c.IndexDefinitions(t.name))
            gotIndexes << i.name + u'(' + i.columns.join(u',') + u')';
        // Only the indexes are sorted. Their order in a table does not matter, but the order of
        // the table's columns does, and so does that of the columns inside one index.
        wantIndexes.sort();
        gotIndexes.sort();
        if (gotColumns != wantColumns) {
            // Counted once for columns and once for indexes, so a table that differs in both adds
            // two to the number printed at the end.
            ++differ;
            fault(tag + u' ' + t.name + QStringLiteral(" columns: ") + gotColumns.join(u' ') + QStringLiteral(" / new: ")
                  + wantColumns.join(u' '));
        }
        if (gotIndexes != wantIndexes) {
            ++differ;
            fault(tag + u' ' + t.name + QStringLiteral(" indexes: ") + gotIndexes.join(u' ') + QStringLiteral(" / new: ")
                  + wantIndexes.join(u' '));
        }
    }
    const db::ResultTable r = c.Query(QStringLiteral(
        "SELECT [Major Version Number], [Minor Version Number], [Revision Number] FROM [Parameters] WHERE ID = 1"));
    // Without a row the version reads "none", which cannot equal the program's, so a lost row is a
    // fault and not a crash.
    const QString stored = r.rows.empty()
                               ? QStringLiteral("none")
                               : r.rows[0][0].toString() + u'.' + r.rows[0][1].toString() + u'.' + r.rows[0][2].toString();
    // The hand-off lines from the eighth on are the parts of the program's version. Joined with
    // dots they have the same form as the text read from the database.
    const QStringList program = startup::HandoffLines().mid(7);
    if (stored != program.join(u'.'))
        fault(tag + QStringLiteral(": the database reads version ") + stored + QStringLiteral(", the program is ")
              + program.join(u'.'));
    say(tag + QStringLiteral(": version ") + stored + QStringLiteral(", ") + QString::number(tables.size())
        + QStringLiteral(" tables compared with a new installation, ") + QString::number(differ) + QStringLiteral(" differ"));
}

// Only prints; nothing here is judged or counted. Null is written out as a word so that it can be
// told from an empty text.
void dumpRows(db::Connection& c, const QString& tag, const QString& sql)
{
    for (const auto& row : c.Query(sql).rows) {
        QStringList cols;
        for (const db::Value& v : row)
            cols << (v.isNull() ? QStringLiteral("Null") : v.toString());
        say(tag + QStringLiteral("   ") + cols.join(u'|'));
    }
}

// CVUpdate as CV starts it: the hand-off file, the window loaded with its
// path in double quotes, and the run made on its activation.
void runCVUpdate(Person& person)
{
    // Set before the hand-off file is written, and equal to the ID of the user row made in
    // useFolder.
    core::session().CurrentUserID = 1;
    const QString handoff = startup::WriteHandoffFile();
    // Without the file there is nothing to start the window with. upgradeRun still makes its
    // checks afterwards, so more faults are likely to follow this one.
    if (handoff.isEmpty()) {
        fault(QStringLiteral("no hand-off file"));
        return;
    }
    auto& w = ui::form<updater::frmCVUpdate>();
    w.plan = updater::StandardUpgradePlan();
    person.watch(w);
    bool checked = false, changed = false;
    // This function refers to local variables, so the window must be gone before they are; the
    // loop below waits for that.
    w.testPoint = [&](const char* point) {
        if (QByteArrayView(point) == "backup-progress" && !checked) {
            checked = true; // the backup is taken at a check, before its change
            person.picture(w, QStringLiteral("updater-1x-checking.png"));
        }
    };
    // The observer is called when the run pauses, which is when the label of a finished change is
    // on view. The window is looked up before its label is read, since a pause could also come
    // when it no longer exists.
    platform::clock().setSleepObserver([&](int) {
        // the second's pause after a change, the change still shown
        if (!changed && ui::findForm<updater::frmCVUpdate>() && !w.lblMessage->text().isEmpty()
            && w.lblMessage->text().contains(QLatin1String("Probation_Officers"))) {
            changed = true;
            person.picture(w, QStringLiteral("updater-1x-adding.png"));
        }
    });
    // as the program does: the load, then the event loop until the window goes
    QEventLoop loop;
    // The window is polled for every 50 ms, and the local loop ends when it is no longer found.
    // These timer events are also served while the run has a modal box open, but the window is
    // then still there and nothing happens.
    QTimer gone;
    gone.setInterval(50);
    QObject::connect(&gone, &QTimer::timeout, &loop, [&] {
        if (!ui::findForm<updater::frmCVUpdate>())
            loop.quit();
    });
    gone.start();
    // Called from inside the loop and not before it, so that whatever the load starts finds an
    // event loop running.
    QTimer::singleShot(0, &loop, [&] { w.Form_Load(u'"' + handoff + u'"'); });
    loop.exec();
    // The observer refers to variables of this function and the clock outlives them, so it is
    // taken off before the return.
    platform::clock().setSleepObserver({});
    if (ui::findForm<updater::frmCVUpdate>())
        fault(QStringLiteral("the window stayed after the run"));
    if (QFileInfo::exists(handoff))
        fault(QStringLiteral("the hand-off file stayed: CV would wait for ever"));
    // The status is read after the loop, when the window has gone and the run has had its say.
    if (updater::exitStatus() != 0)
        fault(QStringLiteral("CVUpdate ends with status ") + QString::number(updater::exitStatus()));
}

// A run from `from`; `server` is the conninfo of a PostgreSQL cluster for a
// server database, empty for a data folder.
void upgradeRun(const QString& out, schema::Version from, bool pictures, const QString& server = QString())
{
    const QString tag =
        QStringLiteral("[") + from.toString() + (server.isEmpty() ? QStringLiteral(" folder]") : QStringLiteral(" server]"));
    // A server run has a folder too, because the users and system databases are still files. It is
    // removed with all its content when the function ends.
    QTemporaryDir dir;
    useFolder(dir.path());
    QString serverDatabase;
    if (server.isEmpty()) {
        db::CreateDatabaseFile(core::session().MainDatabaseFile);
    } else {
        // Takes what follows "key=" up to the next space: "host=db port=5432" gives "db" and
        // "5432", and so the Data Source "db:5432". A key that is not there gives an empty text.
        const auto field = [&](const char* key) {
            return QRegularExpression(QLatin1String(key) + QStringLiteral("=(\\S+)")).match(server).captured(1);
        };
        serverDatabase = QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=%1:%2;Persist Security "
                                        "Info=False;Initial Catalog=corvane_shots;")
                             .arg(field("host"), field("port"));
        // A database left by a run that broke off is dropped first, so the tables are always
        // created in an empty one.
        if (db::ServerDatabaseExists(serverDatabase))
            db::DropServerDatabase(serverDatabase);
        db::CreateServerDatabase(serverDatabase);
        // useFolder has pointed the session at a file; for a server run the connection and the
        // dialect must be changed before the database is filled.
        auto& s = core::session();
        s.MainConnectionString = serverDatabase;
        s.setDialect(false);
    }
    {
        // The scope closes this connection before CVUpdate opens the same database.
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        fillMain(c, from);
    }
    // Made before the run, so that its timer is already going when the first box comes up.
    Person person(out, tag);
    person.pictures = pictures;
    runCVUpdate(person);

    // Both spellings are asked for, but each file on disk is listed once. A folder run must leave
    // exactly one copy, however many steps needed one, and a server run none.
    const QStringList copies =
        QDir(dir.path()).entryList({QStringLiteral("Copy of CV.mdb"), QStringLiteral("Copy of CV.MDB")}, QDir::Files);
    say(tag + QStringLiteral(" files: ") + QDir(dir.path()).entryList(QDir::Files).join(QStringLiteral(", ")));
    if (copies.size() != (server.isEmpty() ? 1 : 0))
        fault(tag + QStringLiteral(": \"Copy of CV.mdb\" is there ") + QString::number(copies.size()) + QStringLiteral(" times"));
    // A QImage is null both when the file is missing and when it cannot be read as a picture, so
    // one test covers the two.
    if (from < schema::Version{2, 7} && QImage(dir.filePath(QStringLiteral("Photos/1.bmp"))).isNull())
        fault(tag + QStringLiteral(": the photo of client 1 is not in Photos"));
    db::Connection c;
    c.Open(core::session().MainConnectionString);
    compareWithNewInstallation(c, tag);
    say(tag + QStringLiteral(" officers:"));
    dumpRows(c, tag,
             QStringLiteral("SELECT ID, Last_Name, First_Name, Organization, Phone_Number, Inactive FROM "
                            "Probation_Officers ORDER BY ID"));
    say(tag + QStringLiteral(" cases (ID, officer, alert):"));
    dumpRows(c, tag, QStringLiteral("SELECT ID, Probation_Officer_ID, Alert_Message FROM Cases ORDER BY ID"));
    say(tag + QStringLiteral(" receipts:"));
    dumpRows(c, tag, QStringLiteral("SELECT [Receipt Number], [Fee Payment ID], Receipt_Date FROM Receipts ORDER BY ID"));
    say(tag + QStringLiteral(" restitution orders:"));
    dumpRows(c, tag, QStringLiteral("SELECT [Case ID], Total, Paid FROM [Restitution Orders] ORDER BY ID"));
    say(tag + QStringLiteral(" case types:"));
    dumpRows(c, tag,
             QStringLiteral("SELECT Code, Description, Auto_Assign_File_Number, Last_File_Number_Assigned FROM [Case "
                            "Types] ORDER BY ID"));
    say(tag
        + QStringLiteral(" settings (auto file numbers, last file number, ethnicity, waiting list, receipt copies, "
                         "photos):"));
    dumpRows(c, tag,
             QStringLiteral("SELECT Auto_Assign_File_Number, Last_File_Number_Assigned, Track_Ethnicity, "
                            "Use_Waiting_List, Receipt_Copies, Capture_Photos FROM Parameters WHERE ID = 1"));
    say(tag + QStringLiteral(" office locations:"));
    dumpRows(c, tag, QStringLiteral("SELECT ID, Location_Name FROM Office_Locations ORDER BY ID"));
    // Closed by hand because c lives to the end of the function, and PostgreSQL does not drop a
    // database that still has a connection open.
    c.Close();
    // Clears the program-wide state, the message box title and the clock's speed among it, which
    // is why main sets both again before each run. The connection string for the drop below is a
    // local copy and is not affected.
    platform::AppContext::instance().reset();
    if (!serverDatabase.isEmpty())
        db::DropServerDatabase(serverDatabase);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when QApplication is constructed, so it has to be set before that. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // or under Xvfb with xcb
    QTemporaryDir dir;
    // The configuration folder is a temporary one that goes when the program ends. It is set
    // first, before anything that could ask for it.
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    const QString out = shots::outputFolder(argc, argv, "updater_screenshots");
    if (out.isEmpty())
        return 2;
    ui::setProgramTitle(QStringLiteral("CVUpdate"));
    platform::clock().setSpeedFactor(0);
    labelsFromTwoPointTwo(out);
    ui::setProgramTitle(QStringLiteral("CVUpdate"));
    platform::clock().setSpeedFactor(0);
    // Only this run takes pictures. Its files have fixed names, so a second run with pictures
    // would save over them.
    upgradeRun(out, {1, 0}, true);
    ui::setProgramTitle(QStringLiteral("CVUpdate"));
    platform::clock().setSpeedFactor(0);
    upgradeRun(out, {2, 5}, false);
    // Without a conninfo the server run is left out, and that is not counted as a fault.
    const QString server = qEnvironmentVariable("CORVANE_TEST_PG");
    if (!server.isEmpty()) {
        ui::setProgramTitle(QStringLiteral("CVUpdate"));
        platform::clock().setSpeedFactor(0);
        upgradeRun(out, {2, 17}, false, server);
    }
    say(QString::number(failures) + QStringLiteral(" fault(s)"));
    // 1 means that a run or a comparison failed; the 2 returned above means that there was no
    // output folder and nothing was run.
    return failures == 0 ? 0 : 1;
}
