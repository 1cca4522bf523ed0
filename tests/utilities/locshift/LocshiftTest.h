#pragma once
// Locshift's workstation: the settings store and libpq's password file in
// the test's folder, and data folders made by code with or without their
// products' marker files.
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "startup/PgPassFile.h"
#include "support/TestEnv.h"
#include "utilities/locshift/ServerFields.h"
#include "utilities/locshift/frmLocshift.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace locshifttest {

using locshift::ProductId;

class LocshiftTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("PGPASSFILE", folder_.file("pgpass").toUtf8()); }
    void TearDown() override
    {
        if (auto* w = ui::findForm<locshift::frmLocshift>())
            w->unload();
        QApplication::processEvents();
        qunsetenv("PGPASSFILE");
    }

    // A folder of the test holding the marker files named (in any letter case).
    QString dataFolder(const char* name, std::initializer_list<const char*> markers = {})
    {
        const QString path = folder_.file(QString::fromLatin1(name));
        QDir().mkpath(path);
        for (const char* m : markers) {
            QFile f(path + u'/' + QString::fromLatin1(m));
            f.open(QIODevice::WriteOnly);
        }
        return path;
    }
    static void set(const char* app, const char* key, const QString& value)
    {
        settings::SaveSetting(QString::fromLatin1(app), QStringLiteral("Data"), QString::fromLatin1(key), value);
    }
    static QString get(const char* app, const char* key)
    {
        return settings::GetSetting(QString::fromLatin1(app), QStringLiteral("Data"), QString::fromLatin1(key),
                                    QStringLiteral("<none>"));
    }
    // Every settings file, whole.
    static QString settingsText()
    {
        QString all;
        QDirIterator it(settings::settingsFolder(), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            all += QString::fromUtf8(f.readAll());
        }
        return all;
    }
    static void clearSettings()
    {
        QDir(settings::settingsFolder()).removeRecursively();
        QFile::remove(startup::PgPassFilePath());
    }

    // The window as loaded from the settings, shown and active.
    static locshift::frmLocshift& load()
    {
        if (auto* old = ui::findForm<locshift::frmLocshift>()) {
            old->unload();
            QApplication::processEvents();
        }
        locshift::frmLocshift& w = ui::form<locshift::frmLocshift>();
        w.Form_Load();
        w.show();
        w.activateWindow();
        QApplication::processEvents();
        return w;
    }
    // Presses a button from the keyboard: the focus on it, then the space bar.
    static void press(QPushButton* b)
    {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // Replaces a box's text as typing does (the box's edits are seen).
    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }

    testenv::TestFolder folder_;
};

} // namespace locshifttest
