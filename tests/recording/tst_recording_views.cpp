/*
 * Exercises the recording controllers and the list model against a real Recordings service that
 * works in a temporary directory, then loads two QML pieces as scenes. A test that needs earlier
 * recordings stores them first, calls _start() to bring up the service, and attaches its
 * controller or model. From there it moves the clock or the connection limit by hand and checks
 * what the user would see. The two scene tests do without _start().
 */
#include "controllers/recording/record_now_controller.h"
#include "controllers/recording/record_programme_controller.h"
#include "controllers/recording/recording_list_model.h"
#include "services/downloads/download_store.h"
#include "services/recording/recordings.h"
#include "services/settings/preferences.h"
#include "support/quick_scene.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Fixed and in UTC, so the times worked out from it depend on neither the day of the run nor the
// machine's time zone.
const QDateTime kNoon = QDateTime(QDate(2027, 1, 4), QTime(12, 0), Qt::UTC);
// Nobody listens there: a recording of it keeps reconnecting and writes nothing.
const QString kSilent = QStringLiteral("http://127.0.0.1:1/live/u/p/7.ts");

// One programme's button, placed as a guide places it.
const QByteArray kProgrammeScene =
    "import QtQuick\n"
    "import Ombrix\n"
    "Item {\n"
    "    RecordProgrammeButton {\n"
    "        objectName: \"button\"\n"
    "        focus: true\n"
    "        channelId: \"ch7\"; channelName: \"Seven\"; url: "
    "\"http://127.0.0.1:1/live/u/p/7.ts\"\n"
    "        title: \"Late film\"\n"
    "        start: new Date(Date.now() + 3600000); end: new Date(Date.now() + 7200000)\n"
    "    }\n"
    "}\n";

const QByteArray kMarginsScene = "import QtQuick\n"
                                 "import Ombrix\n"
                                 "Item { RecordingMargins { width: 600 } }\n";

} // namespace

// The recordings' controllers and list model over a recordings service on the test's clock.
class TstRecordingViews : public QObject {
    Q_OBJECT

    QTemporaryDir _root;
    // Declared before the service, which is given a bare pointer to it. Members are destroyed in
    // reverse order, so the service goes first.
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<Recordings> _recordings;
    QDateTime _now = kNoon;
    // With 0 the programme button records without asking; the tests set 1 to make a button ask
    // first.
    int _limit = 0;

    // A part an earlier run wrote, with its file.
    void _storeWritten(const QString& id, RecordingState state, const QString& error) {
        Recording r;
        r.id = id;
        r.url = kSilent;
        r.channelName = QStringLiteral("Seven");
        r.programme = QStringLiteral("Match");
        r.programmeStart = kNoon.addSecs(-3600);
        r.start = r.began = kNoon.addSecs(-3660);
        r.end = kNoon.addSecs(-1800);
        // From began to ended is 3660 - 1860 = 1800 seconds, 10:59 to 11:29, in line with the
        // "30:00" that listModel() expects.
        r.ended = kNoon.addSecs(-1860);
        r.state = state;
        r.error = error;
        r.filename = id + ".ts";
        QDir(_root.path()).mkpath("recordings");
        QFile file(_root.filePath("recordings/" + r.filename));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Ten packets' worth of 'G', which is 0x47, the byte each MPEG-TS packet starts with.
        file.write(QByteArray(188 * 10, 'G'));
        DownloadStore store(_root.filePath("download_tasks.sqlite"));
        QVERIFY(store.put(r.toRecord()));
    }

