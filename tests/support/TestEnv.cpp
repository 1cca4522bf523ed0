/*
 * Points the settings folder into the test's own temporary folder, and picks host and port out of
 * the CORVANE_TEST_PG text, giving an empty host and port 0 where absent.
 */
#include "support/TestEnv.h"

#include <QRegularExpression>

namespace testenv {

TestFolder::TestFolder()
{
    qputenv("CORVANE_CONFIG_DIR", dir_.filePath(QStringLiteral("config")).toUtf8());
}

QString pgConnInfo() { return qEnvironmentVariable("CORVANE_TEST_PG"); }

static QString field(const QString& key)
{
    const auto m = QRegularExpression(key + QStringLiteral("=(\\S+)")).match(pgConnInfo());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString pgHost() { return field(QStringLiteral("host")); }
int pgPort() { return field(QStringLiteral("port")).toInt(); }

} // namespace testenv
