#include "services/settings/preferences.h"
#include "services/settings/settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Stored = QList<QPair<QString, QVariant>>;

class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    QString _path() const { return _dir.filePath("ombrix.ini"); }

private slots:
    void init() { QFile::remove(_path()); }

    void loadRules_data() {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("empty store: palette") << Stored{} << "paletteId" << QVariant("gold");
        QTest::newRow("empty store: language") << Stored{} << "language" << QVariant("ar");
        QTest::newRow("empty store: engineVod follows engine")
            << Stored{} << "engineVod" << QVariant("exo");
        QTest::newRow("empty store: subtitle scale") << Stored{} << "subtitleScale" << QVariant(1.0);
        QTest::newRow("empty store: autoNext") << Stored{} << "autoNext" << QVariant(true);
        QTest::newRow("unchecked palette kept")
            << Stored{{"palette", "teal"}} << "paletteId" << QVariant("teal");
        QTest::newRow("bad appearance") << Stored{{"appearance", "sepia"}} << "appearance"
                                        << QVariant("light");
        QTest::newRow("engine3 not an engine")
            << Stored{{"engine3", "vlc"}} << "engine" << QVariant("exo");
        QTest::newRow("engineVod absent follows corrected engine")
            << Stored{{"engine3", "vlc"}} << "engineVod" << QVariant("exo");
        QTest::newRow("engineVod absent follows stored engine")
            << Stored{{"engine3", "mpv"}} << "engineVod" << QVariant("mpv");
        QTest::newRow("engineVod bad falls back to engine")
            << Stored{{"engine3", "exo2"}, {"engineVod", "x"}} << "engineVod" << QVariant("exo2");
        QTest::newRow("old hwDecoding false") << Stored{{"hwDecoding", false}} << "decoder"
                                              << QVariant("software");
        QTest::newRow("old hwDecoding true") << Stored{{"hwDecoding", true}} << "decoder"
                                             << QVariant("compat");
        QTest::newRow("decoder wins over hwDecoding")
            << Stored{{"hwDecoding", false}, {"decoder", "compat"}} << "decoder"
            << QVariant("compat");
        QTest::newRow("bad decoder") << Stored{{"decoder", "gpu"}} << "decoder"
                                     << QVariant("compat");
        QTest::newRow("frameRate 30") << Stored{{"frameRate", "30"}} << "frameRate"
                                      << QVariant("off");
        QTest::newRow("subLang fr") << Stored{{"subLang", "fr"}} << "subLang" << QVariant("");
        QTest::newRow("subLang off kept") << Stored{{"subLang", "off"}} << "subLang"
                                          << QVariant("off");
        QTest::newRow("audioLang off refused") << Stored{{"audioLang", "off"}} << "audioLang"
                                               << QVariant("");
        QTest::newRow("subtitle scale") << Stored{{"subtitleScale", 1.3}} << "subtitleScale"
                                        << QVariant(1.3);
        QTest::newRow("autoNext false") << Stored{{"autoNext", false}} << "autoNext"
                                        << QVariant(false);
    }

    void loadRules() {
        QFETCH(Stored, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        {
            Preferences prefs(_path());
            for (const auto& [key, value] : stored)
                prefs.setValue(key, value);
        }
        Preferences prefs(_path());
        Settings settings;
        QSignalSpy spy(&settings, &Settings::changed);
        settings.load(&prefs);
        QCOMPARE(spy.count(), 0);
        const QVariant actual = settings.property(property.toLatin1());
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(actual.toDouble(), expected.toDouble());
        else
            QCOMPARE(actual, expected);
    }

    void settersStoreThenNotifyAndSurviveRestart() {
        {
            Preferences prefs(_path());
            Settings settings;
            settings.load(&prefs);
            QString seenInSignal;
            connect(&settings, &Settings::changed, this,
                    [&] { seenInSignal = settings.language(); });
            settings.setLanguage("en");
            QCOMPARE(seenInSignal, QString("en"));
            settings.setPalette("ruby");
            settings.setAppearance("dark");
            settings.setEngine("mpv");
            settings.setEngineVod("exo2");
            settings.setDecoder("software");
            settings.setSubtitleScale(1.6);
            settings.setAutoNext(false);
            settings.setSubLang("off");
            settings.setSort("series", "az");
            QCOMPARE(settings.sortOf("movie"), QString("server"));
        }
        Preferences prefs(_path());
        QCOMPARE(prefs.value("engine3").toString(), QString("mpv"));
        QCOMPARE(prefs.value("sort_series").toString(), QString("az"));
        QVERIFY(!prefs.contains("sort_movie"));
        Settings again;
        again.load(&prefs);
        QCOMPARE(again.language(), QString("en"));
        QCOMPARE(again.paletteId(), QString("ruby"));
        QCOMPARE(again.appearance(), QString("dark"));
        QCOMPARE(again.engine(), QString("mpv"));
        QCOMPARE(again.engineVod(), QString("exo2"));
        QCOMPARE(again.decoder(), QString("software"));
        QCOMPARE(again.subtitleScale(), 1.6);
        QCOMPARE(again.autoNext(), false);
        QCOMPARE(again.subLang(), QString("off"));
        QCOMPARE(again.sortOf("series"), QString("az"));
        QCOMPARE(again.sortOf("movie"), QString("server"));
    }

    void writeIsStartedWithoutWaitingAndLandsOnTheEventLoop() {
        Preferences prefs(_path());
        Settings settings;
        settings.load(&prefs);
        settings.setLiveFormat("m3u8");
        QTRY_VERIFY(QFile::exists(_path()));
        QSettings onDisk(_path(), QSettings::IniFormat);
        QCOMPARE(onDisk.value("liveFormat").toString(), QString("m3u8"));
    }

    void theStoreIsReadableByItsOwnerOnly() {
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
        // A folder made here, and a file an older version left readable by everyone.
        const QString fresh = _dir.filePath("fresh/ombrix/ombrix.ini");
        const QString old = _dir.filePath("old.ini");
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
            file.write("[General]\nlanguage=en\n");
        }
        for (const QString& path : {fresh, old}) {
            Preferences prefs(path);
            prefs.setValue("accounts", "[]");
            QVERIFY(prefs.flush());
            prefs.setValue("currentAccount", "a"); // QSettings replaces the file again
            QVERIFY(prefs.flush());
            QVERIFY2(!(QFile::permissions(path) & others), qPrintable(path));
        }
        QVERIFY(!(QFile::permissions(QFileInfo(fresh).absolutePath()) & others));
    }

    void jsonTextsRoundTripThroughTheStore() {
        // Later services keep JSON texts here; commas and quotes must not turn them into lists.
        const QString json = QStringLiteral("[{\"id\":\"a,b\",\"name\":\"x \\\"y\\\"\"},{\"id\":2}]");
        {
            Preferences prefs(_path());
            prefs.setValue("accounts", json);
        }
        Preferences prefs(_path());
        QCOMPARE(prefs.value("accounts").toString(), json);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
