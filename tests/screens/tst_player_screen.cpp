#include "screen_harness.h"

#include "fakes/media_maker.h"
#include "services/accounts/personal_library.h"
#include "services/update/update_gate.h"
#include "ui/background_watch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QQmlContext>
#include <QQmlExpression>
#include <clocale>

using namespace std::chrono_literals;

// The player screen in the real program on the fake server's streams: it opens over the first
// screen, plays, zaps with the arrows, ends on the error view with Retry when a stream cannot
// be played, and Escape returns to the screen below with the player's count back at zero.
class TestPlayerScreen : public QObject {
    Q_OBJECT

    QTemporaryDir _media;
    QString _segment;
    QString _movie;
    QString _short; // a film of a few seconds, to reach its end

    // overlayHide: long enough that the overlay never hides by itself between two keys.
    std::unique_ptr<ScreenHarness> _program(const QString& language = "en",
                                            std::chrono::milliseconds overlayHide = 5s) {
        auto h = std::make_unique<ScreenHarness>();
        h->playerTimings.overlayHide = overlayHide;
        h->server.setCatalogue(FakeXtreamCatalogue::sample());
        FakeXtreamServer::StreamFiles files;
        files.liveSegment = _segment;
        files.liveLength = std::chrono::seconds(MediaMaker::kLiveSeconds);
        h->server.setStreamFiles(files);
        h->start(false, language);
        if (!h->showApp())
            return nullptr;
        return h;
    }

