/*
 * Drives HttpDownloadService over HTTP against a FakeDownloadServer and checks the states it
 * reports, the records it stores and the bytes it leaves on disk. init() gives each test a root
 * folder and a server of its own, while the source file and its hash are made once. Updates
 * collects what a service reports, and the tests wait on it with the event loop running, because
 * the server works on the same thread. Tests in which the process must die or its disk fill up
 * start DOWNLOAD_CHILD on the same root folder instead.
 */
#include "download_test_files.h"
#include "fakes/fake_download_server.h"
#include "services/downloads/download_request.h"
#include "services/downloads/download_store.h"
#include "services/downloads/downloads.h"
#include "services/downloads/http_download_service.h"
#include "services/settings/preferences.h"
#include "services/xtream/stream_address.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// 3 145 728 bytes, enough for a throttled transfer to be caught in the middle by a pause, a cancel
// or a kill.
constexpr qint64 kSize = 3 * 1024 * 1024;

// The freedesktop notification service, on a connection of its own so that calls reach it
// over the bus as they would reach the desktop's.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // What one Notify call carried, without the application name, the icon and the timeout.
    struct Shown {
        uint replaces;
        QString title;
        QString body;
        QVariantMap hints;
        QStringList actions;
    };

    FakeNotifications()
        : _bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("fake-notifications"))) {}
    // The object and the service name go first, since both calls still need the connection. Qt
    // keeps a named connection open until it is disconnected by that name.
    ~FakeNotifications() override {
        _bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        _bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(_bus.name());
    }
    // The object is registered before the service name, so whoever sees the name appear finds the
    // object behind it. The result is false when the name is already taken, for example by the
    // desktop's own service.
    bool publish() {
        return _bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                   QDBusConnection::ExportAllSlots) &&
               _bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    QList<Shown> shown;

public slots:
    // ExportAllSlots makes the D-Bus method from this slot's name and parameter types, so they
    // must stay as the notification specification has them, unused parameters included.
    uint Notify(const QString&, uint replaces, const QString&, const QString& title,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
        shown << Shown{replaces, title, body, hints, actions};
        // A replaced notification keeps its id and a new one gets its own. The first gets 71, as
        // shown already holds it here. The id must not be 0, because 0 in replaces means that
        // there is nothing to replace.
        return replaces ? replaces : 70 + uint(shown.size());
    }

private:
    QDBusConnection _bus;
};

// Everything one service reported, by task.
struct Updates {
    // The lambda holds a pointer to this object, so it must stay where it was made. Make it before
    // the first enqueue(), or the Enqueued state that opens the list is missed.
    explicit Updates(DownloadService* service) {
        QObject::connect(service, &DownloadService::updated, service,
                         [this](const DownloadUpdate& u) { all << u; });
    }
    QList<DownloadState> states() const {
        QList<DownloadState> out;
        for (const DownloadUpdate& u : all)
            if (u.kind == DownloadUpdate::Kind::State)
                out << u.state;
        return out;
    }
    // The state it stopped in, unless it is still at work.
    std::optional<DownloadState> ended() const {
        // Only the last state counts, so a retry in between is not an end. No state at all counts
        // as still at work, which lets a test begin to wait straight after enqueue().
        const QList<DownloadState> s = states();
        if (s.isEmpty() || DownloadStates::isUnfinished(s.last()))
            return std::nullopt;
        return s.last();
    }
    // The latest progress, searched from the back because state changes stand between the reports;
    // 0 before the first one.
    double progress() const {
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (it->kind == DownloadUpdate::Kind::Progress)
                return it->progress;
        return 0;
    }
    QList<DownloadUpdate> all;
};

// The id and the file name are fixed: finalPath() and the notification test rely on them.
DownloadTask taskFor(const QString& url, int chunks) {
    DownloadTask task = DownloadTask::make(QStringLiteral("acc_movie_7"), url,
                                           QStringLiteral("acc_movie_7.mp4"), chunks);
    task.displayName = QStringLiteral("Movie");
    return task;
}

} // namespace

// The download service against a local file server that can throttle, ignore ranges, cut
// bodies short and answer 404; and in a child process that is killed in the middle.
class TestDownloadService : public QObject {
    Q_OBJECT

    QTemporaryDir _sources;
    // Made once for all tests; a finished download is compared with its hash.
    QString _source;
    QByteArray _sourceHash;
    // Replaced by init(), so that no test sees records or files of the one before.
    std::unique_ptr<QTemporaryDir> _root;
    std::unique_ptr<FakeDownloadServer> _server;

