// What the program keeps between runs (recent projects, dialog folders,
// window geometry, splitters), always in a settings file of a temporary
// folder: a test never touches the user's settings.
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/usersettings.h"

using namespace kv;

class TSettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QString File() const { return Dir.filePath(QStringLiteral("korvanta.ini")); }

private slots:
    void init() { QFile::remove(File()); }

    // The last eight, newest first, each file once, kept across runs.
    void recentProjectsKeepTheLastEight()
    {
        {
            QSettings store(File(), QSettings::IniFormat);
            TUserSettings settings(store);
            QVERIFY(settings.RecentProjects().isEmpty());
            for (int i = 1; i <= 10; ++i) settings.AddRecentProject(Dir.filePath(QStringLiteral("p%1.kvr").arg(i)));
            // Opened again under another spelling of the same path: moves to the top.
            settings.AddRecentProject(Dir.path() + QStringLiteral("/./p5.kvr"));
        }
        QSettings store(File(), QSettings::IniFormat);
        TUserSettings settings(store);
        QStringList expected;
        for (int i : {5, 10, 9, 8, 7, 6, 4, 3}) expected << Dir.filePath(QStringLiteral("p%1.kvr").arg(i));
        QCOMPARE(settings.RecentProjects(), expected);
        settings.RemoveRecentProject(expected[1]);
        expected.removeAt(1);
        QCOMPARE(settings.RecentProjects(), expected);
        // A list edited by hand: duplicates and blanks are ignored.
        store.setValue(QStringLiteral("Projekti/Nedavni"), QStringList{QStringLiteral("/a/x.kvr"), QString(), QStringLiteral("/a/x.kvr")});
        QCOMPARE(settings.RecentProjects(), QStringList{QStringLiteral("/a/x.kvr")});
    }

    void recentEntriesAndMessage()
    {
        QCOMPARE(RecentProjectEntry(0, QStringLiteral("/home/ana/R&D/Kuća.kvr")),
                 QStringLiteral("&1 Kuća.kvr  (/home/ana/R&&D)"));
        QCOMPARE(RecentProjectEntry(7, QStringLiteral("/p/h.kvr")), QStringLiteral("&8 h.kvr  (/p)"));
        QCOMPARE(MissingRecentProjectMessage(QStringLiteral("/p/h.kvr")),
                 QStringLiteral("Projekt više ne postoji: /p/h.kvr\r\nUklonjen je s popisa nedavnih projekata."));
    }

    // Each dialog kind keeps its own folder; geometry and splitters by name.
    void foldersGeometryAndSplitters()
    {
        {
            QSettings store(File(), QSettings::IniFormat);
            TUserSettings settings(store);
            settings.RememberFolder(TFolderKind::Open, QStringLiteral("/projekti/2024/kuca.kvr"));
            settings.RememberFolder(TFolderKind::Export, QStringLiteral("/izvjestaji/kuca.pdf"));
            settings.SetWindowGeometry(QByteArray("\x01\x02geo", 5));
            settings.SetSplitterState(QStringLiteral("Rezultati"), QByteArray("split"));
        }
        QSettings store(File(), QSettings::IniFormat);
        TUserSettings settings(store);
        QCOMPARE(settings.LastFolder(TFolderKind::Open), QStringLiteral("/projekti/2024"));
        QCOMPARE(settings.LastFolder(TFolderKind::Save), QString());
        QCOMPARE(settings.LastFolder(TFolderKind::Export), QStringLiteral("/izvjestaji"));
        QCOMPARE(settings.WindowGeometry(), QByteArray("\x01\x02geo", 5));
        QCOMPARE(settings.SplitterState(QStringLiteral("Rezultati")), QByteArray("split"));
        QCOMPARE(settings.SplitterState(QStringLiteral("Preglednik")), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TSettingsTest)
#include "test_settings.moc"
