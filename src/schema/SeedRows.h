#pragma once
// The rows a new installation starts with, as data: the settings record and
// the standard rows of the code tables, each with its fixed ID. The version
// columns are not among them: the installer stamps the version last, so that
// an interrupted installation never claims to be complete. The first
// administrator and workstation come from the installer.
#include "platform/db/Value.h"
#include "schema/Database.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace schema {

struct SeedRow {
    QString table;
    QList<QPair<QString, db::Value>> values;   // in the order they are written; "ID" first

    const db::Value* value(QStringView column) const; // without regard to case; null when absent
};

// The organisation's letterhead, which the letters, reports and receipts
// print: [Parameters] Licensee, Address Line 1 to 3 and Contact Phone.
struct Letterhead {
    QString name, address1, address2, address3, phone;
};

// The seed rows of a database in the order they are written; now is the
// creation stamp of the rows that carry one. The main database's settings
// record carries the letterhead, and its primary office location is made
// from it (name, the first two address lines, the phone's first 15
// characters).
QList<SeedRow> seedRows(Database db, const QDateTime& now, const Letterhead& letterhead = {});

} // namespace schema
