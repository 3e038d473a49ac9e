/*
 * Tests how DeviceIdentity turns an id into a mac, a six-digit key and a platform name, and where
 * load() takes that id from. An id from the platform callback is used when there is one; otherwise
 * a seed kept in Preferences stands in, so the identity survives a restart. The derivation is
 * checked at two levels: fromId() against known results, and keyOf() and macOf() on digests built
 * by hand.
 */
#include "services/panel/device_identity.h"
#include "services/settings/preferences.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestDeviceIdentity : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    QString _path() const { return _dir.filePath("ombrix.ini"); }
    static QByteArray none() { return {}; }

private slots:
    // Runs before each test, so none starts with a saved seed. other.ini needs no removal because
    // one test alone uses it.
    void init() { QFile::remove(_path()); }

    void withoutPlatformIdTheSavedSeedKeepsTheIdentity() {
        DeviceIdentity first;
        QString seed;
        {
            // The block ends this store before a second one opens the same path, so the seed has
            // to come back from the file.
            Preferences store(_path());
            first = DeviceIdentity::load(&store, none);
            seed = store.value("deviceSeed").toString();
        }
        QVERIFY(QRegularExpression("^[0-9a-f]{8,16}$").match(seed).hasMatch());
        QCOMPARE(first, DeviceIdentity::fromId(seed.toLatin1()));

        Preferences reopened(_path()); // a restart
        QCOMPARE(DeviceIdentity::load(&reopened, none), first);
        QCOMPARE(reopened.value("deviceSeed").toString(), seed);
    }

    void platformIdWinsAndWritesNoSeed() {
        Preferences store(_path());
        // A seed that is already saved must be neither used nor changed when the platform gives an
        // id.
        store.setValue("deviceSeed", "0a1b2c3d");
        const auto identity = DeviceIdentity::load(&store, [] { return QByteArray("abc"); });
        QCOMPARE(identity, DeviceIdentity::fromId("abc"));
        QCOMPARE(store.value("deviceSeed").toString(), QString("0a1b2c3d"));

        Preferences fresh(_dir.filePath("other.ini"));
        DeviceIdentity::load(&fresh, [] { return QByteArray("abc"); });
        QVERIFY(!fresh.contains("deviceSeed"));
    }

    void knownIds_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("key");
        // Worked out independently from SHA-256("ombrix:" + id).
        QTest::newRow("abc") << QByteArray("abc") << "69:22:8e:08:c5"
                             << "820824";
        QTest::newRow("seed") << QByteArray("0a1b2c3d") << "9f:36:e2:20:90"
                              << "160663";
    }
    void knownIds() {
        QFETCH(QByteArray, id);
        QFETCH(QString, mac);
        QFETCH(QString, key);
        const auto identity = DeviceIdentity::fromId(id);
        QCOMPARE(identity.mac(), mac);
        QCOMPARE(identity.key(), key);
        QCOMPARE(identity.platform(), QString("linux"));
    }

    void keyBounds_data() {
        QTest::addColumn<QByteArray>("bytes6to8");
        QTest::addColumn<QString>("key");
        // The key is bytes 6 to 8 read as a big-endian number, modulo 900000, plus 100000. For
        // 0xffffff that is 16777215, which leaves 577215 and gives 677215.
        QTest::newRow("all zero: smallest") << QByteArray::fromHex("000000") << "100000";
        QTest::newRow("all 0xff: still six digits") << QByteArray::fromHex("ffffff") << "677215";
        QTest::newRow("899999: largest") << QByteArray::fromHex("0dbb9f") << "999999";
        QTest::newRow("900000 wraps") << QByteArray::fromHex("0dbba0") << "100000";
    }
    void keyBounds() {
        QFETCH(QByteArray, bytes6to8);
        QFETCH(QString, key);
        QByteArray digest(32, '\x5a');
        digest.replace(6, 3, bytes6to8);
        QCOMPARE(DeviceIdentity::keyOf(digest), key);
        digest[5] = '\x00'; // byte 5 plays no part
        QCOMPARE(DeviceIdentity::keyOf(digest), key);
        // The mac takes bytes 0 to 4, so clearing byte 5 does not change it.
        QCOMPARE(DeviceIdentity::macOf(digest), QString("5a:5a:5a:5a:5a"));
    }

    void emptyBeforeLoading() {
        const DeviceIdentity identity;
        QVERIFY(identity.mac().isEmpty() && identity.key().isEmpty() &&
                identity.platform().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeviceIdentity)
#include "tst_device_identity.moc"