    void _start() {
        RecordingsOptions o;
        o.clock = [this] { return _now; };
        // The short tick and retry delays keep the polling checks quick.
        o.tick = 10ms;
        o.recorder.retryDelay = 10ms;
        o.recorder.retryMax = 20ms;
        _recordings = std::make_unique<Recordings>(_root.path(), _prefs.get(), o);
        // The lambda reads the member at each call, so a test can change _limit after the service
        // has started.
        _recordings->setConnectionLimit([this] { return _limit; });
        _recordings->start();
    }

private slots:
    void init() {
        // Ends the last test's service before its directory is removed and its preferences are
        // replaced.
        _recordings.reset();
        // Rebuilt in place, as a QTemporaryDir cannot be copied: the destructor deletes the old
        // directory with its files, and the next line constructs an empty one at the same address.
        // Nothing may return between the two, or the member would be destroyed twice.
        _root.~QTemporaryDir();
        new (&_root) QTemporaryDir();
        _prefs = std::make_unique<Preferences>(_root.filePath("prefs.ini"));
        _now = kNoon;
        _limit = 0;
    }
    // The rows: scheduled ones with a clock, written ones playable from their file, a stopped
    // one with why; texts in the model's language; removing one takes its row.
    void listModel() {
        // Both parts have to be on disk before _start(), so that the service finds them as the
        // work of an earlier run.
        _storeWritten("done", RecordingState::Done, {});
        _storeWritten("full", RecordingState::Failed, "recordingDiskFull");
        _start();
        RecordingListModel model;
        // Attached while the model is still empty, so it follows the insertions, the change of
        // language and the removal below, and reports a broken model signal as a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setLang("en");
        model.setRecordings(_recordings.get());
        QCOMPARE(model.rowCount(), 2);
        _recordings->schedule({}, kSilent, "ch7", "Seven", "Film", kNoon.addSecs(3600),
                              kNoon.addSecs(7200));
        QCOMPARE(model.rowCount(), 3);

        const auto role = [&](int row, int r) { return model.data(model.index(row), r); };
        QCOMPARE(role(0, RecordingListModel::TitleRole).toString(), "Seven - Film");
        QVERIFY(role(0, RecordingListModel::ScheduledRole).toBool());
        QVERIFY(!role(0, RecordingListModel::PlayableRole).toBool());
        QCOMPARE(role(0, RecordingListModel::StatusLineRole).toString(), "Scheduled");
        // The programme lasts an hour, and the margins add one minute before and two after: 3600 +
        // 60 + 120 = 3780 seconds, or 1:03:00.
        QVERIFY(role(0, RecordingListModel::DetailRole).toString().endsWith("1:03:00"));
        for (int row : {1, 2}) {
            QVERIFY(role(row, RecordingListModel::PlayableRole).toBool());
            QVERIFY(role(row, RecordingListModel::DetailRole).toString().endsWith("30:00"));
        }
        // The two written parts have equal times, so the test does not assume their order: if one
        // is row 1 the other is row 2, and 3 - full is always the finished one.
        const int full = role(1, RecordingListModel::RecordingIdRole) == "full" ? 1 : 2;
        QVERIFY(role(full, RecordingListModel::FailedRole).toBool());
        QVERIFY(role(full, RecordingListModel::StatusLineRole).toString().contains("disk is full"));
        QCOMPARE(role(3 - full, RecordingListModel::StatusLineRole).toString(), "Recorded");
        const QVariantMap item = model.playItems(3 - full).value(0).toMap();
        QCOMPARE(item.value("url").toString(), _root.filePath("recordings/done.ts"));

        model.setLang("ar");
        // The model is not filled again after the change of language; the same row simply answers
        // in the new one.
        QCOMPARE(role(3 - full, RecordingListModel::StatusLineRole).toString(), "مُسجَّل");
        model.remove(role(0, RecordingListModel::RecordingIdRole).toString());
        QCOMPARE(model.rowCount(), 2);
    }

    // A guide programme's button: schedules, then calls off; a running programme records now
    // and stops; one that is over has none; past the cap it asks first.
    void programmeButton() {
        _start();
        RecordProgrammeController button;
        button.setLang("en");
        button.setRecordings(_recordings.get());
        // The inputs go in by property name, as from QML. setProperty() with an unknown name would
        // only add a dynamic property, so a misspelt one shows up in the later checks, not here.
        button.setProperty("channelId", "ch7");
        button.setProperty("channelName", "Seven");
        button.setProperty("url", kSilent);
        button.setProperty("title", "Match");
        button.setProperty("start", kNoon.addSecs(600));
        button.setProperty("end", kNoon.addSecs(4200));
        QVERIFY(button.available());
        QCOMPARE(button.label(), "Record");
        button.activate();
        QVERIFY(button.scheduled());
        QCOMPARE(button.icon(), "schedule");
        QCOMPARE(button.label(), "Cancel recording");
        button.activate();
        QVERIFY(!button.scheduled());
        QCOMPARE(_recordings->count(), 0);

        // The end is still 70 minutes after noon, so by the test's clock the programme is now
        // running and the same activate() records at once.
        button.setProperty("start", kNoon.addSecs(-600));
        button.activate();
        QVERIFY(button.recording());
        QCOMPARE(button.label(), "Stop recording");
        button.activate();
        // Stopping may take a few turns of the event loop, so the state is polled.
        QTRY_VERIFY(!button.recording());

        button.setProperty("end", kNoon.addSecs(-300));
        button.setProperty("start", kNoon.addSecs(-3600));
        // The programme ran from 11:00 to 11:55 and is over at noon.
        QVERIFY(!button.available());

        _limit = 1;
        button.setProperty("start", kNoon.addSecs(3600));
        button.setProperty("end", kNoon.addSecs(7200));
        // With a limit of one this only raises the notice. Nothing is scheduled until confirm(),
        // which also clears it.
        button.activate();
        QVERIFY(button.notice().contains("only connection"));
        QVERIFY(!button.scheduled());
        button.confirm();
        QVERIFY(button.notice().isEmpty());
        QVERIFY(button.scheduled());
    }

