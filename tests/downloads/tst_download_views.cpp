/*
 * Checks how downloads are turned into text, icons and actions, and how a list model and a button
 * stay in step with the download manager. The table-driven tests feed hand-built downloads
 * straight to the formatting functions. The others add downloads through a real manager, let a
 * fake service report progress and states, then read the result back from the model or button.
 * Commands travel the other way: toggling a row or activating the button is verified through the
 * calls the fake recorded. The manager, service, preferences and temporary folder are rebuilt
 * before every test, so queue state never carries over.
 */
#include "controllers/downloads/download_button_controller.h"
#include "controllers/downloads/download_list_model.h"
#include "controllers/downloads/download_look.h"
#include "fake_download_service.h"
#include "services/downloads/downloads.h"
#include "services/settings/preferences.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Builds a download without a manager, so looks can be tested alone. Progress is a fraction from 0
// to 1, size is in bytes with -1 for unknown, and waiting is a flag separate from the state.
Download sample(DownloadState state, double progress, qint64 size, bool waiting = false) {
    Download d;
    d.task = DownloadTask::make(QStringLiteral("t"), QStringLiteral("http://h/x"),
                                QStringLiteral("t.mp4"), 1);
    d.status = state;
    d.progress = progress;
    d.expectedSize = size;
    d.waiting = waiting;
    return d;
}

} // namespace

// What the downloads screen and the download button show of a download, and the list model
// that follows the manager.
class TestDownloadViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<FakeDownloadService> _service;
    // Holds raw pointers to the service and preferences, so it is declared after them: members are
    // destroyed in reverse order and this one must go first.
    std::unique_ptr<Downloads> _downloads;

    // For id "1" the key is "acc:movie:1" and the progress key "movie:1"; taskOf gives the
    // matching task id.
    void add(const QString& id, const QString& subtitle = {}) {
        _downloads->add(1, QStringLiteral("mkv"), QStringLiteral("http://h/p.jpg"),
                        QStringLiteral("acc:movie:") + id, QStringLiteral("movie:") + id, subtitle,
                        QStringLiteral("Movie ") + id, QStringLiteral("http://h/") + id);
    }
    // The task id is the key with its colons as underscores: "acc:movie:1" becomes "acc_movie_1".
    // It has to agree with the key built in add.
    static QString taskOf(const QString& id) { return QStringLiteral("acc_movie_") + id; }

