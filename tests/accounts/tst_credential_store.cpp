#include "services/credential_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// Runs against the real secret service of the test session, and a second time without any
// session bus (OMBRIX_EXPECT_FALLBACK), where the private file must take the passwords.
class TestCredentialStore : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    QString _service = "ombrix-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);

    std::optional<QString> readNow(CredentialStore& store, const QString& id) {
        std::optional<QString> result;
        bool finished = false;
        store.read(id, [&](std::optional<QString> value) {
            result = value;
            finished = true;
        });
        if (!QTest::qWaitFor([&] { return finished; }, 20000))
            qFatal("read never finished");
        return result;
    }
    bool call(const std::function<void(CredentialStore::Done)>& op) {
        bool ok = false, finished = false;
        op([&](bool value) {
            ok = value;
            finished = true;
        });
        if (!QTest::qWaitFor([&] { return finished; }, 20000))
            qFatal("operation never finished");
        return ok;
    }

private slots:
    void writeReadRemove() {
        const QString file = _dir.filePath("credentials.json");
        CredentialStore store(_service, file);
        QVERIFY(
            call([&](auto done) { store.write("acc-1", QString::fromUtf8("pä ss\"1"), done); }));
        QCOMPARE(readNow(store, "acc-1"), std::optional<QString>(QString::fromUtf8("pä ss\"1")));
        QCOMPARE(readNow(store, "unknown"), std::nullopt);

        const bool expectFallback = qEnvironmentVariableIsSet("OMBRIX_EXPECT_FALLBACK");
        QCOMPARE(store.usingFallback(), expectFallback);
        if (expectFallback) {
            QVERIFY(QFile::exists(file));
            const auto perms = QFile::permissions(file);
            QVERIFY(perms & QFileDevice::ReadOwner);
            const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                QFileDevice::ReadOther | QFileDevice::WriteOther;
            QVERIFY(!(perms & others));
        } else {
            QVERIFY(!QFile::exists(file) || !QFile(file).size() ||
                    !QFile(file).readAll().contains("pä"));
        }

        QVERIFY(call([&](auto done) { store.remove("acc-1", done); }));
        QCOMPARE(readNow(store, "acc-1"), std::nullopt);
    }

    void anotherStoreSeesTheSamePassword() {
        const QString file = _dir.filePath("shared.json");
        {
            CredentialStore first(_service, file);
            QVERIFY(call([&](auto done) { first.write("acc-2", "secret", done); }));
        }
        CredentialStore second(_service, file);
        QCOMPARE(readNow(second, "acc-2"), std::optional<QString>("secret"));
        QVERIFY(call([&](auto done) { second.remove("acc-2", done); }));
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credential_store.moc"