    static QString live(ScreenHarness& h, const QString& id) {
        return h.server.address() + "/live/alice/secret/" + id + ".ts";
    }
    // Runs JavaScript in the program's root, where the routes live.
    static void run(ScreenHarness& h, const QString& script) {
        QQmlExpression expression(qmlContext(h.root()), h.root(), script);
        expression.evaluate();
        QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
    }
    static QObject* session(ScreenHarness& h) {
        QQuickItem* player = h.item("playerScreen");
        return player ? qvariant_cast<QObject*>(player->property("session")) : nullptr;
    }
    static QObject* overlay(ScreenHarness& h) {
        QObject* controller = h.item("playerScreen")->findChild<QObject*>("playerController");
        return qvariant_cast<QObject*>(controller->property("overlay"));
    }
    static bool playing(ScreenHarness& h) {
        QQuickItem* player = h.item("playerScreen");
        return player &&
               player->findChild<QObject*>("playerController")->property("playing").toBool();
    }
    static qreal sceneX(ScreenHarness& h, const QString& name) {
        QQuickItem* item = h.item(name);
        return item ? item->mapToScene(QPointF(0, 0)).x() : -1;
    }
    // The local movie with two audio tracks and a subtitle, as the movie screen opens it.
    bool _openMovie(ScreenHarness& h) {
        run(h, QString("routes.player([{title: 'Big Film', url: '%1', progressKey: 'movie:7'}],"
                       " 0, false)")
                   .arg(_movie));
        return QTest::qWaitFor([&] { return playing(h); }, 20'000);
    }
    static int playersOpen(ScreenHarness& h) { return h.startup->updateGate()->playerOpen(); }
    static QStringList streamsAsked(ScreenHarness& h) {
        QStringList paths;
        for (const auto& request : h.server.requests())
            if (request.path.startsWith("/live/"))
                paths << request.path + " " + QString::fromUtf8(request.userAgent);
        return paths;
    }

private slots:
    void initTestCase() {
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(_media.isValid());
        MediaMaker maker(_media.path(), 4);
        _segment = maker.liveSegment();
        _short = maker.plainMovie();
        QVERIFY2(!_segment.isEmpty() && !_short.isEmpty(), qPrintable(maker.error()));
        // Long enough to seek in and still be playing when the keys are done.
        QVERIFY(QDir(_media.path()).mkpath("movies"));
        MediaMaker movies(_media.filePath("movies"), 30);
        _movie = movies.movieWithTracks();
        QVERIFY2(!_movie.isEmpty(), qPrintable(movies.error()));
    }

    void playsOverTheFirstScreenAndEscapeReturns() {
        auto h = _program();
        QVERIFY(h);
        const QString below = h->topName();
        h->root()->setProperty("playAddress", live(*h, "101"));
        QTRY_COMPARE(h->topName(), QString("playerScreen"));
        QCOMPARE(playersOpen(*h), 1);
        QTRY_VERIFY_WITH_TIMEOUT(h->item("playerScreen")
                                     ->findChild<QObject*>("playerController")
                                     ->property("playing")
                                     .toBool(),
                                 20'000);
        QVERIFY2(streamsAsked(*h).contains("/live/alice/secret/101.ts Ombrix/1.0"),
                 qPrintable(streamsAsked(*h).join(", ")));

        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->topName(), below);
        QCOMPARE(h->depth(), 1);
        QCOMPARE(playersOpen(*h), 0);
    }

    void arrowsZapThroughTheChannelsAndWrap() {
        auto h = _program();
        QVERIFY(h);
        run(*h, QString("routes.player([{title: 'One', url: '%1'}, {title: 'Two', url: '%2'},"
                        " {title: 'Three', url: '%3'}], 0, true)")
                    .arg(live(*h, "101"), live(*h, "102"), live(*h, "103")));
        QTRY_VERIFY2(session(*h), qPrintable(h->topName()));
        QObject* s = session(*h);
        h->key(Qt::Key_Down);
        QCOMPARE(s->property("index").toInt(), 1);
        QTRY_VERIFY(streamsAsked(*h).contains("/live/alice/secret/102.ts Ombrix/1.0"));
        h->key(Qt::Key_Up);
        h->key(Qt::Key_Up);
        QCOMPARE(s->property("index").toInt(), 2);
        QCOMPARE(s->property("currentItem").toMap().value("title").toString(), QString("Three"));
        QTRY_VERIFY(streamsAsked(*h).contains("/live/alice/secret/103.ts Ombrix/1.0"));
    }

    void aStreamThatCannotPlayEndsOnRetry_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void aStreamThatCannotPlayEndsOnRetry() {
        QFETCH(QString, language);
        auto h = _program(language);
        QVERIFY(h);
        // Not in the catalogue: the server answers 404, every reconnection too.
        h->root()->setProperty("playAddress", live(*h, "999"));
        QTRY_VERIFY_WITH_TIMEOUT(h->item("playerRetry"), 20'000);
        QCOMPARE(session(*h)->property("retries").toInt(), 5);
        QCOMPARE(streamsAsked(*h).size(), 6);
        QTRY_COMPARE(h->focusName(), QString("playerRetry"));

        h->key(Qt::Key_Return);
        QVERIFY(!h->item("playerRetry"));
        QTRY_VERIFY_WITH_TIMEOUT(h->item("playerRetry"), 20'000);
        QCOMPARE(streamsAsked(*h).size(), 12);

        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->depth(), 1);
        QVERIFY(h->topName() != "playerScreen");
        QCOMPARE(playersOpen(*h), 0);
    }

    void movieKeysWalkTheBottomBlockLeftToRight_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void movieKeysWalkTheBottomBlockLeftToRight() {
        QFETCH(QString, language);
        auto h = _program(language, 10min);
        QVERIFY(h);
        QVERIFY(_openMovie(*h));
        QObject* o = overlay(*h);
        // One item: no previous or next; a movie: the seek row and the ±10 buttons.
        QVERIFY(!h->item("playerPrevious"));
        QVERIFY(!h->item("playerNext"));
        QVERIFY(h->item("playerSeekbar"));
        QTRY_COMPARE(h->text("playerDuration"), QString("00:30"));
        // Left to right in either language, like a timeline.
        QVERIFY(sceneX(*h, "playerBack10") < sceneX(*h, "playerPlay"));
        QVERIFY(sceneX(*h, "playerPlay") < sceneX(*h, "playerForward10"));
        QVERIFY(sceneX(*h, "playerElapsed") < sceneX(*h, "playerDuration"));

        h->key(Qt::Key_Down);
        QTRY_COMPARE(h->focusName(), QString("playerPlay"));
        QVERIFY(o->property("holdsFocus").toBool());
        h->key(Qt::Key_Right);
        QCOMPARE(h->focusName(), QString("playerForward10"));
        h->key(Qt::Key_Right); // the end of the row: stays
        QCOMPARE(h->focusName(), QString("playerForward10"));
        h->key(Qt::Key_Left);
        h->key(Qt::Key_Left);
        QCOMPARE(h->focusName(), QString("playerBack10"));
        h->key(Qt::Key_Up);
        QCOMPARE(h->focusName(), QString("playerSeekbar"));
        h->key(Qt::Key_Up);
        QCOMPARE(h->focusName(), QString("playerTop"));

        // The first Escape only hides the overlay and hands the keys back to the screen.
        h->key(Qt::Key_Escape);
        QCOMPARE(h->topName(), QString("playerScreen"));
        QVERIFY(!o->property("visible").toBool());
        QCOMPARE(h->focusName(), QString("playerScreen"));
        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->depth(), 1);
        QCOMPARE(playersOpen(*h), 0);
    }

    void seekKeysOnAMovieStayInsideIt() {
        auto h = _program("en", 10min);
        QVERIFY(h);
        QVERIFY(_openMovie(*h));
        QObject* o = overlay(*h);
        // From the start, back 10 s stays at zero; forward moves on.
        h->key(Qt::Key_Left);
        QTRY_VERIFY(o->property("seekValue").toDouble() < 5000);
        h->key(Qt::Key_Right);
        h->key(Qt::Key_Right);
        QTRY_VERIFY(o->property("seekValue").toDouble() >= 15000);
        QCOMPARE(h->focusName(), QString("playerScreen"));
    }

    // On the seek bar the arrows jump five minutes, held inside the film: back to its start, and
    // forward past its 30 seconds to its end, where it stops.
    void theSeekBarJumpsFiveMinutes() {
        auto h = _program("ar", 10min);
        QVERIFY(h);
        QVERIFY(_openMovie(*h));
        QObject* o = overlay(*h);
        QTRY_COMPARE(h->text("playerDuration"), QString("00:30"));
        h->key(Qt::Key_Right); // +10 s, off the start
        QTRY_VERIFY(o->property("seekValue").toDouble() >= 8000);
        h->key(Qt::Key_Down);
        QTRY_COMPARE(h->focusName(), QString("playerPlay"));
        h->key(Qt::Key_Up);
        QCOMPARE(h->focusName(), QString("playerSeekbar"));
        h->key(Qt::Key_Left); // a timeline: left is back, in Arabic too
        QTRY_VERIFY(o->property("seekValue").toDouble() < 3000);
        h->key(Qt::Key_Right);
        QTRY_VERIFY(!playing(*h) || o->property("seekValue").toDouble() >= 25000);
    }

    // F11 and a double click on the picture toggle full screen; closing the player leaves it.
    void fullScreenFollowsF11AndADoubleClickAndEndsWithThePlayer() {
        auto h = _program("en", 10min);
        QVERIFY(h);
        QVERIFY(_openMovie(*h));
        h->key(Qt::Key_F11);
        QTRY_COMPARE(h->view.visibility(), QWindow::FullScreen);
        const QPoint middle(h->view.width() / 2, h->view.height() / 2);
        QTest::mouseDClick(&h->view, Qt::LeftButton, Qt::NoModifier, middle);
        QTRY_VERIFY(h->view.visibility() != QWindow::FullScreen);
        QTest::mouseDClick(&h->view, Qt::LeftButton, Qt::NoModifier, middle);
        QTRY_COMPARE(h->view.visibility(), QWindow::FullScreen);
        QMetaObject::invokeMethod(h->item("playerScreen"), "close");
        QTRY_COMPARE(h->depth(), 1);
        QTRY_VERIFY(h->view.visibility() != QWindow::FullScreen);
    }

    void theInformationPanelAndBack_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("towardEnd");
        QTest::newRow("en") << "en" << int(Qt::Key_Right);
        QTest::newRow("ar") << "ar" << int(Qt::Key_Left);
    }
    void theInformationPanelAndBack() {
        QFETCH(QString, language);
        QFETCH(int, towardEnd);
        auto h = _program(language, 10min);
        QVERIFY(h);
        QVERIFY(_openMovie(*h));
        h->key(Qt::Key_Up);
        QTRY_COMPARE(h->focusName(), QString("playerTop"));
        h->key(Qt::Key(towardEnd));
        QCOMPARE(h->focusName(), QString("playerInfoTop"));
        h->key(Qt::Key_Return);
        QVERIFY(h->item("streamInfoPanel"));
        QTRY_VERIFY(h->text("info_infoPicture").contains("640×360 (SD)"));
        QVERIFY(h->text("info_infoVideo").contains("H.264"));
        QVERIFY(!h->text("infoVerdict").isEmpty());

        h->key(Qt::Key_Escape); // hides the focused overlay
        QVERIFY(h->item("streamInfoPanel"));
        h->key(Qt::Key_Escape); // the panel, not the player
        QVERIFY(!h->item("streamInfoPanel"));
        QCOMPARE(h->topName(), QString("playerScreen"));
        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->depth(), 1);
    }

    void theTrackChooserListsBothAudioTracksAndTheSubtitle() {
        auto h = _program("en", 10min);
        QVERIFY(h);
        QVERIFY(_openMovie(*h));
        QTRY_VERIFY(h->item("playerTracksTop"));
        h->key(Qt::Key_T);
        QTRY_VERIFY(h->anywhere("trackChooser"));
        QVERIFY(h->anywhere("audioTrack_0"));
        QVERIFY(h->anywhere("audioTrack_1"));
        QVERIFY(h->anywhere("subtitlesOff"));
        QVERIFY(h->anywhere("subtitleTrack_0"));
        QVERIFY(h->anywhere("subtitleSize_3"));
        QTRY_COMPARE(h->focusName(), QString("audioTrack_0"));
        // The arrows move by the laid-out geometry: wait until the dialog's layout has placed
        // the rows one under the other.
        const auto top = [&](const char* name) { return h->anywhere(name)->mapToScene({}).y(); };
        QTRY_VERIFY(top("audioTrack_1") > top("audioTrack_0"));
        QTRY_VERIFY(top("subtitleSize_0") > top("subtitleTrack_0"));
        h->key(Qt::Key_Down);
        QCOMPARE(h->focusName(), QString("audioTrack_1"));

        // The size keeps the chooser open and changes the setting at once.
        h->click(h->anywhere("subtitleSize_3"));
        QCOMPARE(h->startup->settings()->subtitleScale(), 1.6);
        QVERIFY(h->anywhere("trackChooser"));
        h->anywhere("audioTrack_1")->forceActiveFocus();
        h->key(Qt::Key_Return);
        QTRY_VERIFY(!h->anywhere("trackChooser"));
        QVERIFY(overlay(*h)->property("visible").toBool());
        QCOMPARE(h->focusName(), QString("playerScreen"));
        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->depth(), 1);
    }

    void aSingleLiveChannelHasNoSeekingOrStepping() {
        auto h = _program("ar", 10min);
        QVERIFY(h);
        h->root()->setProperty("playAddress", live(*h, "101"));
        QTRY_VERIFY(session(*h));
        QTRY_VERIFY(h->item("playerInfoBottom"));
        for (const char* absent :
             {"playerPrevious", "playerNext", "playerSeekbar", "playerBack10", "playerForward10"})
            QVERIFY2(!h->item(absent), absent);
        h->key(Qt::Key_Down);
        // No ASCII form, so not through keyClick.
        QTest::sendKeyEvent(QTest::Press, &h->view, Qt::Key_ChannelUp, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &h->view, Qt::Key_ChannelUp, QString(), Qt::NoModifier);
        QCOMPARE(session(*h)->property("index").toInt(), 0);
        QCOMPARE(h->focusName(), QString("playerScreen"));
        // Select goes to play; right then moves to the control on the right.
        h->key(Qt::Key_Select);
        QTRY_COMPARE(h->focusName(), QString("playerPlay"));
        QVERIFY(sceneX(*h, "playerPlay") < sceneX(*h, "playerInfoBottom"));
        h->key(Qt::Key_Right);
        QCOMPARE(h->focusName(), QString("playerInfoBottom"));
    }

    // Paused, the picture shows no spinner: the engine is not waiting for anything.
    void aPauseShowsNoSpinner() {
        auto h = _program("en", 10min);
        QVERIFY(h);
        QVERIFY(_openMovie(*h));
        QVERIFY(!h->item("playerWaiting"));
        h->key(Qt::Key_Space);
        QTRY_VERIFY(!overlay(*h)->property("playing").toBool());
        QTest::qWait(300);
        QVERIFY(!h->item("playerWaiting"));
    }

    // Played to its end, a film closes the player, and the position its page would resume
    // from is gone.
    void aFilmPlayedToItsEndClosesThePlayer() {
        auto h = _program("en", 10min);
        QVERIFY(h);
        PersonalLibrary* library = h->state()->session()->library();
        library->saveProgress("movie:8", 60'000, 240'000);
        QVERIFY(library->progressOf("movie:8"));
        run(*h, QString("routes.player([{title: 'Short Film', url: '%1', progressKey: 'movie:8'}],"
                        " 0, false)")
                    .arg(_short));
        QTRY_COMPARE(h->topName(), QString("playerScreen"));
        QTRY_VERIFY_WITH_TIMEOUT(h->depth() == 1, 30'000);
        QVERIFY(h->topName() != "playerScreen");
        QCOMPARE(playersOpen(*h), 0);
        QVERIFY(!library->progressOf("movie:8"));
    }

    // At the end of an episode with another after it: the card with its count, Play now
    // focused; Return plays the next one.
    void theEndOfAnEpisodeOffersTheNext_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void theEndOfAnEpisodeOffersTheNext() {
        QFETCH(QString, language);
        auto h = std::make_unique<ScreenHarness>();
        h->playerTimings.overlayHide = 10min;
        h->playerTimings.countStep = 10min; // the count waits for the keys
        h->start(false, language);
        QVERIFY(h->showApp());
        run(*h, QString("routes.player([{title: 'Episode 1', url: '%1', progressKey: 'episode:1'},"
                        " {title: 'Episode 2', url: '%1', progressKey: 'episode:2'}], 0, false)")
                    .arg(_short));
        QTRY_VERIFY_WITH_TIMEOUT(h->item("nextEpisodeCard"), 30'000);
        QCOMPARE(h->text("nextEpisodeText"), language == "en"
                                                 ? QString("Next episode in 10 s")
                                                 : QString("الحلقة التالية خلال 10 ثوانٍ"));
        QVERIFY(h->item("nextEpisodeCancel"));
        QTRY_COMPARE(h->focusName(), QString("nextEpisodePlay"));
        QCOMPARE(h->topName(), QString("playerScreen"));
        h->key(Qt::Key_Return);
        QTRY_COMPARE(session(*h)->property("index").toInt(), 1);
        QVERIFY(!h->item("nextEpisodeCard"));
        QTRY_VERIFY_WITH_TIMEOUT(playing(*h), 20'000);
    }

    // Hidden or minimised, the program pauses; shown again it stays paused.
    void theBackgroundPausesAndTheReturnDoesNotResume() {
        auto h = _program("en", 10min);
        QVERIFY(h);
        QVERIFY(_openMovie(*h));
        h->view.hide();
        QTRY_VERIFY(!overlay(*h)->property("playing").toBool());
        h->view.show();
        h->view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&h->view));
        QTest::qWait(500);
        QVERIFY(!overlay(*h)->property("playing").toBool());
        QCOMPARE(h->topName(), QString("playerScreen"));
    }

    void whatCountsAsTheBackground() {
        // Another window with the focus is no background on a desktop.
        for (const auto state : {Qt::ApplicationActive, Qt::ApplicationInactive})
            QVERIFY(!BackgroundWatch::isBackground(state));
        for (const auto state : {Qt::ApplicationHidden, Qt::ApplicationSuspended})
            QVERIFY(BackgroundWatch::isBackground(state));
        for (const auto visibility : {QWindow::Windowed, QWindow::Maximized, QWindow::FullScreen})
            QVERIFY(!BackgroundWatch::isBackground(visibility));
        for (const auto visibility : {QWindow::Minimized, QWindow::Hidden})
            QVERIFY(BackgroundWatch::isBackground(visibility));
    }

    // The desktop locking the screen: its screen saver says so on the session bus.
    void aLockedScreenIsTheBackground() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("no session bus");
        BackgroundWatch watch;
        QSignalSpy went(&watch, &BackgroundWatch::wentToBackground);
        const auto lock = [&](bool active) {
            QDBusMessage message = QDBusMessage::createSignal(
                "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged");
            message << active;
            QVERIFY(bus.send(message));
        };
        lock(true);
        QTRY_COMPARE(went.count(), 1);
        QVERIFY(watch.background());
        lock(false);
        QTRY_VERIFY(!watch.background());
        QCOMPARE(went.count(), 1);
    }

    void theOverlayHidesByItselfAndAMoveOfThePointerShowsIt() {
        auto h = _program("en", 200ms);
        QVERIFY(h);
        QVERIFY(_openMovie(*h));
        QObject* o = overlay(*h);
        QTRY_VERIFY(!o->property("visible").toBool());
        QTest::mouseMove(&h->view, QPoint(300, 300));
        QTest::mouseMove(&h->view, QPoint(320, 310));
        QTRY_VERIFY(o->property("visible").toBool());
    }
};

QTEST_MAIN(TestPlayerScreen)
#include "tst_player_screen.moc"