private slots:
    // Qt Test calls this before each test function and again for each data row. The order matters:
    // the preferences and service need the folder's path, and the manager needs both of them.
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        _prefs = std::make_unique<Preferences>(_dir->filePath("ombrix.ini"));
        _service = std::make_unique<FakeDownloadService>(_dir->path());
        _downloads = std::make_unique<Downloads>(_service.get(), _prefs.get());
        _downloads->start();
    }
    // The manager goes before the service it points to.
    void cleanup() {
        _downloads.reset();
        _service.reset();
    }

    void sizes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Units step by 1024 although the labels say MB and GB: 734,003,200 / 1,048,576 = 700.
        QTest::newRow("700 MiB") << qint64(734'003'200) << "700 MB";
        QTest::newRow("1.5 GiB") << qint64(1'610'612'736) << "1.5 GB";
        // One byte short of the GB threshold. The unit is chosen from the raw byte count before
        // rounding, so 1023.999999 is shown as 1024 MB and not as 1.0 GB.
        QTest::newRow("just under 1 GiB") << qint64(1'073'741'823) << "1024 MB";
        QTest::newRow("1 GiB") << qint64(1'073'741'824) << "1.0 GB";
        // An unknown size gives empty text, which lets the status line leave that part out.
        QTest::newRow("unknown") << qint64(-1) << "";
    }
    void sizes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(DownloadLook::sizeText(bytes), text);
    }

    void looks_data() {
        QTest::addColumn<Download>("download");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("rowIcon");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("buttonIcon");
        // The action is held as an int, so the enum needs no handling of its own in the table or
        // in failure messages.
        QTest::addColumn<int>("action");
        using A = DownloadLook::Button::Action;
        // The row and the button use different icons for the same paused state: refresh in the
        // list, play_arrow on the button.
        QTest::newRow("paused at 42.4 %")
            << sample(DownloadState::Paused, 0.424, 734'003'200) << "Paused  ·  42%  ·  700 MB"
            << "refresh"
            << "Paused 42%"
            << "play_arrow" << int(A::Resume);
        // The waiting flag decides the wording here, and with size -1 the line ends after the
        // percentage.
        QTest::newRow("waiting") << sample(DownloadState::Enqueued, 0, -1, true) << "Waiting  ·  0%"
                                 << "pause"
                                 << "Waiting"
                                 << "schedule" << int(A::None);
        QTest::newRow("running") << sample(DownloadState::Running, 0.5, 1'610'612'736)
                                 << "Downloading  ·  50%  ·  1.5 GB"
                                 << "pause"
                                 << "Downloading 50%"
                                 << "pause" << int(A::Pause);
        // A complete download drops the percentage, and its button offers no action.
        QTest::newRow("complete") << sample(DownloadState::Complete, 1, 734'003'200)
                                  << "Downloaded  ·  700 MB"
                                  << "play_arrow"
                                  << "Downloaded"
                                  << "download_done" << int(A::None);
        // A missing file counts as a failure. The button starts the download again instead of
        // resuming it, and its label omits the percentage that the status line keeps.
        QTest::newRow("not found")
            << sample(DownloadState::NotFound, 0.1, -1) << "Download failed  ·  10%"
            << "refresh"
            << "Retry download"
            << "refresh" << int(A::Start);
    }
    void looks() {
        QFETCH(Download, download);
        QFETCH(QString, status);
        QFETCH(QString, rowIcon);
        QFETCH(QString, button);
        QFETCH(QString, buttonIcon);
        QFETCH(int, action);
        QCOMPARE(DownloadLook::statusLine(download, "en"), status);
        QCOMPARE(DownloadLook::rowIcon(download), rowIcon);
        const DownloadLook::Button b = DownloadLook::button(download, "en");
        QCOMPARE(b.label, button);
        QCOMPARE(b.icon, buttonIcon);
        QCOMPARE(int(b.action), action);
        // No download at all gives the plain offer to download.
        QCOMPARE(DownloadLook::button(std::nullopt, "en").label, QStringLiteral("Download"));
    }

    // In Arabic the figures stay left to right inside the right-to-left line.
    void figuresStayLeftToRightInArabic() {
        const Download paused = sample(DownloadState::Paused, 0.424, 734'003'200);
        // U+200E, the invisible left-to-right mark, expected on both sides of each figure.
        const QString lrm(QChar(0x200E));
        const QString line = DownloadLook::statusLine(paused, "ar");
        QVERIFY(line.contains(lrm + "42%" + lrm));
        QVERIFY(line.contains(lrm + "700 MB" + lrm));
        QVERIFY(DownloadLook::button(paused, "ar").label.endsWith(lrm + "42%" + lrm));
    }

    void modelFollowsTheManager() {
        DownloadListModel model;
        // Checks the model's consistency whenever it signals a change, and fails the test on a
        // broken insert, remove or index.
        QAbstractItemModelTester tester(&model);
        model.setLang("en");
        model.setDownloads(_downloads.get());
        QCOMPARE(model.rowCount(), 0);
        // The spies are attached once the empty manager is set, so they count only the changes
        // made below.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        add("1");
        add("2", "S1 E2");
        add("3");
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(model.rowCount(), 3);
        // Makes a new index for each read, since rows move when downloads are added or removed.
        auto at = [&](int row, int role) { return model.data(model.index(row, 0), role); };
        // The newest download comes first: after adding 1, 2, 3 the rows hold 3, 2, 1. The first
        // one added runs while the last waits.
        QCOMPARE(at(0, DownloadListModel::TaskIdRole).toString(), taskOf("3"));
        QCOMPARE(at(1, DownloadListModel::SubtitleRole).toString(), QStringLiteral("S1 E2"));
        QCOMPARE(at(2, DownloadListModel::StatusLineRole).toString(),
                 QStringLiteral("Downloading  ·  0%"));
        QCOMPARE(at(0, DownloadListModel::StatusLineRole).toString(),
                 QStringLiteral("Waiting  ·  0%"));

        // Drops the signals caused by the adds, so the next check can only be met by the progress
        // report.
        changed.clear();
        _service->report(taskOf("1"), 0.25, 734'003'200);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(at(2, DownloadListModel::StatusLineRole).toString(),
                 QStringLiteral("Downloading  ·  25%  ·  700 MB"));
        QCOMPARE(at(2, DownloadListModel::ProgressRole).toDouble(), 0.25);
        model.setLang("ar");
        QVERIFY(!at(2, DownloadListModel::StatusLineRole).toString().startsWith("Downloading"));
        model.setLang("en");

        // Activating a running row pauses it; a paused one resumes.
        model.toggle(2);
        QCOMPARE(_service->calls.last(), "pause " + taskOf("1"));
        // The state is reported by hand, so that the next toggle finds a paused download and
        // resumes it.
        _service->report(taskOf("1"), DownloadState::Paused);
        QCOMPARE(at(2, DownloadListModel::ActionIconRole).toString(), QStringLiteral("refresh"));
        model.toggle(2);
        QCOMPARE(_service->calls.last(), "resume " + taskOf("1"));

        // Row 1 holds download 2; once it is gone, download 1 moves up from row 2 to row 1.
        model.remove(at(1, DownloadListModel::TaskIdRole).toString());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(at(1, DownloadListModel::TaskIdRole).toString(), taskOf("1"));
    }

    void finishedFilesPlayFromTheirPath() {
        DownloadListModel model;
        QAbstractItemModelTester tester(&model);
        model.setDownloads(_downloads.get());
        add("1", "S1 E2");
        QVERIFY(model.playItems(0).isEmpty()); // not finished yet
        _service->report(taskOf("1"), DownloadState::Complete);
        // If the list were empty, value(0) would give an invalid variant and an empty map, so the
        // comparisons below would fail without a crash.
        const QVariantMap item = model.playItems(0).value(0).toMap();
        QCOMPARE(item.value("title").toString(), QStringLiteral("Movie 1 - S1 E2"));
        // The file name is the task id plus the extension given to add, in the downloads folder
        // under the service's path.
        QCOMPARE(item.value("url").toString(), _dir->path() + "/downloads/acc_movie_1.mkv");
        QCOMPARE(item.value("progressKey").toString(), QStringLiteral("movie:1"));
        QVERIFY(!item.contains("saved"));
        QCOMPARE(model.data(model.index(0, 0), DownloadListModel::CompleteRole).toBool(), true);
        model.toggle(0); // complete: nothing to pause or resume
        QVERIFY(!_service->calls.last().startsWith("pause"));
    }

    void buttonFollowsItsDownload() {
        DownloadButtonController button;
        button.setLang("en");
        button.setDownloads(_downloads.get());
        const QVariantMap request{
            {"key", "acc:movie:1"}, {"url", "http://h/1"},      {"ext", "mkv"},
            {"title", "Movie 1"},   {"progressKey", "movie:1"}, {"chunks", 3}};
        // Setting the request only ties the button to a key; the label still offers the download
        // until activate is called.
        button.setRequest(request);
        QSignalSpy changed(&button, &DownloadButtonController::stateChanged);
        QCOMPARE(button.label(), QStringLiteral("Download"));
        QVERIFY(button.actionable() && !button.inProgress());
        button.activate();
        QCOMPARE(_service->enqueued.value(0).chunks, 3);
        QVERIFY(changed.count() > 0);
        QCOMPARE(button.label(), QStringLiteral("Downloading 0%"));
        QVERIFY(button.inProgress());
        _service->report(taskOf("1"), 0.424, 1000);
        // This report carries no progress, so the 42% expected next comes from the one before it.
        _service->report(taskOf("1"), DownloadState::Paused);
        QCOMPARE(button.label(), QStringLiteral("Paused 42%"));
        button.activate();
        QCOMPARE(_service->calls.last(), "resume " + taskOf("1"));
        _service->report(taskOf("1"), DownloadState::Complete);
        QCOMPARE(button.icon(), QStringLiteral("download_done"));
        QVERIFY(!button.actionable() && button.complete() && !button.inProgress());

        // A second request waits behind a running one: a clock and no action.
        DownloadButtonController second;
        second.setLang("en");
        second.setDownloads(_downloads.get());
        // Download 1 is complete and no longer holds the queue, so 2 runs and 3 waits behind it.
        add("2");
        add("3");
        // The download already exists here, so the button has to pick up its state from the key
        // alone, with no activate call.
        second.setRequest({{"key", "acc:movie:3"}, {"url", "http://h/3"}});
        QCOMPARE(second.label(), QStringLiteral("Waiting"));
        QCOMPARE(second.icon(), QStringLiteral("schedule"));
        QVERIFY(!second.actionable());
    }
};

// Runs on a core application without a GUI, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDownloadViews)
#include "tst_download_views.moc"