    // Retries, progress reports and requeues come within milliseconds to keep the tests short. The
    // stall timeout stays long beside them, since a throttled transfer must not pass for a stalled
    // one.
    static DownloadTimings quick() {
        DownloadTimings t;
        t.retryDelay = 10ms;
        t.progressInterval = 20ms;
        t.stallTimeout = 10s;
        t.requeueDelay = 10ms;
        return t;
    }
    // A second service on the same root finds the records of the first, which is how
    // continuesInTheNextRun() plays a restart.
    std::unique_ptr<HttpDownloadService> service() const {
        return std::make_unique<HttpDownloadService>(_root->path(), quick());
    }
    QString movieUrl() const { return _server->urlOf(QStringLiteral("movie.mp4")); }
    QString finalPath() const { return _root->path() + "/downloads/acc_movie_7.mp4"; }
    // Range starts of the requests from index `from` on.
    QList<qint64> rangeStarts(qsizetype from) const {
        QList<qint64> out;
        const QStringList requests = _server->requests();
        // "bytes=1048576-2097151" leaves "1048576-2097151" after the first section() and 1048576
        // after the second. A request without a range leaves an empty text and so counts as 0, a
        // start from the beginning.
        for (qsizetype i = from; i < requests.size(); ++i)
            out << requests[i].section(QStringLiteral("bytes="), 1).section('-', 0, 0).toLongLong();
        return out;
    }

private slots:
    void initTestCase() {
        _source = DownloadTestFiles::make(_sources.filePath("movie.mp4"), kSize, 7);
        _sourceHash = DownloadTestFiles::hashOf(_source);
    }

    void init() {
        _root = std::make_unique<QTemporaryDir>();
        _server = std::make_unique<FakeDownloadServer>();
        _server->serve(QStringLiteral("movie.mp4"), _source);
    }

    void cleanup() { _server.reset(); }

