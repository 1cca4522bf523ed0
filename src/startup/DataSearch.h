#pragma once
// Looking for an installation's database files on the mounted volumes, as
// the locate dialog's Locate button does.
#include <QString>
#include <QStringList>

#include <functional>

namespace startup {

// The kind of a volume, as the system tells drives apart.
enum DriveKind : int { DriveFixed = 3, DriveRemote = 4, DriveCdRom = 5 };
DriveKind VolumeKind(const QString& root);

// Every folder under root, breadth first, each ending in "/", hidden folders
// (a name starting with ".") included, since the default data folder lies
// under one; symbolic links are left out, and so are the folders of other
// volumes mounted inside root. `yield` runs before each folder is read (the
// window handles its events there); its false ends the search with what it
// found so far.
QStringList ListDriveFolders(const QString& root, const std::function<bool()>& yield = {});

// The folder holds the product's three database files (app + ".mdb",
// app + "_USERS.mdb", app + "_sands.mdb"), found without regard to case.
bool FolderHoldsData(const QString& folder, const QString& app);

// The folders of root that hold the data: root alone when root holds the
// main file, else every folder of root that holds all three.
QStringList FoldersWithData(const QString& root, const QString& app, const std::function<bool()>& yield = {});

// The account that owns the folder's main database file (app + ".mdb"), so
// that copies of several accounts on one machine can be told apart; empty
// when it cannot be told.
QString DataOwner(const QString& folder, const QString& app);

} // namespace startup
