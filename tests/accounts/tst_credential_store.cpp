#include "services/accounts/credential_store.h"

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

    template <typename T> static T wait(QFuture<T> future) {
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
            qFatal("credential store never answered");
        return future.result();
    }

private slots:
    void writeReadRemove() {
        const QString file = _dir.filePath("credentials.json");
        CredentialStore store(_service, file);
        QVERIFY(wait(store.write("acc-1", QString::fromUtf8("pä ss\"1"))));
        QCOMPARE(wait(store.read("acc-1")), std::optional<QString>(QString::fromUtf8("pä ss\"1")));
        QCOMPARE(wait(store.read("unknown")), std::nullopt);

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

        QVERIFY(wait(store.remove("acc-1")));
        QCOMPARE(wait(store.read("acc-1")), std::nullopt);
    }

    void storeGoneWhileTheServiceWorks() {
        // The answer of a job still running must be dropped, not crash the program.
        auto store = std::make_unique<CredentialStore>(_service, _dir.filePath("gone.json"));
        QFuture<bool> pending = store->write("acc-3", "secret");
        QFuture<std::optional<QString>> reading = store->read("acc-3");
        store.reset();
        QTest::qWait(500); // the jobs answer into nothing meanwhile
        Q_UNUSED(pending);
        Q_UNUSED(reading);
        CredentialStore again(_service, _dir.filePath("gone.json"));
        QVERIFY(wait(again.remove("acc-3")));
    }

    void anotherStoreSeesTheSamePassword() {
        const QString file = _dir.filePath("shared.json");
        {
            CredentialStore first(_service, file);
            QVERIFY(wait(first.write("acc-2", "secret")));
        }
        CredentialStore second(_service, file);
        QCOMPARE(wait(second.read("acc-2")), std::optional<QString>("secret"));
        QVERIFY(wait(second.remove("acc-2")));
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credential_store.moc"