    // cutAfter is the length at which the server cuts a body and cutAnswers the number of answers
    // it cuts; -1 and 0 leave the bodies whole. Three cuts at the most stay below the five retries
    // that failsAfterFiveRetries() counts, so a cut transfer can still finish.
    void transfers_data() {
        QTest::addColumn<int>("chunks");
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<qint64>("cutAfter");
        QTest::addColumn<int>("cutAnswers");
        QTest::addColumn<QString>("name");
        QTest::addColumn<DownloadState>("outcome");
        const QString movie = QStringLiteral("movie.mp4");
        QTest::newRow("one connection")
            << 1 << true << qint64(-1) << 0 << movie << DownloadState::Complete;
        QTest::newRow("four connections")
            << 4 << true << qint64(-1) << 0 << movie << DownloadState::Complete;
        QTest::newRow("one connection, ranges ignored")
            << 1 << false << qint64(-1) << 0 << movie << DownloadState::Complete;
        // Falls back to one connection in the manager.
        QTest::newRow("four connections, ranges ignored")
            << 4 << false << qint64(-1) << 0 << movie << DownloadState::Failed;
        QTest::newRow("one connection, bodies cut short")
            << 1 << true << qint64(700'000) << 3 << movie << DownloadState::Complete;
        QTest::newRow("three connections, bodies cut short")
            << 3 << true << qint64(300'000) << 2 << movie << DownloadState::Complete;
        // After a cut the server sends the file from its first byte again. The bytes already
        // received must not end up in the file twice, which the hash would show.
        QTest::newRow("ranges ignored and bodies cut short")
            << 1 << false << qint64(700'000) << 2 << movie << DownloadState::Complete;
        QTest::newRow("missing file") << 1 << true << qint64(-1) << 0 << QStringLiteral("gone.mp4")
                                      << DownloadState::NotFound;
    }

    void transfers() {
        QFETCH(int, chunks);
        QFETCH(bool, ranges);
        QFETCH(qint64, cutAfter);
        QFETCH(int, cutAnswers);
        QFETCH(QString, name);
        QFETCH(DownloadState, outcome);
        _server->setRanges(ranges);
        _server->cutShort(cutAfter, cutAnswers);
        auto svc = service();
        Updates updates(svc.get());
        const DownloadTask task = taskFor(_server->urlOf(name), chunks);
        QVERIFY(svc->enqueue(task));
        QTRY_VERIFY_WITH_TIMEOUT(updates.ended().has_value(), 30'000);
        QCOMPARE(*updates.ended(), outcome);
        QCOMPARE(updates.states().first(), DownloadState::Enqueued);
        // The bytes gather in the .part file during the transfer; it must be gone after a success
        // and after a failure alike.
        QVERIFY(!QFile::exists(finalPath() + ".part"));
        const DownloadRecord record = svc->records(QStringLiteral("videos")).value(0);
        QCOMPARE(record.task, task);
        QCOMPARE(record.state, outcome);
        if (outcome != DownloadState::Complete) {
            // Nothing may stand under the final name after a failure, where it would pass for a
            // finished download.
            QVERIFY(!QFile::exists(finalPath()));
            if (outcome == DownloadState::NotFound)
                QCOMPARE(_server->requests().size(), 1); // no retries for a missing file
            return;
        }
        QCOMPARE(svc->filePath(task), finalPath());
        QCOMPARE(DownloadTestFiles::hashOf(finalPath()), _sourceHash);
        QCOMPARE(record.expectedSize, kSize);
        QCOMPARE(record.progress, 1.0);
        // Four connections must begin at four different offsets; the set counts a repeated start
        // once. Cut transfers are left out because their retries start in yet other places.
        if (chunks == 4 && cutAnswers == 0) {
            const QList<qint64> starts = rangeStarts(0);
            QCOMPARE(QSet<qint64>(starts.begin(), starts.end()).size(), 4);
        }
        // Shows that the cut really happened; without a retry the row would have tested an
        // ordinary transfer.
        if (cutAnswers > 0)
            QVERIFY(updates.states().contains(DownloadState::WaitingToRetry));
    }

    // A server that ignores ranges fails the parallel task; the manager then fetches the file
    // over one connection.
    void managerFallsBackToOneConnection() {
        _server->setRanges(false);
        auto svc = service();
        // Listens to the service beneath the manager, because the manager's list ends with the
        // outcome and no longer shows the failed first attempt.
        Updates updates(svc.get());
        Preferences prefs(_root->filePath("ombrix.ini"));
        Downloads downloads(svc.get(), &prefs);
        downloads.start();
        // The 4 at the end asks for a parallel task, which fails here as in the row "four
        // connections, ranges ignored" of transfers().
        DownloadRequest{QStringLiteral("acc:movie:7"), movieUrl(), QStringLiteral("mp4"),
                        QStringLiteral("Movie"),       QString(),  QString(),
                        QStringLiteral("movie:7"),     4}
            .start(&downloads);
        QTRY_COMPARE_WITH_TIMEOUT(downloads.list().value(0).status, DownloadState::Complete,
                                  20'000);
        QVERIFY(updates.states().contains(DownloadState::Failed));
        const Download d = downloads.list().value(0);
        // The entry now holds a task with one connection in place of the parallel one that was
        // asked for.
        QVERIFY(!d.task.parallel());
        QCOMPARE(d.path, finalPath());
        QCOMPARE(d.expectedSize, kSize);
        QCOMPARE(DownloadTestFiles::hashOf(d.path), _sourceHash);
    }

    // A server's container extension that climbs out of the folder: the file is written inside
    // it under a safe name, and deleting the download deletes nothing outside.
    void hostileExtensionStaysInTheFolder() {
        auto svc = service();
        Preferences prefs(_root->filePath("ombrix.ini"));
        Downloads downloads(svc.get(), &prefs);
        downloads.start();
        // Where the extension would lead if it were joined to the file name as it stands: from
        // "downloads/name.mkv" two steps up to the root, then down to "x/.bashrc".
        const QString outside = _root->filePath(QStringLiteral("x/.bashrc"));
        DownloadRequest{
            QStringLiteral("acc:movie:7"), movieUrl(), QStringLiteral("mkv/../../x/.bashrc"),
            QStringLiteral("Movie"),       QString(),  QString(),
            QStringLiteral("movie:7"),     1}
            .start(&downloads);
        QTRY_COMPARE_WITH_TIMEOUT(downloads.list().value(0).status, DownloadState::Complete,
                                  20'000);
        const Download d = downloads.list().value(0);
        QVERIFY(!QFile::exists(outside));
        QVERIFY(!QFile::exists(outside + ".part"));
        QCOMPARE(QFileInfo(d.path).absolutePath(), _root->filePath(QStringLiteral("downloads")));
        QCOMPARE(DownloadTestFiles::hashOf(d.path), _sourceHash);

        // A file is put at the outside path only now. The checks above needed the path empty,
        // while the removal below needs something there that it could hit.
        QDir().mkpath(QFileInfo(outside).absolutePath());
        QFile victim(outside);
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.close();
        downloads.remove(d);
        QVERIFY(!QFile::exists(d.path));
        QVERIFY(QFile::exists(outside));
    }

    // The account's password reaches the transfer only: the records, the waiting list and the
    // files keep none, the folder and files are the user's alone, and the address is built on
    // the account's server when the transfer starts.
    void credentialsOnlyInTheTransfer() {
        const QString password = QStringLiteral("s3cr3t-pw");
        // The server knows this address only with user and password in it, so the transfer can
        // succeed only if the resolver has put them back.
        _server->serve(QStringLiteral("movie/bob/") + password + QStringLiteral("/7.mp4"), _source);
        const Account account(
            {.id = "acc", .server = _server->address(), .username = "bob", .password = password});
        // A data folder an older version left open to others.
        QFile::setPermissions(_root->path(), QFile::permissions(_root->path()) |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther);
        auto svc = service();
        QStringList asked;
        // The resolver gets an account id and an address without credentials, and returns the
        // address to fetch or nothing for an account it does not know. asked keeps what it was
        // given.
        svc->setAddressResolver([&](const QString& id, const QString& address) {
            asked << id + ' ' + address;
            return id == account.id()
                       ? std::optional(StreamAddress::withCredentials(address, account))
                       : std::nullopt;
        });
        Preferences prefs(_root->filePath("ombrix.ini"));
        Downloads downloads(svc.get(), &prefs);
        downloads.start();
        // Two at once: the second waits in the preferences while the first runs.
        for (const char* id : {"7", "8"})
            DownloadRequest{QStringLiteral("acc:movie:") + id,
                            StreamAddress::build(account, "movie", QString(id) + ".mp4"),
                            QStringLiteral("mp4"),
                            QStringLiteral("Movie"),
                            QString(),
                            QString(),
                            QStringLiteral("movie:") + id,
                            1}
                .start(&downloads);
        // The waiting list must be on disk before the file is read.
        prefs.flush();
        QFile ini(prefs.filePath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray settings = ini.readAll();
        // Finding the waiting download shows that the list is in the file; otherwise the missing
        // password would prove nothing.
        QVERIFY(settings.contains("acc:movie:8"));
        QVERIFY(!settings.contains(password.toUtf8()));

        const Download d = *downloads.byKey(QStringLiteral("acc:movie:7"));
        QTRY_COMPARE_WITH_TIMEOUT(downloads.byKey(QStringLiteral("acc:movie:7"))->status,
                                  DownloadState::Complete, 20'000);
        // The address as the service kept it: the server and the path, with user and password
        // taken out.
        QCOMPARE(asked.value(0), "acc " + _server->address() + "/movie/7.mp4");
        QCOMPARE(DownloadTestFiles::hashOf(downloads.byKey("acc:movie:7")->path), _sourceHash);

        const QString db = _root->filePath(QStringLiteral("download_tasks.sqlite"));
        QByteArray stored;
        // With a write-ahead log, recent changes may still be in the -wal file, so both files are
        // searched. The task id checked below shows that the records are among these bytes.
        for (const char* suffix : {"", "-wal"}) {
            QFile file(db + suffix);
            if (file.open(QIODevice::ReadOnly))
                stored += file.readAll();
        }
        QVERIFY(stored.contains(d.task.taskId.toUtf8()));
        QVERIFY(!stored.contains(password.toUtf8()));
        QVERIFY(!stored.contains("bob"));

        // Mode 0600 for files and 0700 for folders, which need the execute bit to be entered.
        constexpr auto kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        constexpr auto kFolder = kFile | QFileDevice::ExeOwner;
        // The "user" flags repeat the owner's for the owner: only the mode bits count.
        auto mode = [](const QString& path) {
            return QFile::permissions(path) &
                   ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        };
        // The root was opened to others above, so this shows that the service closes an existing
        // folder and not only one it creates.
        QCOMPARE(mode(_root->path()), kFolder);
        QCOMPARE(mode(_root->filePath("downloads")), kFolder);
        QCOMPARE(mode(db), kFile);
        QCOMPARE(mode(db + "-wal"), kFile);
        QCOMPARE(mode(downloads.byKey("acc:movie:7")->path), kFile);
    }

    // Records an older version wrote with the full address are rewritten without the
    // credentials when the service opens them; nothing of the password stays in the file.
    void oldRecordsLoseTheirCredentials() {
        const QString db = _root->filePath(QStringLiteral("download_tasks.sqlite"));
        // The full address stands in the task and again in metaData, so the credentials have to go
        // from both.
        DownloadTask old = taskFor(QStringLiteral("http://h:8080/movie/bob/pa55word/7.mkv"), 2);
        old.metaData = QStringLiteral("{\"key\":\"acc:movie:7\","
                                      "\"url\":\"http://h:8080/movie/bob/pa55word/7.mkv\"}");
        {
            // The store closes at the end of this block, before the service opens the same file.
            DownloadStore store(db);
            QVERIFY(store.put({old, DownloadState::Paused, 0.5, kSize}));
            // Progress is stored too, so that the checks below can show that the rewrite keeps it.
            QVERIFY(store.saveProgress(old.taskId, 0.5, kSize, {{0, kSize, kSize / 2}}));
        }
        QFile::setPermissions(db, QFile::permissions(db) | QFileDevice::ReadOther);
        auto svc = service();
        const DownloadRecord record = svc->records(QStringLiteral("videos")).value(0);
        QCOMPARE(record.task.url, QStringLiteral("http://h:8080/movie/7.mkv"));
        QCOMPARE(record.task.urls, QStringList{QStringLiteral("http://h:8080/movie/7.mkv")});
        // taskFor() names no account; it has to be derived from the key or the task id, which both
        // begin with "acc".
        QCOMPARE(record.task.account, QStringLiteral("acc"));
        QCOMPARE(record.state, DownloadState::Paused);
        QCOMPARE(record.progress, 0.5);
        QVERIFY(!QFile::permissions(db).testFlag(QFileDevice::ReadOther));
        // The service closes its database before the bytes are read. The raw file is searched
        // because SQLite can leave old text in freed space, where no query would show it.
        svc.reset();
        QByteArray bytes;
        for (const char* suffix : {"", "-wal"}) {
            QFile file(db + suffix);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        QVERIFY(bytes.contains("http://h:8080/movie/7.mkv"));
        QVERIFY(!bytes.contains("pa55word"));
    }

    // A task whose account is gone fails at once; nothing is asked of the server.
    void taskOfAGoneAccountFails() {
        auto svc = service();
        svc->setAddressResolver([](const QString&, const QString&) { return std::nullopt; });
        Updates updates(svc.get());
        DownloadTask task = taskFor(movieUrl(), 1);
        task.account = QStringLiteral("gone");
        svc->enqueue(task);
        QTRY_VERIFY(updates.ended() == DownloadState::Failed);
        // The address is resolved before a connection is opened, so a task without an address
        // causes no request.
        QVERIFY(_server->requests().isEmpty());
    }

    // A task record that cannot be written on a full disk fails the task at once, as this
    // machine's failure, instead of leaving it queued at 0 % for ever (the manager then moves
    // its queue on).
    void aTaskWithoutItsRecordFails() {
        // The limit is one byte and holds from after the service opened its database, so writing
        // the task's record fails. The limit applies to a whole process, which is why this needs a
        // child.
        QProcess child;
        child.start(DOWNLOAD_CHILD, {_root->path(), movieUrl(), QStringLiteral("1"),
                                     QStringLiteral("1"), QStringLiteral("late")});
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 30'000);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("failed here"));
        // The record comes before the transfer: without it the server is not asked.
        QVERIFY(_server->requests().isEmpty());
    }

    void failsAfterFiveRetries() {
        _server->switchOff();
        auto svc = service();
        Updates updates(svc.get());
        svc->enqueue(taskFor(movieUrl(), 1));
        QTRY_VERIFY_WITH_TIMEOUT(updates.ended().has_value(), 20'000);
        QCOMPARE(*updates.ended(), DownloadState::Failed);
        // Five waits make six attempts, the first one and five retries.
        QCOMPARE(updates.states().count(DownloadState::WaitingToRetry), 5);
    }

    void resumesAfterPause_data() {
        QTest::addColumn<int>("chunks");
        QTest::newRow("one connection") << 1;
        QTest::newRow("three connections") << 3;
    }

    void resumesAfterPause() {
        QFETCH(int, chunks);
        // Slows the transfer down so that the pause falls between a fifth and the end.
        _server->setRatePerConnection(600'000);
        auto svc = service();
        Updates updates(svc.get());
        const DownloadTask task = taskFor(movieUrl(), chunks);
        svc->enqueue(task);
        QTRY_VERIFY_WITH_TIMEOUT(updates.progress() > 0.2, 20'000);
        QVERIFY(svc->pause(task));
        // pause() reports the state before it returns, so there is nothing to wait for.
        QCOMPARE(updates.states().last(), DownloadState::Paused);
        const DownloadRecord paused = svc->records(QStringLiteral("videos")).value(0);
        QCOMPARE(paused.state, DownloadState::Paused);
        QVERIFY(paused.progress > 0.2 && paused.progress < 1.0);
        QVERIFY(QFile::exists(finalPath() + ".part"));

        // Requests up to this count belong to the time before the pause; rangeStarts(before) then
        // reads only those of the resumed transfer.
        const qsizetype before = _server->requests().size();
        // 0 lifts the limit, so the rest arrives at full speed.
        _server->setRatePerConnection(0);
        QVERIFY(svc->resume(task));
        QTRY_VERIFY_WITH_TIMEOUT(updates.ended().has_value(), 20'000);
        QCOMPARE(*updates.ended(), DownloadState::Complete);
        QCOMPARE(DownloadTestFiles::hashOf(finalPath()), _sourceHash);
        // Every connection went on from where its range stopped.
        const QList<qint64> starts = rangeStarts(before);
        QVERIFY(!starts.isEmpty());
        // Even the range that began at byte 0 has some bytes by now. A start at 0 would mean that
        // data already on disk is fetched again.
        for (qint64 start : starts)
            QVERIFY2(start > 0, qPrintable(_server->requests().join('\n')));
        QVERIFY(!svc->resume(task)); // complete: nothing to continue
    }

    void restartsWhenTheFileChanged() {
        _server->setRatePerConnection(600'000);
        auto svc = service();
        Updates updates(svc.get());
        const DownloadTask task = taskFor(movieUrl(), 2);
        svc->enqueue(task);
        QTRY_VERIFY_WITH_TIMEOUT(updates.progress() > 0.2, 20'000);
        svc->pause(task);
        // Another seed and 100'000 bytes less under the same address: going on from the old
        // offsets would join parts of two different files.
        const QString changed =
            DownloadTestFiles::make(_sources.filePath("changed.mp4"), kSize - 100'000, 9);
        _server->serve(QStringLiteral("movie.mp4"), changed);
        _server->setRatePerConnection(0);
        svc->resume(task);
        QTRY_VERIFY_WITH_TIMEOUT(updates.ended().has_value(), 20'000);
        QCOMPARE(*updates.ended(), DownloadState::Complete);
        QCOMPARE(DownloadTestFiles::hashOf(finalPath()), DownloadTestFiles::hashOf(changed));
        // The size must be taken anew as well: 3 045 728 bytes instead of the 3 145 728 recorded
        // before the pause.
        QCOMPARE(svc->records(QStringLiteral("videos")).value(0).expectedSize, kSize - 100'000);
    }

    void continuesInTheNextRun() {
        _server->setRatePerConnection(600'000);
        const DownloadTask task = taskFor(movieUrl(), 2);
        {
            // The service is destroyed at the end of this block without a pause, so its task is
            // left unfinished.
            auto first = service();
            Updates updates(first.get());
            first->start();
            first->enqueue(task);
            QTRY_VERIFY_WITH_TIMEOUT(updates.progress() > 0.2, 20'000);
        } // the program quits in the middle
        _server->setRatePerConnection(0);
        const qsizetype before = _server->requests().size();
        auto second = service();
        Updates updates(second.get());
        // Read before start(), while the record still says what the first run left: Running,
        // because nothing paused or ended the task.
        const QList<DownloadRecord> stored = second->records(QStringLiteral("videos"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].state, DownloadState::Running);
        QVERIFY(stored[0].progress > 0.2);
        // start() alone takes the task up again; nothing is enqueued in this run.
        second->start();
        QTRY_VERIFY_WITH_TIMEOUT(updates.ended().has_value(), 20'000);
        QCOMPARE(*updates.ended(), DownloadState::Complete);
        QCOMPARE(DownloadTestFiles::hashOf(finalPath()), _sourceHash);
        for (qint64 start : rangeStarts(before))
            QVERIFY(start > 0);
    }

    void cancelAndDeleteRecord() {
        _server->setRatePerConnection(300'000);
        auto svc = service();
        Updates updates(svc.get());
        const DownloadTask task = taskFor(movieUrl(), 2);
        svc->enqueue(task);
        QTRY_VERIFY_WITH_TIMEOUT(updates.progress() > 0.05, 20'000);
        QVERIFY(svc->cancel(task.taskId));
        // cancel() has done its work when it returns: the state, the partial file and the record
        // are checked without waiting.
        QCOMPARE(*updates.ended(), DownloadState::Canceled);
        QVERIFY(!QFile::exists(finalPath() + ".part"));
        QCOMPARE(svc->records(QStringLiteral("videos")).value(0).state, DownloadState::Canceled);
        // A canceled task keeps its record until deleteRecord() removes it as a step of its own.
        QVERIFY(svc->deleteRecord(task.taskId));
        QVERIFY(svc->records(QStringLiteral("videos")).isEmpty());
    }

    void taskJsonRoundTrip() {
        DownloadTask parallel = taskFor(QStringLiteral("http://h/movie/u/p/7.mkv"), 8);
        parallel.metaData = QStringLiteral(R"({"key":"acc:movie:7"})");
        // Eight connections were asked for; a task holds at most four.
        QCOMPARE(parallel.chunks, 4);
        const QJsonObject json = parallel.toJson();
        QCOMPARE(json.value("taskType").toString(), QStringLiteral("ParallelDownloadTask"));
        QCOMPARE(json.value("chunks").toInt(), 4);
        QCOMPARE(json.value("urls").toArray().size(), 1);
        QCOMPARE(DownloadService::taskFromJson(DownloadService::taskToJson(parallel)), parallel);
        // Zero connections make an ordinary task, which has another taskType than a parallel one.
        const DownloadTask single = taskFor(QStringLiteral("http://h/x"), 0);
        QCOMPARE(single.toJson().value("taskType").toString(), QStringLiteral("DownloadTask"));
        QCOMPARE(single.headers.value("User-Agent"), QStringLiteral("Ombrix/1.0"));
        QCOMPARE(DownloadTask::fromJsonText(single.toJsonText()), single);
        // Another kind of task and a text that is not JSON both give no task at all, rather than
        // one half filled.
        QVERIFY(!DownloadTask::fromJsonText(R"({"taskType":"UploadTask","taskId":"a","url":"u"})"));
        QVERIFY(!DownloadTask::fromJsonText(QStringLiteral("not json")));
    }

    // A stored time out of range is left out; the record still reads.
    void taskTimeOutOfRange() {
        // 1e300 and -1e300 fit a double but no 64-bit integer, 1e400 does not even fit a double,
        // and "x" is no number.
        for (const char* time : {"1e300", "-1e300", "1e400", "\"x\""}) {
            const auto task = DownloadTask::fromJsonText(
                QStringLiteral(R"({"taskType":"DownloadTask","taskId":"a","url":"u",)"
                               R"("creationTime":%1})")
                    .arg(QLatin1String(time)));
            QVERIFY2(task, time);
            // The task still has a valid creation time although the stored one was not used, so
            // readers of the field need no special case.
            QVERIFY2(task->creationTime.isValid(), time);
        }
    }

    // A disk that fills up: writes past a size limit fail in the child process, over one
    // connection or several, and the failure is said to be this machine's.
    void fullDiskFailsAndRemovesThePartialFile_data() {
        QTest::addColumn<int>("chunks");
        QTest::newRow("one connection") << 1;
        QTest::newRow("four connections") << 4;
    }
    void fullDiskFailsAndRemovesThePartialFile() {
        QFETCH(int, chunks);
        QProcess child;
        // 1 MiB is a third of the source, so the transfer begins well and fails on the way.
        // Without "late" the limit holds from the start, but the small database stays below it and
        // the task can be recorded.
        child.start(DOWNLOAD_CHILD, {_root->path(), movieUrl(), QString::number(chunks),
                                     QString::number(1024 * 1024)});
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 30'000);
        QCOMPARE(child.exitCode(), 1);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("failed here"));
        // The child's task is named "movie", so its path differs from finalPath() in the file name
        // alone.
        QVERIFY(!QFile::exists(finalPath().replace("acc_movie_7", "movie") + ".part"));
        QVERIFY(!QFile::exists(_root->path() + "/downloads/movie.mp4"));
    }

    // kill -9 in the middle of a parallel download, three times: every restart goes on from the
    // recorded ranges, the records stay whole, and the file ends byte for byte the source.
    void survivesKills() {
        _server->setRatePerConnection(250'000);
        const QString path = _root->path() + "/downloads/movie.mp4";
        const QString db = _root->path() + "/download_tasks.sqlite";
        QProcess child;
        const QStringList args{_root->path(), movieUrl(), QStringLiteral("4")};
        // The shares rise so that each run gets further before it is killed: at about 629 000, 1
        // 416 000 and 2 202 000 bytes sent.
        for (double share : {0.2, 0.45, 0.7}) {
            const qsizetype before = _server->requests().size();
            child.start(DOWNLOAD_CHILD, args);
            QVERIFY(child.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(_server->bytesSent() > qint64(share * kSize), 30'000);
            // kill() sends SIGKILL, which the child cannot catch, so it saves nothing and closes
            // nothing on its way out.
            child.kill();
            QVERIFY(child.waitForFinished());
            // The first run has nothing to continue and may start at 0; the later ones may not.
            if (share > 0.2) {
                const QList<qint64> starts = rangeStarts(before);
                QVERIFY(!starts.isEmpty());
                for (qint64 start : starts)
                    QVERIFY2(start > 0, qPrintable(_server->requests().join('\n')));
            }
            // Opened only after the child is gone, and closed at the end of the round before the
            // next child opens the same file.
            DownloadStore store(db);
            QVERIFY(store.isOpen());
            QCOMPARE(store.records(QStringLiteral("videos")).size(), 1);
            // The check runs on the store's own connection, found among Qt's open connections by
            // the "downloads-" in its name.
            QSqlQuery check(QSqlDatabase::database(
                QSqlDatabase::connectionNames().filter(QStringLiteral("downloads-")).value(0)));
            QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
        }
        _server->setRatePerConnection(0);
        child.start(DOWNLOAD_CHILD, args);
        // The server runs on this thread: wait with the event loop going.
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 30'000);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("complete"));
        QCOMPARE(DownloadTestFiles::hashOf(path), _sourceHash);
        QVERIFY(!QFile::exists(path + ".part"));
    }

    void notifications() {
        // Skipped rather than failed where no session bus runs, since the fake service needs one
        // too.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        // No notification service yet: nothing fails.
        {
            auto svc = service();
            svc->configureNotifications();
            Updates updates(svc.get());
            svc->enqueue(taskFor(movieUrl(), 1));
            QTRY_VERIFY_WITH_TIMEOUT(updates.ended().has_value(), 20'000);
            QCOMPARE(*updates.ended(), DownloadState::Complete);
        }
        QFile::remove(finalPath());
        FakeNotifications desktop;
        QVERIFY(desktop.publish());
        // Slow enough for a notification with a percentage to appear before the last one.
        _server->setRatePerConnection(1'000'000);
        auto svc = service();
        svc->configureNotifications();
        Updates updates(svc.get());
        svc->enqueue(taskFor(movieUrl(), 1));
        QTRY_VERIFY_WITH_TIMEOUT(updates.ended().has_value(), 20'000);
        // Notifications travel over the bus and can arrive after the state was reported, so the
        // last one needs a wait of its own.
        QTRY_VERIFY(!desktop.shown.isEmpty() && desktop.shown.last().body == QStringLiteral("✓"));
        // The first one shows progress: a percentage in the body and the same as a number in the
        // "value" hint.
        const auto running = desktop.shown.first();
        QCOMPARE(running.title, QStringLiteral("Movie"));
        QVERIFY(running.body.endsWith('%'));
        QVERIFY(running.hints.contains(QStringLiteral("value")));
        QVERIFY(running.actions.isEmpty()); // nothing opens the file
        // Later ones replace the first.
        QVERIFY(desktop.shown.last().replaces != 0);

        svc->deleteRecord(QStringLiteral("acc_movie_7"));
        // Emptied so that the last notification cannot be the one of the transfer before, here and
        // again below.
        desktop.shown.clear();
        svc->enqueue(taskFor(_server->urlOf(QStringLiteral("gone.mp4")), 1));
        QTRY_VERIFY(!desktop.shown.isEmpty() && desktop.shown.last().body == QStringLiteral("✕"));

        QFile::remove(finalPath());
        desktop.shown.clear();
        const DownloadTask task = taskFor(movieUrl(), 2);
        svc->enqueue(task);
        // The task before ended with a state, so a progress report in last place belongs to the
        // new transfer, which is then running and can be paused.
        QTRY_VERIFY(updates.all.last().kind == DownloadUpdate::Kind::Progress);
        svc->pause(task);
        QTRY_VERIFY(!desktop.shown.isEmpty() && desktop.shown.last().body == QStringLiteral("❚❚"));
    }
};

QTEST_GUILESS_MAIN(TestDownloadService)
#include "tst_download_service.moc"
