#pragma once
// The per-user settings store: application \ section \ key, kept in one INI
// file per application name in $XDG_CONFIG_HOME/Corvane/ (or the folder that
// CORVANE_CONFIG_DIR names). Never holds a password: a key whose name holds
// "Password" is not saved. Names match without regard to case, as in the
// registry; a new key keeps the spelling it was first saved with. Every write
// reaches the file at once (folder 0700, file 0600).
#include <QString>

namespace settings {

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Deletes one key, or the whole section when key is empty.
void DeleteSetting(const QString& app, const QString& section, const QString& key = QString());

// The folder of the settings files.
QString settingsFolder();

} // namespace settings
