/*
 * Drives a Downloads manager against FakeDownloadService, which records calls and enqueued tasks,
 * and checks queueing, restoring, removal and clean-up. A test adds requests through addMovie,
 * plays the service's side with report(), then reads the outcome from entry(), order(), the
 * recorded calls and the saved waiting list. The manager hands one task at a time to the service
 * and keeps the others under Downloads::kWaitingKey in the preferences. init() gives each test a
 * new folder, new preferences and a started manager. To play a restart, a test calls restart(),
 * fills _service->stored with the records the service is to know, and only then calls start().
 */
#include "fake_download_service.h"
#include "services/downloads/download_request.h"
#include "services/downloads/downloads.h"
#include "services/settings/preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The download manager against a service that only records what it is asked.
class TestDownloads : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // Outlives restart(), so the waiting list written by one manager is what the next one reads.
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<FakeDownloadService> _service;
    // Holds raw pointers to _service and _prefs, so it is declared after them and has to be
    // destroyed before them.
    std::unique_ptr<Downloads> _downloads;
    // Not reset by restart() or between tests, so a task made after a restart still sorts as
    // newer. The first reading of the clock is 1'700'000'000'001.
    qint64 _tick = 0;

    // A fresh manager over the same preferences, as after a restart.
    Downloads* restart() {
        // The old manager goes first, since replacing _service would leave it with a dangling
        // pointer. The new fake has empty records, so a test has to copy what it needs from
        // entry() before calling this. start() is left to the caller, who can fill
        // _service->stored in between.
        _downloads.reset();
        _service = std::make_unique<FakeDownloadService>(_dir->path());
        _downloads = std::make_unique<Downloads>(_service.get(), _prefs.get());
        // Every task is a millisecond younger than the one before.
        _downloads->setClock([this] {
            return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + ++_tick, Qt::UTC);
        });
        return _downloads.get();
    }
    // The id ends up in the key, the address and the progress key. The address has no credentials
    // and no extension, so ext alone decides the ending of the file name.
    void addMovie(const QString& id, int chunks = 1, const QString& ext = QStringLiteral("mkv")) {
        DownloadRequest{QStringLiteral("acc1:movie:") + id,
                        QStringLiteral("http://h/movie/") + id,
                        ext,
                        QStringLiteral("Movie ") + id,
                        QString(),
                        QString(),
                        QStringLiteral("movie:") + id,
                        chunks}
            .start(_downloads.get());
    }
    // The task id that belongs to addMovie's key, with the colons turned into underscores:
    // acc1:movie:1 becomes acc1_movie_1. It holds for plain ids such as "1"; ids with other
    // characters are read from entry() instead.
    static QString idOf(const QString& id) { return QStringLiteral("acc1_movie_") + id; }
    // A copy of the present state, so it must be fetched again after a report to see the effect.
    // The key has to be listed, because the result of byKey is dereferenced unchecked.
    Download entry(const QString& id) const {
        return *_downloads->byKey(QStringLiteral("acc1:movie:") + id);
    }
    // Task ids in the order the manager lists them, newest first, which is the reverse of the
    // order in which they are handed to the service.
    QStringList order() const {
        QStringList ids;
        for (const Download& d : _downloads->list())
            ids << d.task.taskId;
        return ids;
    }
    // Puts a file of 1234 bytes where the service would write the task's download, creating the
    // folder first. The length matters to updates(), which expects it as the final size. The file
    // is closed on return, so its bytes are on disk for the caller.
    QString touchFile(const Download& d) const {
        const QString path = _service->filePath(d.task);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(1234, 'x'));
        return path;
    }

