#pragma once
// Tallycheck's office: the receipts and the payments they belong to, made by
// code on either engine, the data folder in the test's folder, a fixed
// clock, and a display that records what the passes show.
#include "support/SessionDbTest.h"
#include "utilities/tallycheck/VerifyTypes.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace tallytest {

// What the passes showed, label by label.
struct Recorder {
    QStringList major[2], minor[2], errorCount;
    std::function<void(const QString&)> onMinor; // a test's action at each progress line

    tallycheck::VerifyDisplay display()
    {
        tallycheck::VerifyDisplay d;
        for (int i = 0; i < 2; ++i) {
            d.major[size_t(i)] = [this, i](const QString& t) { major[i] << t; };
            d.minor[size_t(i)] = [this, i](const QString& t) {
                minor[i] << t;
                if (onMinor)
                    onMinor(t);
            };
        }
        d.errorCount = [this](const QString& t) { errorCount << t; };
        return d;
    }
};

inline const QDateTime kStarted(QDate(2026, 3, 2), QTime(14, 5, 9));

class TallycheckTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        makeTables(schema::Database::Main, connectionString(),
                   {"Receipts", "Payments Received", "Restitution Received", "CV_Lock_Queue"});
        core::session().DataFolder = folder().path() + u'/';
        platform::clock().fixNow(kStarted);
    }

    qint64 insert(const QString& sql, const db::Params& params) { return insertSql(sql, params); }
    // A fee payment of that date (Null: none), with the ID given (0: the next).
    qint64 payment(const db::Value& date, qint64 id = 0)
    {
        if (id == 0)
            return insert(QStringLiteral("INSERT INTO [Payments Received] ([Payment Date]) VALUES (?)"), {date});
        insert(QStringLiteral("INSERT INTO [Payments Received] (ID, [Payment Date]) VALUES (?, ?)"), {db::Value(id), date});
        return id;
    }
    qint64 restitution()
    {
        return insert(QStringLiteral("INSERT INTO [Restitution Received] ([Date Received]) VALUES (?)"),
                      {db::Value(QDateTime(QDate(2026, 1, 5), QTime(0, 0)))});
    }
    qint64 receipt(qint64 number, const db::Value& fee, const db::Value& restitution, const db::Value& date,
                   const db::Value& printed = {}, const char* by = "ANN")
    {
        return insert(QStringLiteral("INSERT INTO Receipts ([Receipt Number], [Fee Payment ID], [Restitution Payment ID], "
                                     "Receipt_Date, [Date Printed], [Created By]) VALUES (?, ?, ?, ?, ?, ?)"),
                      {db::Value(number), fee, restitution, date, printed, db::Value(by)});
    }
    db::Value receiptDate(qint64 id)
    {
        return value(QStringLiteral("SELECT Receipt_Date FROM Receipts WHERE ID = ?"), {db::Value(id)});
    }

    // The log's lines (without their CR LF; false when a line lacks it).
    static QStringList logLines(const QString& path, bool* crlf = nullptr)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(f.readAll());
        if (crlf)
            *crlf = text.endsWith(QStringLiteral("\r\n")) && !text.contains(QRegularExpression(QStringLiteral("[^\r]\n")));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // The entries between the head and the tail: the lines that are not empty.
    static QStringList logEntries(const QString& path)
    {
        const QStringList lines = logLines(path);
        QStringList entries;
        for (int i = 5; i < lines.size() - 5; ++i)
            if (!lines[i].isEmpty())
                entries << lines[i];
        return entries;
    }

    Recorder rec;
};

} // namespace tallytest
