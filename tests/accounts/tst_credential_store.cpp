/*
 * Exercises CredentialStore through its asynchronous calls: write, read and remove return futures,
 * and the helpers keep events running until one finishes, then turn its result into a short text
 * to compare. A flag from the environment says whether the session is expected to lack a secret
 * service; it picks the assertions that hold and the tests that are skipped. The tests share one
 * service name, so they use separate account ids and remove what they stored.
 */
#include "services/accounts/credential_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace std::chrono_literals;

// Runs against the real secret service of the test session, and again on sessions without one
// (no bus at all, or a bus where nothing provides the secret service; OMBRIX_EXPECT_FALLBACK),
// where the private file must take the passwords.
class TestCredentialStore : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    // A random name for each run keeps these entries apart from other programs' entries in a real
    // keyring and from those an aborted run left behind.
    QString _service = "ombrix-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only the presence of the variable counts, not its value: setting it to 0 still means that
    // the fallback is expected.
    const bool _expectFallback = qEnvironmentVariableIsSet("OMBRIX_EXPECT_FALLBACK");

    // Events are processed during the wait, so answers that need the event loop can arrive. After
    // 20 seconds qFatal ends the whole program, so no caller reads an unfinished future.
    template <typename T> static T wait(QFuture<T> future) {
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
            qFatal("credential store never answered");
        // A void future has no result to return, so this branch has to disappear at compile time.
        if constexpr (!std::is_void_v<T>)
            return future.result();
    }
    // "done:<password>", "missing" or "failed".
    static QString outcome(QFuture<CredentialResult> future) {
        const CredentialResult r = wait(future);
        switch (r.state) {
        case CredentialResult::State::Done:
            return "done:" + r.password;
        case CredentialResult::State::Missing:
            return "missing";
        case CredentialResult::State::Failed:
            // An empty message gives a different text, so each comparison with "failed" also
            // checks that an explanation came along.
            return r.error.isEmpty() ? "failed without a message" : "failed";
        }
        return {};
    }
    static bool privateToOwner(const QString& file) {
        // One read or write bit for group or others is enough to fail: mode 0640 gives false, 0600
        // gives true.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        return !(QFile::permissions(file) & others);
    }

private slots:
    void writeReadRemove() {
        const QString file = _dir.filePath("credentials.json");
        CredentialStore store(_service, file);
        // A write returns no password, hence nothing after "done:". The umlaut, space and quote
        // must survive the encoding of either storage.
        QCOMPARE(outcome(store.write("acc-1", QString::fromUtf8("pä ss\"1"))), QString("done:"));
        QCOMPARE(outcome(store.read("acc-1")), QString::fromUtf8("done:pä ss\"1"));
        QCOMPARE(outcome(store.read("unknown")), QString("missing"));

        QCOMPARE(store.usingFallback(), _expectFallback);
        if (_expectFallback) {
            QVERIFY(QFile::exists(file));
            QVERIFY(privateToOwner(file));
        } else {
            QVERIFY(!QFile::exists(file));
        }

        QCOMPARE(outcome(store.remove("acc-1")), QString("done:"));
        QCOMPARE(outcome(store.read("acc-1")), QString("missing"));
        QCOMPARE(outcome(store.remove("acc-1")), QString("done:")); // already gone is fine
    }

    void aSlowSecretServiceIsAFailureNotAFallback() {
        if (_expectFallback)
            QSKIP("no secret service on this session");
        const QString file = _dir.filePath("slow.json");
        CredentialStore store(_service, file);
        // Stored under the normal limit first, so the failures below come from the limit and not
        // from an absent service or entry.
        QVERIFY(wait(store.write("acc-4", "secret")).ok());
        // With no time allowed, a job cannot answer. Taking that for an absent service would put
        // the password into the file while the keyring may hold another value.
        store.setJobLimit(0ms);
        QCOMPARE(outcome(store.write("acc-4", "other")), QString("failed"));
        QCOMPARE(outcome(store.read("acc-4")), QString("failed"));
        QVERIFY(!store.usingFallback());
        QVERIFY(!QFile::exists(file));
        // (The late write may still land in the keyring: its outcome is unknown, not done.)
        store.setJobLimit(10s);
        QVERIFY(wait(store.remove("acc-4")).ok());
    }

    void anUnreadableFileIsAFailureAndIsNotRewritten() {
        if (!_expectFallback)
            QSKIP("the file is used only without a secret service");
        const QString file = _dir.filePath("broken.json");
        {
            // The inner scope closes the file, so the cut-off JSON is on disk before the store
            // reads it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            f.write("{\"acc-5\": \"sec");
        }
        CredentialStore store(_service, file);
        QCOMPARE(outcome(store.read("acc-5")), QString("failed"));
        // A write for another account must fail too: starting over from an empty list would
        // destroy the passwords still in the file.
        QCOMPARE(outcome(store.write("acc-6", "x")), QString("failed"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("{\"acc-5\": \"sec"));
    }

    void passwordsInTheFileMoveToTheSecretService() {
        const QString file = _dir.filePath("left-over.json");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            f.write(QJsonDocument(QJsonObject{{"acc-m1", "one"}, {"acc-m2", "two"}}).toJson());
        }
        CredentialStore store(_service, file);
        // Checking the file before the migration ends would race with it. Afterwards the file is
        // gone if the secret service took the passwords, and stays if it is itself the storage.
        wait(store.migrated());
        QCOMPARE(QFile::exists(file), _expectFallback);
        QCOMPARE(outcome(store.read("acc-m1")), QString("done:one"));
        QCOMPARE(outcome(store.read("acc-m2")), QString("done:two"));
        QVERIFY(wait(store.remove("acc-m1")).ok());
        QVERIFY(wait(store.remove("acc-m2")).ok());
    }

    void storeGoneWhileTheServiceWorks() {
        // The answer of a job still running must be dropped, not crash the program.
        auto store = std::make_unique<CredentialStore>(_service, _dir.filePath("gone.json"));
        QFuture<CredentialResult> pending = store->write("acc-3", "secret");
        QFuture<CredentialResult> reading = store->read("acc-3");
        // Both jobs are still pending here, and their futures outlive the store.
        store.reset();
        QTest::qWait(500); // the jobs answer into nothing meanwhile
        Q_UNUSED(pending);
        Q_UNUSED(reading);
        CredentialStore again(_service, _dir.filePath("gone.json"));
        // Whether the abandoned write was stored is unknown; remove succeeds in either case.
        QVERIFY(wait(again.remove("acc-3")).ok());
    }

    void anotherStoreSeesTheSamePassword() {
        const QString file = _dir.filePath("shared.json");
        {
            // The first store is gone before the second is made, so the password has to come from
            // the storage and not from the first object's memory.
            CredentialStore first(_service, file);
            QVERIFY(wait(first.write("acc-2", "secret")).ok());
        }
        CredentialStore second(_service, file);
        QCOMPARE(outcome(second.read("acc-2")), QString("done:secret"));
        QVERIFY(wait(second.remove("acc-2")).ok());
    }
};

// A core application without a display is enough here: the tests need only its event loop.
QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credential_store.moc"
