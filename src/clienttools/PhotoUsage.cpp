/*
 * Counts clients by state and, when asked, deletes the photos of those whose cases all ended
 * before a cutoff, and photos that belong to no client. The photo folder is listed on the side
 * while case facts are read and grouped by client; the client pass then joins both with the client
 * rows in chunks, and the orphan pass goes the other way, from files to clients. All counts gather
 * in one result, which also carries a stop or an error text. Progress and waiting go through the
 * caller's event hooks.
 */
#include "clienttools/PhotoUsage.h"

#include "core/FileTools.h"
#include "core/HeldRows.h"
#include "platform/base/Paths.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MsgBox.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <future>
#include <limits>
#include <vector>

namespace clienttools {

namespace {

// The zero date: the latest completion of cases none of which has a date.
const QDate kZeroDate(1899, 12, 30);
// Also the size of a chunk in clientPass, and so the largest number of IDs in one held-rows query.
constexpr int kClientsPerStep = 100;
constexpr int kFilesPerStep = 25;

// The defaults matter: a lookup for a client without cases returns them, meaning no cases, not
// active, and no completion date.
struct CaseFacts {
    long cases = 0;
    bool active = false;
    QDate latest = kZeroDate;
};

// The photo folder's ".bmp" files, by name, and the photo of each client
// ID: the first file in that order whose name is the ID in any case.
struct PhotoFolder {
    QStringList files;
    QHash<int, QString> byClient;
};

// The client ID a photo name stands for, as "<ID>.bmp" spells it in any
// letter case: digits without a leading zero, a minus before a negative one.
std::optional<int> clientOfPhotoName(QStringView name)
{
    if (name.size() < 5 || !name.endsWith(u".bmp", Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView number = name.chopped(4);
    const QStringView digits = number.startsWith(u'-') ? number.mid(1) : number;
    // "0.bmp" is accepted as client 0, while "007.bmp" and "-0.bmp" are refused, so each ID has
    // one spelling apart from letter case.
    if (digits.isEmpty() || (digits.front() == u'0' && (digits.size() > 1 || digits.size() != number.size())))
        return std::nullopt;
    for (const QChar ch : digits)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    bool ok = false;
    const int id = number.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

PhotoFolder listPhotoFolder(const QString& folder)
{
    PhotoFolder photos;
    photos.files = platform::filesEndingIn(folder, u".bmp");
    // The sort makes the choice below repeatable. QString compares by character code, so where
    // "12.BMP" and "12.bmp" are both listed, the capitals come first and that file becomes the
    // photo of client 12.
    std::sort(photos.files.begin(), photos.files.end());
    for (const QString& f : photos.files)
        if (const std::optional<int> id = clientOfPhotoName(f); id && !photos.byClient.contains(*id))
            photos.byClient.insert(*id, f);
    return photos;
}

struct ClientRow {
    int id = 0;
    bool archived = false;
    bool deceased = false;
    QString lastName, firstName;
};

// The errors that may pass by themselves when another user's work ends. Others go up to go() and
// end the run.
bool isRetried(const db::DbError& e) { return e.number() == db::err::Busy || e.number() == db::err::Timeout; }

QString errorText(const db::DbError& e)
{
    return QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("\n\n") + e.description();
}

// Made for a single go(): the counts and the stopped flag are not reset. It keeps references to
// the connection, options and events, which must outlive it.
class PhotoUsageScan {
public:
    PhotoUsageScan(db::Connection& c, const QString& folder, const PhotoUsageOptions& o, const PhotoUsageEvents& e)
        : c_(c), folder_(folder), o_(o), e_(e)
    {
    }

    PhotoUsageRun go()
    {
        // The lambda has its own copy of the folder, so the listing does not touch this object
        // from another thread. If a read throws, the future's destructor waits for a listing that
        // is still running before the error is stored. Counts gathered up to then stay in the
        // result.
        try {
            // the folder is listed while the server works on the first read
            std::future<PhotoFolder> listing = std::async([folder = folder_] { return listPhotoFolder(folder); });
            if (o_.archived || o_.deceased || o_.inactive) {
                const bool read = readCases();
                photos_ = listing.get();
                if (!read || !clientPass())
                    return result_;
                if (!show())
                    return stop();
            }
            // A future gives its value once and is no longer valid after get(), so this fetches
            // the listing only when the client pass was not asked for.
            if (listing.valid())
                photos_ = listing.get();
            if (o_.orphans && !orphanPass())
                return result_;
        } catch (const db::DbError& e) {
            result_.error = errorText(e);
        }
        return result_;
    }

private:
    PhotoUsageCounts& n() { return result_.counts; }
    PhotoUsageRun& stop()
    {
        result_.stopped = true;
        return result_;
    }
    // Without a progress hook the run goes on; a hook returning false asks for a stop.
    bool show() { return !e_.progress || e_.progress(n()); }

    // Reads with the busy retry: a busy or timed-out read is tried again
    // while the window lets it (waitBusy); nothing when given up.
    std::optional<db::ResultTable> query(const QString& sql, const db::Params& params = {})
    {
        for (;;) {
            try {
                return c_.Query(sql, params);
            } catch (const db::DbError& e) {
                if (!isRetried(e))
                    throw;
                // Three ways on from a busy read: the hook says yes and the loop tries again, it
                // says no and the run counts as stopped, or there is no hook and the error is
                // thrown to the caller.
                if (e_.waitBusy && !e_.waitBusy()) {
                    result_.stopped = true;
                    return std::nullopt;
                }
                if (!e_.waitBusy)
                    throw;
            }
        }
    }

    // An unknown ID gives an empty string, which the callers read as having no photo.
    QString photoOf(int id) const { return photos_.byClient.value(id); }

    bool readCases()
    {
        // One row per client. A case counts as active when its completion code is null or 0, and
        // MAX makes one such case enough: codes 3 and 0 give Active 1. MAX skips null dates, so
        // Latest is null only when no case of the client has one.
        const auto rows =
            query(QStringLiteral("SELECT [People ID], COUNT(*) AS Cases, "
                                 "MAX(CASE WHEN [Completion Code] IS NULL OR [Completion Code] = 0 THEN 1 ELSE 0 END) AS Active, "
                                 "MAX([Date Completed]) AS Latest FROM Cases GROUP BY [People ID]"));
        if (!rows)
            return false;
        const db::Column people(*rows, u"People ID"), count(*rows, u"Cases"), active(*rows, u"Active"), latest(*rows, u"Latest");
        cases_.reserve(qsizetype(rows->rows.size()));
        for (const auto& r : rows->rows) {
            // Cases without a client form a group with a null key, which stands for nobody.
            if (people(r).isNull())
                continue;
            CaseFacts f;
            f.cases = long(count(r).toLong());
            f.active = active(r).toLong() != 0;
            // Without any date the zero date stays, which lies before any ordinary cutoff, so
            // finished cases lacking a date do not keep a photo.
            if (!latest(r).isNull())
                f.latest = latest(r).toDate();
            cases_.insert(int(people(r).toLong()), f);
        }
        return true;
    }

    // Must accept every client for whom groupPass or inactivePass would call removePhoto. If the
    // conditions drift apart, a photo could be deleted whose client was not looked up in heldOf.
    bool removableCandidate(const ClientRow& row) const
    {
        if (photoOf(row.id).isEmpty())
            return false;
        if (!((o_.archived && row.archived) || (o_.deceased && row.deceased) || o_.inactive))
            return false;
        const CaseFacts f = cases_.value(row.id);
        // A last completion on the cutoff day itself keeps the photo, and so does having no cases
        // at all.
        return !f.active && f.cases > 0 && f.latest < o_.cutoff;
    }

    // Of the chunk's clients whose photo would go, those a window elsewhere
    // holds: one look in a short transaction.
    QSet<int> heldOf(const std::vector<ClientRow>& chunk)
    {
        // Builds "ID IN (?, ?, ?)" with one parameter per candidate. No removal or no candidate
        // returns early, as an empty list would not be valid SQL and there is nothing to look up.
        QSet<int> held;
        if (!o_.remove)
            return held;
        db::Params ids;
        QString in;
        for (const ClientRow& row : chunk) {
            if (!removableCandidate(row))
                continue;
            in += in.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            ids.push_back(db::Value(row.id));
        }
        if (ids.empty())
            return held;
        for (;;) {
            try {
                c_.BeginTransaction();
                const core::HeldRows rows =
                    core::FindHeldRows(c_, {QStringLiteral("Clients"), QStringLiteral("ID IN (") + in + u')', ids, {}});
                // The transaction only serves the look and changes nothing to be kept, so it is
                // rolled back on success too.
                c_.RollbackTransaction();
                for (qint64 id : rows.held)
                    held.insert(int(id));
                return held;
            } catch (const db::DbError& e) {
                // The rollback comes before the wait, so no transaction stays open while the hook
                // runs. The set is filled only after a look that succeeded, so a new try starts
                // with an empty one.
                if (c_.InTransaction())
                    c_.RollbackTransaction();
                if (!isRetried(e) || !e_.waitBusy)
                    throw;
                if (!e_.waitBusy()) {
                    // The set returned here is empty and does not mean that nobody is held; the
                    // caller has to look at the stopped flag before using it.
                    result_.stopped = true;
                    return held;
                }
            }
        }
    }

    // Deletes a client's photo unless a window elsewhere holds the client; a
    // file that cannot go is told.
    void removePhoto(int id)
    {
        // The folder and name are joined without a separator, so the folder passed in must end in
        // one.
        const QString path = folder_ + photoOf(id);
        if (held_.contains(id)) {
            ++n().keptOpenElsewhere;
            return;
        }
        if (core::DeleteFileChecked(path)) {
            ++n().removed;
            // Forgetting the photo keeps a client in several groups from having it deleted twice.
            // With removal on, a later group then sees no photo and does not count the client as
            // removable.
            photos_.byClient.remove(id);
        } else {
            ui::MsgBox(QStringLiteral("Unable to remove '") + path + QStringLiteral("'."), ui::vbCritical);
        }
    }

    // The archived and deceased passes: `count` and `removable` of the group.
    void groupPass(const ClientRow& row, const char* group, long& count, long& removable)
    {
        // The group's total includes clients without a photo, and is raised before the active
        // cases are looked at.
        ++count;
        if (photoOf(row.id).isEmpty())
            return;
        const CaseFacts f = cases_.value(row.id);
        if (f.active) {
            ui::MsgBox(QString::fromLatin1(group) + QStringLiteral(" Client #") + QString::number(row.id) + u'(' + row.lastName
                           + u',' + row.firstName + QStringLiteral(") has at least 1 active case. Skipped."),
                       ui::vbCritical);
            return;
        }
        if (f.cases > 0 && f.latest < o_.cutoff) {
            ++removable;
            if (o_.remove)
                removePhoto(row.id);
        }
    }

    // Puts each client under either active or inactive. Unlike groupPass, it shows no message for
    // active cases, since these are an expected part of this analysis.
    void inactivePass(const ClientRow& row)
    {
        const CaseFacts f = cases_.value(row.id);
        const bool hasPhoto = !photoOf(row.id).isEmpty();
        if (f.active) {
            ++n().active;
            if (hasPhoto)
                ++n().activeWithPhoto;
            return;
        }
        ++n().inactive;
        if (!hasPhoto)
            return;
        // Reached only by clients with a photo, so withoutCases counts those with a photo and no
        // case; their photo stays. The others are removable when the last completion lies before
        // the cutoff.
        if (f.cases == 0) {
            ++n().withoutCases;
        } else if (f.latest < o_.cutoff) {
            ++n().inactiveRemovable;
            if (o_.remove)
                removePhoto(row.id);
        }
    }

    bool clientPass()
    {
        const auto rows =
            query(QStringLiteral("SELECT ID, Archived, Deceased, [Last Name], [First Name] FROM Clients ORDER BY ID"));
        if (!rows)
            return false;
        std::vector<ClientRow> chunk;
        const db::Column id(*rows, u"ID"), archived(*rows, u"Archived"), deceased(*rows, u"Deceased"), last(*rows, u"Last Name"),
            first(*rows, u"First Name");
        // With 250 clients the chunks start at 0, 100 and 200, and the last one holds 50. Looking
        // up held clients per chunk keeps the answer recent without a query for each client.
        for (std::size_t i = 0; i < rows->rows.size(); i += kClientsPerStep) {
            chunk.clear();
            for (std::size_t j = i; j < std::min(rows->rows.size(), i + kClientsPerStep); ++j) {
                const auto& r = rows->rows[j];
                chunk.push_back(
                    {int(id(r).toLong()), archived(r).toBool(), deceased(r).toBool(), last(r).toString(), first(r).toString()});
            }
            // Has to come before the loop below, as removePhoto relies on held_ describing this
            // very chunk.
            held_ = heldOf(chunk);
            if (result_.stopped)
                return false;
            for (const ClientRow& row : chunk) {
                ++n().totalClients;
                // The order of the three groups matters when removing: a client both archived and
                // deceased loses the photo in the first and is only counted in the last.
                if (o_.archived && row.archived)
                    groupPass(row, "Archived", n().archived, n().archivedRemovable);
                if (o_.inactive)
                    inactivePass(row);
                if (o_.deceased && row.deceased)
                    groupPass(row, "Deceased", n().deceased, n().deceasedRemovable);
                // The total equals a multiple of the step at the end of each full chunk. A shorter
                // last chunk is reported by go() after this method returns.
                if (n().totalClients % kClientsPerStep == 0 && !show()) {
                    stop();
                    return false;
                }
            }
        }
        return true;
    }

    // Reads the IDs itself because it may run without the client pass before it. They are kept as
    // 64-bit numbers, and the ID from a file name widens to match.
    bool orphanPass()
    {
        const auto rows = query(QStringLiteral("SELECT ID FROM Clients"));
        if (!rows)
            return false;
        QSet<qint64> clients;
        clients.reserve(qsizetype(rows->rows.size()));
        for (const auto& r : rows->rows)
            clients.insert(r[0].toLong());
        if (n().removed > 0)
            photos_ = listPhotoFolder(folder_); // as the folder is now, without the photos this run removed
        for (const QString& f : std::as_const(photos_.files)) {
            ++n().totalPhotos;
            std::optional<int> id = ClientIDFromPhotoFile(f);
            // A name that is not a number is told and then goes on as client 0. "abc.bmp" is
            // therefore an orphan unless a client has ID 0, and with removal on it is deleted like
            // the others.
            if (!id) {
                ui::MsgBox(NotNumericMessage(f), ui::vbCritical);
                id = 0;
            }
            const QString path = folder_ + f;
            if (!clients.contains(*id)) {
                ++n().orphaned;
                if (o_.remove) {
                    if (core::DeleteFileChecked(path))
                        ++n().removed;
                    else
                        ui::MsgBox(QStringLiteral("Unable to delete ") + path, ui::vbCritical);
                }
            }
            if (n().totalPhotos % kFilesPerStep == 0 && !show()) {
                stop();
                return false;
            }
        }
        // The last report covers the files since the previous full step. A stop asked for at this
        // point still marks the run as stopped.
        return show() || (stop(), false);
    }

    db::Connection& c_;
    QString folder_;
    const PhotoUsageOptions& o_;
    const PhotoUsageEvents& e_;
    PhotoUsageRun result_;
    PhotoFolder photos_;
    QHash<int, CaseFacts> cases_;
    // Replaced with every chunk; it says nothing about clients outside the current one.
    QSet<int> held_;
};

// The name less its folder and a ".bmp" ending in any case.
QStringView bareName(QStringView fileName)
{
    // Takes whichever separator comes last. With neither, both searches give -1 and the name
    // starts at 0, so it stays whole.
    QStringView rest = fileName.mid(std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\')) + 1);
    if (rest.endsWith(u".bmp", Qt::CaseInsensitive))
        rest.chop(4);
    return rest;
}

} // namespace

PhotoUsageRun RunPhotoUsage(db::Connection& connection, const QString& photoFolder, const PhotoUsageOptions& options,
                            const PhotoUsageEvents& events)
{
    return PhotoUsageScan(connection, photoFolder, options, events).go();
}

// Lines for a group appear only when its option was set, since its counts were not gathered
// otherwise. The lines on removal depend on the remove option in the same way.
QString PhotoUsageResultsText(const PhotoUsageCounts& n, const PhotoUsageOptions& o)
{
    const auto num = [](long v) { return QString::number(v); };
    QStringList lines{QStringLiteral("Analysis Results:"), QString()};
    if (o.archived)
        lines << QStringLiteral("Archived Clients: ") + num(n.archived) + QStringLiteral(" (") + num(n.archivedRemovable)
                     + QStringLiteral(" w/photos)");
    if (o.deceased)
        lines << QStringLiteral("Deceased Clients: ") + num(n.deceased) + QStringLiteral(" (") + num(n.deceasedRemovable)
                     + QStringLiteral(" w/photos)");
    if (o.inactive) {
        lines << QStringLiteral("Inactive Clients: ") + num(n.inactive) + QStringLiteral(" (") + num(n.inactiveRemovable)
                     + QStringLiteral(" w/photos)");
        lines << QStringLiteral("Active Clients: ") + num(n.active) + QStringLiteral(" (") + num(n.activeWithPhoto)
                     + QStringLiteral(" w/photos - never removed)");
        lines << QStringLiteral("Clients without cases: ") + num(n.withoutCases);
    }
    if (o.orphans)
        lines << QStringLiteral("Total Photos: ") + num(n.totalPhotos) + u'(' + num(n.orphaned) + QStringLiteral(" orphaned)");
    lines << QString() << QStringLiteral("Total Clients: ") + num(n.totalClients);
    if (o.remove) {
        if (n.keptOpenElsewhere > 0)
            lines << QStringLiteral("Photos kept, client open elsewhere: ") + num(n.keptOpenElsewhere);
        if (n.removed == 0)
            lines << QStringLiteral("No photos removed.");
        else if (n.removed == 1)
            lines << QStringLiteral("1 photo removed.");
        else
            lines << num(n.removed) + QStringLiteral(" photos removed.");
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Where the day does not exist two years earlier, as with 29 February, Qt takes the last day of
// that month.
QDate DefaultCutoffDate(const QDate& today) { return today.addYears(-2); }

// Less strict than clientOfPhotoName: leading zeros pass, so "007.bmp" stands for client 7 here
// and is no orphan while that client exists. A minus sign gives nothing. A number too large gives
// 0 and not nothing, which spares the user the message about names that are not numeric.
std::optional<int> ClientIDFromPhotoFile(const QString& fileName)
{
    const QStringView rest = bareName(fileName);
    if (rest.isEmpty())
        return std::nullopt;
    for (const QChar ch : rest)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong v = rest.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<int>::max())
        return 0; // too large for a client ID: no client has it
    return int(v);
}

QString NotNumericMessage(const QString& fileName)
{
    // Quotes the name as the digit test saw it, without folder and ending.
    return QStringLiteral("The string '") + bareName(fileName).toString()
         + QStringLiteral("' is not numeric. This should never happen.");
}

} // namespace clienttools
