#pragma once
// The per-user settings store: application \ section \ key, kept in one INI
// file per application name in $XDG_CONFIG_HOME/Corvane/ (or the folder that
// CORVANE_CONFIG_DIR names). Holds no password of Corvane's: SaveSetting
// does not save a key whose name holds "Password" (other products' own are
// written by SaveOtherProductPassword). Names match without regard to case,
// as in the registry; a new key keeps the spelling it was first saved with.
// Every write reaches the file at once (folder 0700, file 0600).
#include <QString>

namespace settings {

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// A password that another product of the maker reads from this store itself
// (Brevane's and Sarnel's server logons), saved as SaveSetting saves. Never
// for Corvane's own applications ("CV", "KX", "Vantrel Software"): refused.
void SaveOtherProductPassword(const QString& app, const QString& section, const QString& key, const QString& value);
// Deletes one key, or the whole section when key is empty.
void DeleteSetting(const QString& app, const QString& section, const QString& key = QString());

// The folder of the settings files.
QString settingsFolder();

} // namespace settings
