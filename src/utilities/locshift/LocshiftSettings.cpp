/*
 * Loads the products' locations and server values into one LocshiftView, and writes a frame's
 * values back after checking them. Each update tests the marker file before its first write, so a
 * wrong location leaves the store as it was. Server passwords take two paths: Corvane's goes
 * through the startup functions for the password file, while the siblings' goes through the
 * settings store. Because the password file is keyed by server and user, a change of either means
 * moving the entry, which sets the order of work in UpdateCorvane.
 */
#include "utilities/locshift/LocshiftSettings.h"

#include "core/SettingNames.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MsgBox.h"
#include "startup/PgPassFile.h"
#include "utilities/locshift/LocationCheck.h"

namespace locshift {

namespace {

QString get(const QString& app, const QString& key, const QString& defaultValue = QString())
{
    return settings::GetSetting(app, dataSection(), key, defaultValue);
}

void save(const QString& app, const QString& key, const QString& value) { settings::SaveSetting(app, dataSection(), key, value); }

void remove(const QString& app, const QString& key) { settings::DeleteSetting(app, dataSection(), key); }

// The server values of an application; its password is stored when
// `passwordStored` finds one for the server and user.
template <class PasswordStored> ServerValues serverValues(const QString& app, PasswordStored passwordStored)
{
    ServerValues v;
    v.server = get(app, core::kServerNameKey);
    // A missing key reads as "No", so an application without a stored choice counts as one that
    // logs on with user and password.
    v.trusted = get(app, core::kTrustedKey, QStringLiteral("No")) != QLatin1String("No");
    if (!v.trusted) {
        v.user = get(app, core::kServerUserKey);
        v.passwordStored = passwordStored(v.server, v.user);
    }
    return v;
}

// The server values of Brevane or Sarnel, with the password only when typed.
void saveSiblingServer(const QString& app, const ServerEntry& entry)
{
    save(app, core::kServerNameKey, entry.server);
    if (entry.trusted) {
        save(app, core::kTrustedKey, QStringLiteral("Yes"));
        // A trusted logon has no use for these two, and leaving them would keep an old password in
        // the store.
        remove(app, core::kServerUserKey);
        remove(app, core::kServerPasswordKey);
        return;
    }
    save(app, core::kTrustedKey, QStringLiteral("No"));
    save(app, core::kServerUserKey, entry.user);
    // An untouched box returns here, so the stored password survives a change of server or user.
    if (!entry.password.typed)
        return;
    // A box that was typed in and emptied means "no password", so the key is removed instead of
    // being saved empty.
    if (entry.password.text.isEmpty())
        remove(app, core::kServerPasswordKey);
    else
        settings::SaveOtherProductPassword(app, dataSection(), core::kServerPasswordKey, entry.password.text);
}

} // namespace

bool LocshiftView::shown(ProductId id) const
{
    if (id == ProductId::Brevane)
        return brevaneShown;
    // find() instead of [] keeps this const and lets a product without an entry count as not
    // shown.
    const auto it = locations.find(id);
    return it != locations.end() && !it->second.isEmpty();
}

LocshiftView ReadLocshiftSettings()
{
    LocshiftView view;
    const QString bv = ProductOf(ProductId::Brevane).application();
    view.brevaneShown = !get(bv, core::kServerNameKey).isEmpty() || !get(QLatin1String(kSarnel), core::kServerNameKey).isEmpty();
    // The stored password is only tested for being empty; its text does not enter the view.
    if (view.brevaneShown)
        view.brevane =
            serverValues(bv, [&](const QString&, const QString&) { return !get(bv, core::kServerPasswordKey).isEmpty(); });
    for (const Product& p : Products()) {
        if (p.id == ProductId::Brevane && !view.brevaneShown)
            continue;
        view.locations[p.id] = LocationForBox(get(p.application(), p.locationKey()));
    }
    const QString cv = ProductOf(ProductId::Corvane).application();
    // shown() reads the locations filled by the loop above, so this has to come after it.
    if (view.shown(ProductId::Corvane) && get(cv, QStringLiteral("Datasource Type")) == QLatin1String("SQL Server")) {
        view.corvaneOnServer = true;
        view.corvane = serverValues(
            cv, [](const QString& server, const QString& user) { return !startup::ReadServerPassword(server, user).isEmpty(); });
    }
    return view;
}

UpdateOutcome UpdateLocation(const Product& product, const QString& location)
{
    if (!CheckProductLocation(product, location).found)
        return UpdateOutcome::NotThere;
    save(product.application(), product.locationKey(), location);
    return UpdateOutcome::Saved;
}

UpdateOutcome UpdateCorvane(const QString& location, bool onServer, const ServerEntry& entry)
{
    const Product& cv = ProductOf(ProductId::Corvane);
    const QString app = cv.application();
    if (!CheckProductLocation(cv, location).found)
        return UpdateOutcome::NotThere;
    // The user is only checked for a password logon, since a trusted one does not store it.
    if (onServer && (entry.server.contains(u';') || (!entry.trusted && entry.user.contains(u';')))) {
        ui::MsgBox(QStringLiteral("The server name and the user ID cannot contain \";\"."), ui::vbInformation,
                   QLatin1String(kProgramTitle));
        return UpdateOutcome::Refused;
    }
    // The old pair is read before anything is saved: it is the key of the present password entry,
    // and the saves below overwrite it.
    const QString oldServer = get(app, core::kServerNameKey);
    const QString oldUser = get(app, core::kServerUserKey);
    if (onServer && !entry.trusted) {
        // the password first: when it cannot be kept, nothing changes
        const QString password = entry.password.typed ? entry.password.text : startup::ReadServerPassword(oldServer, oldUser);
        // An empty password removes the entry for the new server and user instead of storing an
        // empty one.
        const bool kept = password.isEmpty() ? startup::DeleteServerPassword(entry.server, entry.user)
                                             : startup::SaveServerPassword(entry.server, entry.user, password);
        if (!kept) {
            ui::MsgBox(QStringLiteral("The password could not be saved in ") + startup::PgPassFilePath() + u'.', ui::vbCritical,
                       QLatin1String(kProgramTitle));
            return UpdateOutcome::Refused;
        }
    }
    save(app, cv.locationKey(), location);
    save(app, QStringLiteral("Datasource Type"), onServer ? QStringLiteral("SQL Server") : QStringLiteral("Access"));
    // Nothing below runs for the file database, so the server values and the password entry stay
    // for a later switch back.
    if (!onServer)
        return UpdateOutcome::Saved;
    save(app, core::kServerNameKey, entry.server);
    remove(app, core::kServerPasswordKey); // never kept here; one written by hand goes now
    if (entry.trusted) {
        save(app, core::kTrustedKey, QStringLiteral("Yes"));
        remove(app, core::kServerUserKey);
        // The entry is deleted under the old pair, as the typed server may differ from the one the
        // password was stored for.
        startup::DeleteServerPassword(oldServer, oldUser);
    } else {
        save(app, core::kTrustedKey, QStringLiteral("No"));
        save(app, core::kServerUserKey, entry.user);
        // With the pair unchanged, the old entry is the one just written, and deleting it would
        // lose the password.
        if (oldServer != entry.server || oldUser != entry.user)
            startup::DeleteServerPassword(oldServer, oldUser);
    }
    return UpdateOutcome::Saved;
}

UpdateOutcome UpdateBrevane(const QString& location, const ServerEntry& entry)
{
    const Product& bv = ProductOf(ProductId::Brevane);
    // An empty location skips the check, which would otherwise answer "not found" and make it
    // impossible to clear the path.
    if (!location.isEmpty() && !CheckProductLocation(bv, location).found)
        return UpdateOutcome::NotThere;
    if (location.isEmpty())
        remove(bv.application(), bv.locationKey());
    else
        save(bv.application(), bv.locationKey(), location);
    // Each application is tested by itself, so an application without a stored server name does
    // not gain server settings from this frame.
    for (const QString& app : {bv.application(), QString::fromLatin1(kSarnel)})
        if (!get(app, core::kServerNameKey).isEmpty())
            saveSiblingServer(app, entry);
    return UpdateOutcome::Saved;
}

QString StoredServerPassword(ProductId id)
{
    const QString app = ProductOf(id).application();
    // The lookup uses the stored server and user, not those now typed in the frame, since the
    // password was filed under the stored ones.
    if (id == ProductId::Corvane)
        return startup::ReadServerPassword(get(app, core::kServerNameKey), get(app, core::kServerUserKey));
    return get(app, core::kServerPasswordKey);
}

} // namespace locshift