    // The player's button: past the cap it asks before recording; stopped with nothing
    // written, it says why.
    void recordNowButton() {
        _start();
        _limit = 1;
        RecordNowController button;
        button.setLang("en");
        button.setRecordings(_recordings.get());
        button.setItem({{"title", "Seven"}, {"url", kSilent}});
        button.setLive(true);
        // Called by hand because no QML engine creates this object; as in QML, it comes after the
        // first properties are set.
        button.componentComplete();
        QVERIFY(_recordings->watching());
        QVERIFY(button.available());
        button.toggle();
        QVERIFY(button.asksToStart());
        QVERIFY(!button.recording());
        button.confirm();
        QVERIFY(button.recording());
        QCOMPARE(button.label(), "Stop recording");
        // Only the service's clock moves, by 75 seconds, and that reads as "01:15" without
        // waiting.
        _now = _now.addSecs(75);
        QCOMPARE(button.elapsed(), "01:15");
        button.toggle();
        QTRY_VERIFY(!button.recording());
        QVERIFY(button.failure().startsWith("Nothing was recorded"));

        // A scheduled one that begins while the player is open says so, asking nothing.
        _recordings->schedule({}, kSilent, "ch8", "Eight", "News", _now, _now.addSecs(600));
        // The programme starts at the present moment of the clock, so the notice is there without
        // waiting for a tick.
        QVERIFY(!button.notice().isEmpty());
        QVERIFY(!button.asksToStart());
        // Puts the first notice away, so that the next check is about a new one.
        button.dismiss();
        // Zapping to another channel while it records says so too.
        button.setItem({{"title", "Nine"}, {"url", "http://127.0.0.1:1/live/u/p/9.ts"}});
        QVERIFY(!button.notice().isEmpty());
        QVERIFY(!button.asksToStart());

        button.setLive(false);
        QVERIFY(!button.available());
        // Another player, of a file on the device, holds no connection; a closed one none.
        auto file = std::make_unique<RecordNowController>();
        file->setRecordings(_recordings.get());
        file->setItem({{"url", _root.filePath("recordings/done.ts")}});
        file->componentComplete();
        // The first button still holds a channel's address and so keeps the service watching, even
        // though it is no longer live. The file's player adds nothing to that.
        QVERIFY(_recordings->watching());
        button.setItem({{"url", _root.filePath("recordings/done.ts")}});
        // Now both players are on local files, so no connection is held.
        QVERIFY(!_recordings->watching());
        button.setItem({{"title", "Seven"}, {"url", kSilent}});
        QVERIFY(_recordings->watching());
        file.reset();
        // Destroying the file's player must not take away what the other player holds.
        QVERIFY(_recordings->watching());
    }

    // Placed with one line, the guide's button schedules its programme with the keys and shows
    // the clock; Return again calls it off.
    void programmeButtonInAScene() {
        QuickScene scene;
        QVERIFY(scene.load(kProgrammeScene));
        QQuickItem* button = scene.item("button");
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->property("label").toString(), "Record");
        // Keys go to the item with focus, so the test waits for the button to have it before
        // pressing Return.
        QTRY_COMPARE(scene.focusName(), "button");
        scene.key(Qt::Key_Return);
        QCOMPARE(button->property("icon").toString(), "schedule");
        QCOMPARE(button->property("label").toString(), "Cancel recording");
        QVERIFY(button->property("selected").toBool());
        scene.key(Qt::Key_Return);
        QCOMPARE(button->property("label").toString(), "Record");
    }

    // The settings' margins: the stored minutes are the chosen ones; a choice replaces them.
    void marginsInAScene() {
        QuickScene scene;
        QVERIFY(scene.load(kMarginsScene));
        // The one and two minutes chosen here at the start are those that listModel() counts into
        // its 1:03:00.
        QVERIFY(scene.item("margin_before_1")->property("selected").toBool());
        QVERIFY(scene.item("margin_after_2")->property("selected").toBool());
        scene.click(scene.item("margin_after_10"));
        QTRY_VERIFY(scene.item("margin_after_10")->property("selected").toBool());
        // One choice per side: picking ten has to release two.
        QVERIFY(!scene.item("margin_after_2")->property("selected").toBool());
        // Going back to two shows that a choice can be undone, and leaves the margins as they were
        // at the start.
        scene.click(scene.item("margin_after_2"));
        QTRY_VERIFY(scene.item("margin_after_2")->property("selected").toBool());
    }
};

// Quick scenes need a GUI application, which QTEST_MAIN provides and the guiless main does not.
QTEST_MAIN(TstRecordingViews)
#include "tst_recording_views.moc"