private slots:
    // The fake has no stored records here and the preferences are new, so the manager starts out
    // empty and the first download added goes straight to the service.
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        _prefs = std::make_unique<Preferences>(_dir->filePath("ombrix.ini"));
        restart()->start();
    }
    // Destroyed in the reverse order of their dependencies: the manager uses the service and the
    // preferences. The folder stays until the next init() replaces it.
    void cleanup() {
        _downloads.reset();
        _service.reset();
        _prefs.reset();
    }

    // init() has already called start(), so the two calls are there before the test does anything.
    // A second start() must add none, or the service would be started twice.
    void startsOnce() {
        QCOMPARE(_service->calls, QStringList({"notifications", "start"}));
        _downloads->start();
        QCOMPARE(_service->calls.size(), 2);
        QVERIFY(_downloads->started());
    }

    // Follows one request into the task given to the service. The key acc1:episode:9 yields the
    // task id acc1_episode_9 and the account acc1, and title and subtitle are joined with " - ".
    void taskOfARequest() {
        DownloadRequest{QStringLiteral("acc1:episode:9"),
                        QStringLiteral("http://h/series/u1/secret/9.mkv"),
                        QStringLiteral("mkv"),
                        QStringLiteral("Show"),
                        QStringLiteral("S1 E2"),
                        QStringLiteral("http://h/p.jpg"),
                        QStringLiteral("episode:9"),
                        1}
            .start(_downloads.get());
        const DownloadTask task = _service->enqueued.value(0);
        QCOMPARE(task.taskId, QStringLiteral("acc1_episode_9"));
        QCOMPARE(task.filename, QStringLiteral("acc1_episode_9.mkv"));
        // The user name and password segments, u1 and secret, are cut out of the path. The check
        // of toJsonText further down covers the whole serialized task, metadata included.
        QCOMPARE(task.displayName, QStringLiteral("Show - S1 E2"));
        // Kept without the credentials, with the account they are to be taken from.
        QCOMPARE(task.url, QStringLiteral("http://h/series/9.mkv"));
        QCOMPARE(task.account, QStringLiteral("acc1"));
        QCOMPARE(task.directory, QStringLiteral("downloads"));
        QCOMPARE(task.group, QStringLiteral("videos"));
        QCOMPARE(task.retries, 5);
        QCOMPARE(task.headers.value("User-Agent"), QStringLiteral("Ombrix/1.0"));
        const Download d = *_downloads->byKey(QStringLiteral("acc1:episode:9"));
        QCOMPARE(d.title(), QStringLiteral("Show"));
        QCOMPARE(d.subtitle(), QStringLiteral("S1 E2"));
        QCOMPARE(d.progressKey(), QStringLiteral("episode:9"));
        QCOMPARE(d.image(), QStringLiteral("http://h/p.jpg"));
        QVERIFY(!task.toJsonText().contains(QStringLiteral("secret")));
        // Before the first report the size is unknown, held as -1, and there is no path. The
        // download is busy but not waiting, because the service already has it.
        QVERIFY(d.busy() && !d.waiting && d.expectedSize == -1 && d.path.isEmpty());

        // An empty extension falls back to mp4, and without a subtitle the display name is the
        // title alone, with no trailing dash. This download waits behind the episode, yet its task
        // is already complete.
        addMovie(QStringLiteral("5"), 1, QString());
        QCOMPARE(entry("5").task.filename, QStringLiteral("acc1_movie_5.mp4"));
        QCOMPARE(entry("5").task.displayName, QStringLiteral("Movie 5"));
    }

    // Ids that clean to the same characters are still two downloads with two files, and a
    // hostile extension names no other folder.
    void fileNamesFromServerData() {
        // The slash and the space cannot stay in a file name, and replacing them with underscores
        // would give exactly the second id, 7_x_y. The extension is not trimmed to its leading mkv
        // but replaced as a whole by mp4, while a plain MKV is only lowercased.
        addMovie(QStringLiteral("7/x y"), 1, QStringLiteral("mkv/../../x/.bashrc"));
        addMovie(QStringLiteral("7_x_y"), 1, QStringLiteral("MKV"));
        QCOMPARE(_downloads->count(), 2);
        const DownloadTask hostile = entry("7/x y").task;
        const DownloadTask plain = entry("7_x_y").task;
        QVERIFY(hostile.taskId != plain.taskId);
        QVERIFY(hostile.filename != plain.filename);
        QVERIFY(hostile.filename.endsWith(QStringLiteral(".mp4")));
        QVERIFY(plain.filename.endsWith(QStringLiteral(".mkv")));
        // One dot and no slash can match, so a name that passes cannot climb out of its folder.
        static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+\\.[a-z0-9]+$"));
        QVERIFY2(safe.match(hostile.filename).hasMatch(), qPrintable(hostile.filename));
    }

    // A record naming a file outside the downloads folder (written by a hostile extension in an
    // older version) is neither offered as a file nor deleted with the download.
    void removeNeverDeletesOutsideTheFolder() {
        addMovie(QStringLiteral("1"));
        // Only the file name differs from the real task, so entry("1") still finds the record
        // after the restart. Below the downloads folder, x.mkv/.. cancels out and the second ..
        // leads up to the temporary folder, where victim lies.
        DownloadTask stale = entry("1").task;
        stale.filename = QStringLiteral("x.mkv/../../victim");
        const QString victim = _dir->filePath(QStringLiteral("victim"));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        restart();
        // Complete is the state in which updates() sees a path filled in, so an empty path here
        // comes from the file name and not from the state.
        _service->stored = {{stale, DownloadState::Complete, 1.0, 0}};
        _downloads->start();
        QVERIFY(entry("1").path.isEmpty());
        _downloads->remove(entry("1"));
        QVERIFY(QFile::exists(victim));
    }

    // An account's unfinished downloads go with it; its complete files and other accounts'
    // downloads stay.
    void forgetAccount() {
        addMovie(QStringLiteral("1"));
        _service->report(idOf("1"), DownloadState::Complete); // hands "2" to the service
        const QString done = touchFile(entry("1"));
        // "1" is already complete, so "2" goes straight to the service, while "3" and the download
        // of acc2 wait behind it. That leaves acc1 with one complete, one running and one waiting
        // download.
        addMovie(QStringLiteral("2"));
        addMovie(QStringLiteral("3")); // waiting
        DownloadRequest{QStringLiteral("acc2:movie:1"),
                        QStringLiteral("http://h/movie/1.mp4"),
                        QStringLiteral("mp4"),
                        QStringLiteral("Other"),
                        QString(),
                        QString(),
                        QStringLiteral("movie:1"),
                        1}
            .start(_downloads.get());
        _service->report(idOf("2"), DownloadState::Running);
        _service->calls.clear();
        _downloads->forgetAccount(QStringLiteral("acc1"));
        QCOMPARE(_downloads->count(), 2);
        QVERIFY(_downloads->byKey(QStringLiteral("acc2:movie:1")));
        QCOMPARE(entry("1").status, DownloadState::Complete);
        QVERIFY(QFile::exists(done));
        // Looked up one by one instead of comparing the whole list, since removing "2" also frees
        // the service for the next waiting download, which adds calls of its own.
        QVERIFY(_service->calls.contains("cancel " + idOf("2")));
        QVERIFY(_service->calls.contains("delete " + idOf("2")));
        // The saved text of a task contains its key, so a leftover "3" would show up as acc1:
        // here. An empty list passes as well.
        for (const QString& waiting : _prefs->value(Downloads::kWaitingKey).toStringList())
            QVERIFY(!waiting.contains(QStringLiteral("acc1:")));
    }

    // An older version kept the waiting tasks with the full address: read, and written back
    // without the password.
    void waitingListLosesItsCredentials() {
        // Serves as the pattern for the old task and, after the restart, as the running download
        // that keeps the service occupied.
        addMovie(QStringLiteral("1"));
        DownloadTask old = entry("1").task;
        old.taskId = QStringLiteral("acc1_movie_9");
        old.url = QStringLiteral("http://h:8080/movie/bob/pa55word/9.mkv");
        // With the account field empty, the account has to come from the key inside the metadata.
        // The address with the password stands there a second time, so cleaning task.url alone
        // would not be enough.
        old.account.clear();
        old.metaData = QStringLiteral("{\"key\":\"acc1:movie:9\",\"title\":\"Nine\","
                                      "\"url\":\"http://h:8080/movie/bob/pa55word/9.mkv\"}");
        _prefs->setValue(Downloads::kWaitingKey, QStringList{old.toJsonText()});
        _prefs->flush();
        // The service is still at the first, so the old one stays in the waiting list.
        const DownloadRecord running{entry("1").task, DownloadState::Running, 0.1, 1000};
        restart();
        _service->stored = {running};
        _downloads->start();
        // The file is searched as raw bytes, because a password left in the metadata would not
        // show in the parsed url. The check for acc1_movie_9 comes first: without it, a list that
        // had simply been lost would pass too.
        QVERIFY(_prefs->flush());
        QFile ini(_prefs->filePath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray bytes = ini.readAll();
        QVERIFY(bytes.contains("acc1_movie_9"));
        QVERIFY(!bytes.contains("pa55word"));
        const Download nine = *_downloads->byKey(QStringLiteral("acc1:movie:9"));
        QCOMPARE(nine.task.url, QStringLiteral("http://h:8080/movie/9.mkv"));
        QCOMPARE(nine.task.account, QStringLiteral("acc1"));
        QCOMPARE(nine.title(), QStringLiteral("Nine"));
    }

    // The requested number is held between 1 and 4: 0 is raised to 1, 3 stays, 8 is lowered to 4.
    void connections_data() {
        QTest::addColumn<int>("chunks");
        QTest::addColumn<int>("connections");
        QTest::newRow("0: one connection") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("8: four connections") << 8 << 4;
    }
    // The task type follows from the number after limiting, so 0 chunks still gives a plain
    // DownloadTask.
    void connections() {
        QFETCH(int, chunks);
        QFETCH(int, connections);
        addMovie(QStringLiteral("1"), chunks);
        const DownloadTask task = _service->enqueued.value(0);
        QCOMPARE(task.chunks, connections);
        QCOMPARE(task.parallel(), connections > 1);
        QCOMPARE(task.toJson().value("taskType").toString(),
                 connections > 1 ? QStringLiteral("ParallelDownloadTask")
                                 : QStringLiteral("DownloadTask"));
    }

    // A request for a key that is running, paused or complete is ignored. After a failure, a
    // missing file or a cancel, the same request starts the download anew.
    void sameKeyTwice_data() {
        QTest::addColumn<DownloadState>("state");
        QTest::addColumn<bool>("queuedAgain");
        QTest::newRow("running") << DownloadState::Running << false;
        QTest::newRow("paused") << DownloadState::Paused << false;
        QTest::newRow("complete") << DownloadState::Complete << false;
        QTest::newRow("failed") << DownloadState::Failed << true;
        QTest::newRow("not found") << DownloadState::NotFound << true;
        QTest::newRow("canceled") << DownloadState::Canceled << true;
    }
    void sameKeyTwice() {
        QFETCH(DownloadState, state);
        QFETCH(bool, queuedAgain);
        addMovie(QStringLiteral("1"));
        _service->report(idOf("1"), state);
        const QString path = touchFile(entry("1"));
        _service->calls.clear();
        addMovie(QStringLiteral("1"));
        QCOMPARE(_downloads->count(), 1);
        if (!queuedAgain) {
            QVERIFY(_service->calls.isEmpty());
            QVERIFY(QFile::exists(path));
            return;
        }
        // The new task has the same id as the old one, so the old one is cancelled and its record
        // deleted before the enqueue; in the other order the delete would name the new task. The
        // partial file goes too.
        QCOMPARE(_service->calls, QStringList({"cancel " + idOf("1"), "delete " + idOf("1"),
                                               "enqueue " + idOf("1")}));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(entry("1").status, DownloadState::Enqueued);
    }

    // "1" occupies the service, so the first "2" waits and the second finds its key already
    // listed. It must add neither an entry nor a second line to the saved list.
    void sameKeyWhileWaiting() {
        addMovie(QStringLiteral("1"));
        addMovie(QStringLiteral("2"));
        addMovie(QStringLiteral("2"));
        QCOMPARE(_downloads->count(), 2);
        QVERIFY(entry("2").waiting);
        QCOMPARE(_prefs->value(Downloads::kWaitingKey).toStringList().size(), 1);
    }

    void oneAtATimeInTheOrderAdded() {
        QSignalSpy changed(_downloads.get(), &Downloads::changed);
        for (const char* id : {"1", "2", "3"})
            addMovie(QString::fromLatin1(id));
        // At least one signal per download; a lower bound, so further signals while adding do not
        // break the test.
        QVERIFY(changed.count() >= 3);
        QCOMPARE(order(), QStringList({idOf("3"), idOf("2"), idOf("1")}));
        QCOMPARE(_service->enqueuedIds(), QStringList{idOf("1")});
        QVERIFY(entry("2").waiting && entry("3").waiting);
        // A report of Running does not free the service. Complete does, and so does Failed further
        // down, so one broken download cannot hold up the queue.
        _service->report(idOf("1"), DownloadState::Running);
        QCOMPARE(_service->enqueuedIds().size(), 1);
        _service->report(idOf("1"), DownloadState::Complete);
        QCOMPARE(_service->enqueuedIds(), QStringList({idOf("1"), idOf("2")}));
        _service->report(idOf("2"), DownloadState::Failed);
        QCOMPARE(_service->enqueuedIds(), QStringList({idOf("1"), idOf("2"), idOf("3")}));
        QCOMPARE(_prefs->value(Downloads::kWaitingKey).toStringList(), QStringList());
    }

    void twoWaitingAcrossARestart() {
        for (const char* id : {"1", "2", "3"})
            addMovie(QString::fromLatin1(id));
        _service->report(idOf("1"), DownloadState::Running);
        _service->report(idOf("1"), 0.25, 1000);
        // Taken before restart(), because entry() reads the manager that restart() destroys.
        const DownloadRecord running{entry("1").task, DownloadState::Running, 0.25, 1000};
        QCOMPARE(_prefs->value(Downloads::kWaitingKey).toStringList().size(), 2);

        restart();
        _service->stored = {running};
        _downloads->start();
        // The list is put together from two sources, the service's record for "1" and the
        // preferences for "2" and "3", and must still come out newest first.
        QCOMPARE(order(), QStringList({idOf("3"), idOf("2"), idOf("1")}));
        QVERIFY(entry("2").waiting && entry("3").waiting && !entry("1").waiting);
        QCOMPARE(entry("1").progress, 0.25);
        QCOMPARE(entry("2").title(), QStringLiteral("Movie 2"));
        QVERIFY(_service->enqueued.isEmpty()); // the service is still at the first
        _service->report(idOf("1"), DownloadState::Complete);
        // The fake made by restart() began with an empty list, so "1" is not in it: after "1"
        // completes it holds "2", then "2" and "3".
        QCOMPARE(_service->enqueuedIds(), QStringList{idOf("2")});
        _service->report(idOf("2"), DownloadState::Complete);
        QCOMPARE(_service->enqueuedIds(), QStringList({idOf("2"), idOf("3")}));
    }

    void restoresRecords() {
        addMovie(QStringLiteral("1"));
        DownloadTask done = entry("1").task;
        DownloadTask broken = done;
        broken.taskId = QStringLiteral("broken");
        broken.displayName = QStringLiteral("Broken name");
        broken.metaData = QStringLiteral("{not json");
        // A minute older than the good task, but stored first below, so the expected order shows
        // that the list is sorted by creation time and not by the order of the records.
        broken.creationTime = done.creationTime.addSecs(-60);
        const QString file = touchFile(entry("1"));
        // A waiting entry for a task the service already has, and one that is no download.
        _prefs->setValue(Downloads::kWaitingKey,
                         QStringList{done.toJsonText(), QStringLiteral(R"({"taskType":"x"})")});
        restart();
        _service->stored = {{broken, DownloadState::Failed, -1.0, -1},
                            {done, DownloadState::Complete, 1.0, 1234}};
        _downloads->start();
        QCOMPARE(order(), QStringList({idOf("1"), QStringLiteral("broken")}));
        QCOMPARE(entry("1").path, file);
        QVERIFY(!entry("1").waiting);
        // Reached by its place in the list, since its unreadable metadata yields no key for
        // entry(). The title falls back to the display name, and the stored progress of -1.0
        // becomes 0.0.
        const Download b = _downloads->list().at(1);
        QCOMPARE(b.progress, 0.0);
        QVERIFY(b.meta.isEmpty());
        QCOMPARE(b.title(), QStringLiteral("Broken name"));
        // The saved entry for "1" is dropped in favour of the service's record and the one of type
        // x is skipped, so nothing is left to hand over. Otherwise a complete download would be
        // fetched again.
        QVERIFY(_service->enqueued.isEmpty());
    }

    // "2" is still waiting and unknown to the service, so pausing it must not send a call with an
    // id the service does not have.
    void pauseOnlyWhatTheServiceHas() {
        addMovie(QStringLiteral("1"));
        addMovie(QStringLiteral("2"));
        _service->calls.clear();
        _downloads->pause(entry("2"));
        QVERIFY(_service->calls.isEmpty());
        _downloads->pause(entry("1"));
        QCOMPARE(_service->calls, QStringList{"pause " + idOf("1")});
    }

    // The service's ability to continue matters for a paused download alone. A failed or cancelled
    // one is queued again even with serviceCan true.
    void resume_data() {
        QTest::addColumn<DownloadState>("state");
        QTest::addColumn<bool>("serviceCan");
        QTest::addColumn<bool>("queuedAgain");
        QTest::newRow("paused, continued") << DownloadState::Paused << true << false;
        QTest::newRow("paused, cannot continue") << DownloadState::Paused << false << true;
        QTest::newRow("failed") << DownloadState::Failed << true << true;
        QTest::newRow("canceled") << DownloadState::Canceled << true << true;
    }
    void resume() {
        QFETCH(DownloadState, state);
        QFETCH(bool, serviceCan);
        QFETCH(bool, queuedAgain);
        addMovie(QStringLiteral("1"));
        _service->report(idOf("1"), state);
        _service->canResume = serviceCan;
        // Drops the enqueue made by addMovie, so what is listed afterwards comes from resume().
        _service->enqueued.clear();
        _downloads->resume(entry("1"));
        QCOMPARE(_service->enqueuedIds(), queuedAgain ? QStringList{idOf("1")} : QStringList());
        if (queuedAgain)
            QCOMPARE(entry("1").status, DownloadState::Enqueued);
    }

    void removeRunning() {
        addMovie(QStringLiteral("1"));
        addMovie(QStringLiteral("2"));
        _service->report(idOf("1"), DownloadState::Running);
        const QString path = touchFile(entry("1"));
        _service->calls.clear();
        _downloads->remove(entry("1"));
        // The next download is handed over after the old one is cancelled and deleted, which keeps
        // to one task at a time.
        QCOMPARE(_service->calls, QStringList({"cancel " + idOf("1"), "delete " + idOf("1"),
                                               "enqueue " + idOf("2")}));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(order(), QStringList{idOf("2")});
        // A late report of the removed one changes nothing.
        _service->report(idOf("1"), DownloadState::Canceled);
        QCOMPARE(_downloads->count(), 1);
    }

    void removeWaiting() {
        addMovie(QStringLiteral("1"));
        addMovie(QStringLiteral("2"));
        _service->calls.clear();
        _downloads->remove(entry("2"));
        QVERIFY(_service->calls.isEmpty());
        // Removing the last waiting download removes the setting itself and does not leave an
        // empty list behind.
        QVERIFY(!_prefs->contains(Downloads::kWaitingKey));
    }

    void updates() {
        addMovie(QStringLiteral("1"));
        QSignalSpy changed(_downloads.get(), &Downloads::changed);
        // A report for an id that is not listed is ignored without a signal, so views are not
        // refreshed for nothing.
        _service->report(QStringLiteral("unknown"), DownloadState::Complete);
        QCOMPARE(changed.count(), 0);
        _service->report(idOf("1"), 0.5, 4000);
        _service->report(idOf("1"), -1.0, -1); // codes, not progress
        QCOMPARE(entry("1").progress, 0.5);
        QCOMPARE(entry("1").expectedSize, 4000);
        QCOMPARE(changed.count(), 2);
        // The file must exist before Complete is reported, because its length of 1234 then
        // replaces the announced 4000.
        const QString path = touchFile(entry("1"));
        _service->report(idOf("1"), DownloadState::Complete);
        const Download d = entry("1");
        QCOMPARE(d.progress, 1.0);
        QCOMPARE(d.path, path);
        QCOMPARE(d.expectedSize, 1234); // the file's own length
        QVERIFY(!d.active() && !d.busy());
    }

    // When a task with several connections fails, it is tried once more over one connection. The
    // id, file name, metadata and creation time stay the same, so the download keeps its place in
    // the list.
    void parallelFallsBackToOneConnection() {
        addMovie(QStringLiteral("1"), 4);
        _service->report(idOf("1"), DownloadState::Running);
        _service->report(idOf("1"), 0.3, 5000);
        const DownloadTask parallel = _service->enqueued.value(0);
        QVERIFY(parallel.parallel());
        _service->report(idOf("1"), DownloadState::Failed);
        QCOMPARE(_service->enqueued.size(), 2);
        const DownloadTask single = _service->enqueued.value(1);
        QVERIFY(!single.parallel());
        QCOMPARE(single.taskId, parallel.taskId);
        QCOMPARE(single.filename, parallel.filename);
        QCOMPARE(single.displayName, parallel.displayName);
        QCOMPARE(single.metaData, parallel.metaData);
        QCOMPARE(single.creationTime, parallel.creationTime);
        QCOMPARE(single.url, QStringLiteral("http://h/movie/1"));
        QCOMPARE(single.account, parallel.account);
        // The failure of the first attempt is not shown: the download stays Running and its
        // progress goes from 0.3 back to 0.0, as the second attempt starts over.
        QCOMPARE(entry("1").status, DownloadState::Running);
        QCOMPARE(entry("1").progress, 0.0);
        // The single-connection task failing is final.
        _service->report(idOf("1"), DownloadState::Failed);
        QCOMPARE(_service->enqueued.size(), 2);
        QCOMPARE(entry("1").status, DownloadState::Failed);
    }

    // A file that cannot be written here (a full disk) fails the same over one connection: no
    // second go, and the next download starts.
    void aFailureHereIsFinal() {
        addMovie(QStringLiteral("1"), 4);
        addMovie(QStringLiteral("2"));
        _service->report(idOf("1"), DownloadState::Running);
        // The last argument, true, marks the failure as one on this device. That is why this task,
        // with four connections like the one in parallelFallsBackToOneConnection, gets no second
        // attempt.
        emit _service->updated(
            DownloadUpdate::stateChange(idOf("1"), DownloadState::Failed, QString(), true));
        QCOMPARE(_service->enqueuedIds(), QStringList({idOf("1"), idOf("2")}));
        QCOMPARE(entry("1").status, DownloadState::Failed);
    }
};

// The main function runs a QCoreApplication, so no display is needed. The moc file is included
// below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestDownloads)
#include "tst_downloads.moc"
