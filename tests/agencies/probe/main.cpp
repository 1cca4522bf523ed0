// The second workstation of the agency tests: another user with the agency
// window on the same database. Takes "<main connection string> <user>
// <workstation> <computer> <system connection string>" and reads one
// command per line:
//   open ID       opens the agency window on the agency
//   name TEXT     types the agency's name and presses OK
//   cancel        presses Cancel
//   remove ID     removes the agency as the agency list does, Yes to its question
//   hold ID [TABLE] keeps the agency's row (or a row of TABLE, "+" for a blank)
//                 claimed, as an edit in progress does
//   release       lets the held row go
//   schedule ID   writes a work schedule of the agency, as the schedule window does
//   quit
// and answers "ok <result>" (the window's state: editable, readonly, closed;
// after remove: removed or kept; held, released) followed by " | <box text>"
// for each message box met (answered as Escape would unless said above),
// line breaks shown as "/".
#include "agencies/AgencyRemoval.h"
#include "agencies/frmAgencyMaint.h"
#include "support/OffscreenApplication.h"
#include "support/ProbeSession.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QLineEdit>

#include <memory>

using agencies::frmAgencyMaint;

int main(int argc, char** argv)
{
    testenv::OffscreenApplication app(argc, argv);
    if (!probe::startSession(argc, argv, 6))
        return 2;
    core::Session& s = core::session();
    s.SystemConnectionString = QString::fromUtf8(argv[5]);
    s.SystemDataFolder = QStringLiteral("/");
    s.SystemDatabaseFound = true;
    platform::clock().setSpeedFactor(0);

    db::Connection holder;
    std::unique_ptr<db::Recordset> held;
    return probe::serve([&](const QString& command, const QStringList& w, std::size_t before) {
        QString result;
        if (w[0] == QLatin1String("open") && w.size() > 1) {
            auto& f = ui::form<frmAgencyMaint>();
            f.setOpenRequest(core::OpenRequest::record(w[1].toInt()));
            f.Form_Activate();
        } else if (w[0] == QLatin1String("name") && w.size() > 1) {
            if (auto* f = ui::findForm<frmAgencyMaint>()) {
                f->controls().Text8->setText(command.mid(5));
                f->OkButton_Click();
            }
        } else if (w[0] == QLatin1String("cancel")) {
            if (auto* f = ui::findForm<frmAgencyMaint>())
                f->CancelButton_Click();
        } else if (w[0] == QLatin1String("remove") && w.size() > 1) {
            probe::boxes().expectAnswer(ui::vbYes, QStringLiteral("Are you sure you want to remove agency entry?"));
            result = agencies::RemoveAgency(w[1].toInt()) ? QStringLiteral("removed") : QStringLiteral("kept");
        } else if (w[0] == QLatin1String("hold") && w.size() > 1) {
            holder.Open(s.MainConnectionString);
            held = std::make_unique<db::Recordset>();
            // hold ID [TABLE]: the agency, or a row of TABLE ("+" for a blank)
            const QString table = w.size() > 2 ? QString(w[2]).replace(u'+', u' ') : QStringLiteral("Agencies");
            held->Open(QStringLiteral("SELECT * FROM [%1] WHERE ID = ?").arg(table), holder, db::CursorType::Keyset,
                       db::LockType::Optimistic, {db::Value(w[1].toInt())});
            held->Fields(1) = held->Fields(1).value();
            result = QStringLiteral("held");
        } else if (w[0] == QLatin1String("release")) {
            held.reset();
            holder.Close();
            result = QStringLiteral("released");
        } else if (w[0] == QLatin1String("schedule") && w.size() > 1) {
            db::Connection c;
            c.Open(s.MainConnectionString);
            c.Execute(QStringLiteral(
                          "INSERT INTO [Work Schedules] ([Agency ID], [Client ID], [Case ID], Completed) VALUES (?, 1, 1, ?)"),
                      {db::Value(w[1].toInt()), db::Value(false)});
            result = QStringLiteral("scheduled");
        }
        QApplication::processEvents();
        if (result.isEmpty())
            result = probe::windowState<frmAgencyMaint>();
        return QString(QStringLiteral("ok ") + result + probe::boxTexts(before));
    });
}
