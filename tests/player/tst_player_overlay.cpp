/*
 * Sends keys, taps and engine changes to a real OverlayController and checks the outcome it
 * returns, what is visible afterwards, and the calls the fake engine recorded in opens, seeks and
 * chosen. Player builds the session, panel, chooser and controller around one engine and starts
 * the session last, so a test begins with the first item opened and the overlay up. The key map
 * and the information texts are tested as plain functions, without an engine. Delays are shortened
 * where a test has to wait for them.
 */
#include "fake_engine.h"
#include "player/info_panel.h"
#include "player/overlay_controller.h"
#include "player/player_key_map.h"
#include "player/player_session.h"
#include "player/stream_info_text.h"
#include "player/track_chooser.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;
using Duration = PlaybackEngine::Duration;
using Action = PlayerKeys::Action;
using Outcome = OverlayController::KeyOutcome;

namespace {

// A player's parts on the fake engine, as the player controller wires them.
struct Player {
    // Declared first and so destroyed last: the session, panel, chooser and overlay all receive a
    // plain pointer to it. The overlay also points to the other three, and as the last member it
    // goes first.
    FakeEngine engine;
    std::unique_ptr<PlayerSession> session;
    std::unique_ptr<InfoPanel> info;
    std::unique_ptr<TrackChooser> tracks;
    std::unique_ptr<OverlayController> overlay;

    // The default of five seconds is long enough that the overlay doesn't hide by itself during
    // tests that don't wait.
    Player(int count, bool live, std::chrono::milliseconds hideAfter = 5s) {
        QList<PlayItem> items;
        for (int i = 0; i < count; ++i) {
            PlayItem item;
            // Titles and addresses count from 1 while session indexes count from 0, so index 0 is
            // "Item 1" at 1.ts.
            item.title = QString("Item %1").arg(i + 1);
            item.url = QString("http://tv/%1.ts").arg(i + 1);
            items << item;
        }
        session = std::make_unique<PlayerSession>(&engine, nullptr, nullptr, items, 0, live,
                                                  std::nullopt);
        info = std::make_unique<InfoPanel>(&engine, 1s);
        tracks = std::make_unique<TrackChooser>(&engine);
        overlay = std::make_unique<OverlayController>(&engine, session.get(), info.get(),
                                                      tracks.get(), hideAfter);
        // Starting comes after the overlay is built, so the overlay is there to see the first
        // opening. This call also accounts for one entry in engine.opens.
        session->start();
    }
};

EngineTrack track(const QString& id, bool selected = false) {
    return {id, "Track " + id, selected};
}

} // namespace

// The overlay's decisions on a scripted engine: the key map for channels and for movies,
// clamped seeks, the hide timer, fit modes, the back action's rules, the information panel's
// texts and polling, and the track choice.
class TestPlayerOverlay : public QObject {
    Q_OBJECT

private slots:
    void keyMap_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Action>("live");
        QTest::addColumn<Action>("movie");
        // The typed parameters turn Qt::Key values into int and keep both actions as Action; the
        // data stream needs types that match the columns exactly.
        const auto row = [](const char* name, int key, Action live, Action movie) {
            QTest::newRow(name) << key << live << movie;
        };
        // The same key differs by mode: up and down step through channels but move the focus in a
        // movie, and left and right show the overlay for a channel but seek in a movie. The media
        // next and previous keys step in both modes.
        row("up", Qt::Key_Up, Action::Previous, Action::FocusTop);
        row("channel up", Qt::Key_ChannelUp, Action::Previous, Action::FocusTop);
        row("down", Qt::Key_Down, Action::Next, Action::FocusPlay);
        row("channel down", Qt::Key_ChannelDown, Action::Next, Action::FocusPlay);
        row("menu", Qt::Key_Menu, Action::Tracks, Action::Tracks);
        row("info", Qt::Key_Info, Action::Tracks, Action::Tracks);
        row("T", Qt::Key_T, Action::Tracks, Action::Tracks);
        row("left", Qt::Key_Left, Action::Show, Action::SeekBack);
        row("rewind", Qt::Key_AudioRewind, Action::Show, Action::SeekBack);
        row("right", Qt::Key_Right, Action::Show, Action::SeekForward);
        row("fast-forward", Qt::Key_AudioForward, Action::Show, Action::SeekForward);
        row("select", Qt::Key_Select, Action::FocusPlay, Action::FocusPlay);
        row("enter", Qt::Key_Return, Action::FocusPlay, Action::FocusPlay);
        row("space", Qt::Key_Space, Action::PlayPause, Action::PlayPause);
        row("media play/pause", Qt::Key_MediaTogglePlayPause, Action::PlayPause, Action::PlayPause);
        row("media play", Qt::Key_MediaPlay, Action::PlayPause, Action::PlayPause);
        row("media pause", Qt::Key_MediaPause, Action::Pause, Action::Pause);
        row("media next", Qt::Key_MediaNext, Action::Next, Action::Next);
        row("media previous", Qt::Key_MediaPrevious, Action::Previous, Action::Previous);
        row("escape", Qt::Key_Escape, Action::Back, Action::Back);
        row("platform back", Qt::Key_Back, Action::Back, Action::Back);
        row("anything else", Qt::Key_A, Action::None, Action::None);
    }
    void keyMap() {
        QFETCH(int, key);
        QFETCH(Action, live);
        QFETCH(Action, movie);
        // The second argument says whether the item is live.
        QCOMPARE(PlayerKeys::actionFor(key, true), live);
        QCOMPARE(PlayerKeys::actionFor(key, false), movie);
    }

    void channelKeysStepThroughTheListOnlyWhenThereIsOne_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("openings");
        // The openings include the one made by start(), so 1 means the key opened nothing more and
        // 2 means it switched once. From index 0 of three, up goes to index 2, the end of the
        // list.
        QTest::newRow("one channel, up") << 1 << int(Qt::Key_Up) << 0 << 1;
        QTest::newRow("one channel, channel down") << 1 << int(Qt::Key_ChannelDown) << 0 << 1;
        QTest::newRow("one channel, media next") << 1 << int(Qt::Key_MediaNext) << 0 << 1;
        QTest::newRow("three, down") << 3 << int(Qt::Key_Down) << 1 << 2;
        QTest::newRow("three, up wraps") << 3 << int(Qt::Key_Up) << 2 << 2;
        QTest::newRow("three, media previous") << 3 << int(Qt::Key_MediaPrevious) << 2 << 2;
    }
    void channelKeysStepThroughTheListOnlyWhenThereIsOne() {
        QFETCH(int, count);
        QFETCH(int, key);
        QFETCH(int, index);
        QFETCH(int, openings);
        Player p(count, true);
        QCOMPARE(p.overlay->canStep(), count > 1);
        // Handled even for a single channel: the key is consumed although there is nowhere to step
        // to.
        QCOMPARE(p.overlay->key(key), Outcome::Handled);
        QCOMPARE(p.session->index(), index);
        QCOMPARE(p.engine.opens.size(), openings);
    }

    void liveArrowsOnlyShowTheOverlay() {
        Player p(2, true);
        // A zero duration stands for an unknown length, the usual state of a channel.
        p.engine.setDuration(0ms);
        p.engine.play(60s);
        p.overlay->hide();
        QCOMPARE(p.overlay->key(Qt::Key_Left), Outcome::Handled);
        QVERIFY(p.overlay->visible());
        QCOMPARE(p.overlay->key(Qt::Key_Right), Outcome::Handled);
        // The position is 60 s, so a seek back would have had room; the empty list shows that
        // neither arrow asked for one.
        QVERIFY(p.engine.seeks.isEmpty());
    }

    void relativeSeeksStayInsideTheMedia_data() {
        QTest::addColumn<Duration>("duration");
        QTest::addColumn<Duration>("position");
        QTest::addColumn<int>("key");
        QTest::addColumn<Duration>("target");
        // The target is the position plus or minus 10 s, then limited: 4 − 10 = −6 becomes 0, and
        // 55 + 10 = 65 becomes 60. With a duration of zero there is no end to limit to, and 65 s
        // goes through. The values are wrapped in Duration because a bare 60s has another type
        // than the column.
        QTest::newRow("-10 s at 4 s goes to zero")
            << Duration(60s) << Duration(4s) << int(Qt::Key_Left) << Duration(0s);
        QTest::newRow("-10 s in the middle")
            << Duration(60s) << Duration(30s) << int(Qt::Key_AudioRewind) << Duration(20s);
        QTest::newRow("+10 s near the end stops at the end")
            << Duration(60s) << Duration(55s) << int(Qt::Key_Right) << Duration(60s);
        QTest::newRow("unknown duration: no upper bound")
            << Duration(0s) << Duration(55s) << int(Qt::Key_AudioForward) << Duration(65s);
    }
    void relativeSeeksStayInsideTheMedia() {
        QFETCH(Duration, duration);
        QFETCH(Duration, position);
        QFETCH(int, key);
        QFETCH(Duration, target);
        Player p(1, false);
        p.engine.setDuration(duration);
        p.engine.play(position);
        p.overlay->hide();
        QCOMPARE(p.overlay->key(key), Outcome::Handled);
        // Comparing the whole list also proves that one key press makes exactly one seek.
        QCOMPARE(p.engine.seeks, QList<Duration>{target});
        QVERIFY(p.overlay->visible());
    }

    void seekBarAndTimes_data() {
        QTest::addColumn<Duration>("duration");
        QTest::addColumn<Duration>("position");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("total");
        // The bar counts in milliseconds and the texts add hours only when needed: 3907 s is 3600
        // + 300 + 7, shown as 1:05:07, while 307 s is 05:07.
        QTest::newRow("movie") << Duration(3907s) << Duration(307s) << true << 307000.0 << 3907000.0
                               << "05:07"
                               << "1:05:07";
        QTest::newRow("position past the end is clamped")
            << Duration(60s) << Duration(61s) << true << 60000.0 << 60000.0 << "01:00"
            << "01:00";
        // An unknown length gives the bar a range from 0 to 1 instead of an empty one, and the
        // position of 42 s is not shown.
        QTest::newRow("unknown duration: disabled, 00:00 on both sides")
            << Duration(0s) << Duration(42s) << false << 0.0 << 1.0 << "00:00"
            << "00:00";
    }
    void seekBarAndTimes() {
        QFETCH(Duration, duration);
        QFETCH(Duration, position);
        Player p(1, false);
        QSignalSpy progress(p.overlay.get(), &OverlayController::progressChanged);
        p.engine.setDuration(duration);
        p.engine.play(position);
        // A lower bound, so additional notifications don't fail the test. The spy is created
        // before the engine changes, or it would miss them.
        QVERIFY(progress.count() >= 2);
        // QTEST fetches the expected value from the named column itself, which is why only the two
        // inputs are fetched above.
        QTEST(p.overlay->seekEnabled(), "enabled");
        QTEST(p.overlay->seekValue(), "value");
        QTEST(p.overlay->seekMax(), "max");
        QTEST(p.overlay->positionText(), "elapsed");
        QTEST(p.overlay->durationText(), "total");
    }

    void seekBarSeeksToTheRoundedMillisecond() {
        Player p(1, false);
        p.engine.setDuration(60s);
        // 1234.6 is rounded to 1235 ms and 99 000 is cut to the duration of 60 000 ms.
        p.overlay->seekTo(1234.6);
        p.overlay->seekTo(99'000);
        QCOMPARE(p.engine.seeks, (QList<Duration>{1235ms, 60s}));
        // Without a known duration the bar has no meaningful scale and seekTo() does nothing, so
        // the count stays at 2. The relative seek keys differ here: they still work with an
        // unknown length.
        p.engine.setDuration(0s);
        p.overlay->seekTo(500);
        QCOMPARE(p.engine.seeks.size(), 2);
    }

    void playPauseTogglesAndShows() {
        Player p(1, false);
        p.overlay->hide();
        // The engine isn't playing yet, so the toggle starts it.
        QCOMPARE(p.overlay->key(Qt::Key_Space), Outcome::Handled);
        QVERIFY(p.engine.playing());
        QVERIFY(p.overlay->visible());
        QCOMPARE(p.overlay->key(Qt::Key_MediaPause), Outcome::Handled);
        QVERIFY(!p.engine.playing());
        // The pause key is not a toggle: a second press leaves playback paused.
        QCOMPARE(p.overlay->key(Qt::Key_MediaPause), Outcome::Handled);
        QVERIFY(!p.engine.playing());
    }

    void focusKeysShowTheOverlayAndNameTheControl() {
        Player movie(1, false);
        movie.overlay->hide();
        // The controller doesn't move the focus itself; it shows the overlay and returns which
        // control the caller should focus.
        QCOMPARE(movie.overlay->key(Qt::Key_Up), Outcome::FocusTop);
        QVERIFY(movie.overlay->visible());
        QCOMPARE(movie.overlay->key(Qt::Key_Down), Outcome::FocusPlay);
        Player channel(1, true);
        QCOMPARE(channel.overlay->key(Qt::Key_Select), Outcome::FocusPlay);
        // A key without an action is reported as ignored, so the caller can let it travel on.
        QCOMPARE(channel.overlay->key(Qt::Key_F1), Outcome::Ignored);
    }

    // Scaled down: 5 s to 400 ms, 3 s to 240 ms.
    void theOverlayStaysUpUntilFiveSecondsAfterTheLastShow() {
        Player p(1, false, 400ms);
        QElapsedTimer clock;
        p.overlay->show();
        clock.start();
        QTest::qWait(240);
        // Showing again must restart the countdown. With the second show at about 240 ms, hiding
        // is due at about 640 ms; a countdown left running from the first show would end at about
        // 400 ms and fail the check below.
        p.overlay->show();
        const qint64 secondShow = clock.elapsed();
        // Created after both shows, so the count covers just the hiding that ends the wait.
        QSignalSpy hidden(p.overlay.get(), &OverlayController::hidden);
        QTRY_VERIFY_WITH_TIMEOUT(!p.overlay->visible(), 2000);
        QVERIFY2(clock.elapsed() >= secondShow + 400, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(hidden.count(), 1);
    }

    void anOpeningShowsTheOverlay() {
        Player p(2, true);
        p.overlay->hide();
        // Moves one item on, which opens it. No key is involved, so the overlay must react to the
        // session.
        p.session->zap(1);
        QVERIFY(p.overlay->visible());
    }

    void tapsToggle() {
        Player p(1, false);
        // A started player has its overlay up, which is why the first tap hides it.
        QVERIFY(p.overlay->visible());
        p.overlay->tap();
        QVERIFY(!p.overlay->visible());
        p.overlay->tap();
        QVERIFY(p.overlay->visible());
    }

    void fitModesCycle() {
        Player p(1, false);
        QCOMPARE(p.overlay->fitMode(), FitMode::Contain);
        QList<FitMode> seen;
        // Three steps visit the other two modes and come back to the starting one, which proves
        // the cycle closes.
        for (int i = 0; i < 3; ++i) {
            p.overlay->cycleFit();
            seen << p.overlay->fitMode();
        }
        QCOMPARE(seen, (QList<FitMode>{FitMode::Cover, FitMode::Fill, FitMode::Contain}));
    }

    void backAction_data() {
        QTest::addColumn<bool>("panelOpen");
        QTest::addColumn<bool>("overlayVisible");
        QTest::addColumn<bool>("holdsFocus");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("panelAfter");
        QTest::addColumn<bool>("overlayAfter");
        // The column "closes" is what back() returns: true asks the caller to leave the screen.
        // Back undoes one layer per press, first the panel, then an overlay that holds the focus,
        // and then the screen. An overlay that is merely visible doesn't delay closing and stays
        // as it was.
        QTest::newRow("nothing open") << false << false << false << true << false << false;
        QTest::newRow("overlay shown, screen focused")
            << false << true << false << true << false << true;
        QTest::newRow("panel open, overlay hidden: closes the panel only")
            << true << false << false << false << false << false;
        QTest::newRow("panel open, overlay focused: the panel first")
            << true << true << true << false << false << true;
        QTest::newRow("overlay control focused: hides the overlay only")
            << false << true << true << false << false << false;
    }
    void backAction() {
        QFETCH(bool, panelOpen);
        QFETCH(bool, overlayVisible);
        QFETCH(bool, holdsFocus);
        Player p(1, false);
        // The panel starts closed, so one toggle opens it.
        if (panelOpen)
            p.info->toggle();
        if (!overlayVisible)
            p.overlay->hide();
        // The controller is told about the focus from outside; it doesn't find out by itself.
        p.overlay->setHoldsFocus(holdsFocus);
        QTEST(p.overlay->back(), "closes");
        QTEST(p.info->visible(), "panelAfter");
        QTEST(p.overlay->visible(), "overlayAfter");
    }

    void escapeTwiceWithThePanelOpenClosesThePanelThenTheScreen() {
        Player p(1, false);
        p.info->toggle();
        p.overlay->hide();
        // Through key(), the result of back() becomes an outcome: false turns into Handled and
        // true into Close.
        QCOMPARE(p.overlay->key(Qt::Key_Escape), Outcome::Handled);
        QVERIFY(!p.info->visible());
        QCOMPARE(p.overlay->key(Qt::Key_Escape), Outcome::Close);
    }

    void withAFocusedControlOtherKeysGoToItAndKeepTheOverlayUp() {
        Player p(3, true, 400ms);
        p.overlay->setHoldsFocus(true);
        // With focus on a control, down belongs to that control. The controller reports it as
        // ignored and leaves the channel alone, although the same key steps to the next one at the
        // end of this test.
        QCOMPARE(p.overlay->key(Qt::Key_Down), Outcome::Ignored);
        QCOMPARE(p.session->index(), 0);
        QVERIFY(p.overlay->visible());
        QCOMPARE(p.overlay->key(Qt::Key_Escape), Outcome::Handled);
        QVERIFY(!p.overlay->visible());
        // Hidden, the overlay holds nothing any more: keys are the screen's again.
        p.overlay->setHoldsFocus(false);
        QCOMPARE(p.overlay->key(Qt::Key_Down), Outcome::Handled);
        QCOMPARE(p.session->index(), 1);
    }

    void tracksKeyOpensTheChooserOnlyWithAChoice_data() {
        QTest::addColumn<EngineTracks>("audio");
        QTest::addColumn<EngineTracks>("subtitles");
        QTest::addColumn<bool>("choice");
        // One audio track alone offers nothing to choose. A second audio track does, and so does a
        // single subtitle, since it can be switched on or off.
        QTest::newRow("one audio, no subtitles")
            << EngineTracks{track("1", true)} << EngineTracks{} << false;
        QTest::newRow("two audio")
            << EngineTracks{track("1", true), track("2")} << EngineTracks{} << true;
        QTest::newRow("one audio, one subtitle")
            << EngineTracks{track("1", true)} << EngineTracks{track("3")} << true;
        QTest::newRow("nothing yet") << EngineTracks{} << EngineTracks{} << false;
    }
    void tracksKeyOpensTheChooserOnlyWithAChoice() {
        QFETCH(EngineTracks, audio);
        QFETCH(EngineTracks, subtitles);
        QFETCH(bool, choice);
        Player p(1, false);
        QSignalSpy changed(p.tracks.get(), &TrackChooser::hasChoiceChanged);
        p.engine.setTracks(audio, subtitles);
        QCOMPARE(p.tracks->hasChoice(), choice);
        // The signal marks a change of the answer, not each new track list. It starts as false, so
        // rows without a choice must stay silent.
        QCOMPARE(changed.count(), choice ? 1 : 0);
        p.overlay->hide();
        QCOMPARE(p.overlay->key(Qt::Key_T), choice ? Outcome::OpenTracks : Outcome::Handled);
        // Without a choice the key only shows the overlay; with one the chooser holds it up
        // (hidden stays hidden until the chooser closes).
        QCOMPARE(p.overlay->visible(), !choice);
        if (choice)
            QCOMPARE(p.tracks->audio().size(), audio.size());
    }

    void chosenTracksGoToTheEngine() {
        Player p(1, false);
        p.engine.setTracks({track("1", true), track("2")}, {track("5")});
        p.tracks->refresh();
        // Indexes are translated into the engine's track ids: audio index 1 is id 2, and subtitle
        // index 0 is id 5. A subtitle index of −1 turns subtitles off and is sent as "no". Audio
        // index 7 lies outside the list of two and sends nothing, so three entries remain.
        p.tracks->chooseAudio(1);
        p.tracks->chooseSubtitle(0);
        p.tracks->chooseSubtitle(-1);
        p.tracks->chooseAudio(7);
        QCOMPARE(p.engine.chosen, (QStringList{"audio:2", "sub:5", "sub:no"}));
    }

    void pictureClass_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("cls");
        QTest::newRow("2160p") << 3840 << 2160 << "4K";
        // Width or height is enough by itself. Wide films have fewer lines, so 3840 × 1600 still
        // counts as 4K, and 1800 and 1200 pixels of width reach FHD and HD although their heights
        // don't. A size of zero gives an empty text instead of SD.
        QTest::newRow("4K by width alone") << 3840 << 1600 << "4K";
        QTest::newRow("1080p") << 1920 << 1080 << "FHD";
        QTest::newRow("FHD by width") << 1800 << 800 << "FHD";
        QTest::newRow("720p") << 1280 << 720 << "HD";
        QTest::newRow("HD by width") << 1200 << 500 << "HD";
        QTest::newRow("576p") << 720 << 576 << "SD";
        QTest::newRow("no picture") << 0 << 0 << "";
    }
    void pictureClass() {
        QFETCH(int, width);
        QFETCH(int, height);
        QTEST(StreamInfoText::pictureClass(width, height), "cls");
    }

    void codecName_data() {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("name");
        QTest::newRow("h264") << "h264"
                              << "H.264";
        // A name may carry a long description or a profile suffix, as in avc1.64001f, and its case
        // doesn't matter, as HVC1 shows.
        QTest::newRow("mpv's long h264") << "h264 (H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10)"
                                         << "H.264";
        QTest::newRow("avc1") << "avc1.64001f"
                              << "H.264";
        QTest::newRow("hevc") << "hevc"
                              << "HEVC";
        QTest::newRow("hvc1") << "HVC1"
                              << "HEVC";
        QTest::newRow("av1") << "av1"
                             << "AV1";
        QTest::newRow("mp4a") << "mp4a.40.2"
                              << "AAC";
        // The text "eac3" contains "ac3", so the longer name has to be recognised first or this
        // stream would be labelled AC3.
        QTest::newRow("eac3 before ac3") << "eac3"
                                         << "EAC3";
        QTest::newRow("ec-3") << "ec-3"
                              << "EAC3";
        QTest::newRow("ac3") << "ac3"
                             << "AC3";
        // A codec that isn't recognised is passed through with its spelling unchanged.
        QTest::newRow("unknown as given") << "Opus"
                                          << "Opus";
        QTest::newRow("empty") << ""
                               << "";
    }
    void codecName() {
        QFETCH(QString, codec);
        QTEST(StreamInfoText::codecName(codec), "name");
    }

    void infoRows_data() {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QStringList>("rows");
        const QString dot = QStringLiteral("  ·  ");
        // Bit rates are shown in millions with one decimal, so 12 340 000 becomes 12.3 Mbps. The
        // buffer is shown in whole seconds, so 8400 ms becomes 8 s. A whole frame rate has no
        // decimals.
        QTest::newRow("a full HD stream")
            << QVariantMap{{"engine", "mpv"},
                           {"width", 1920},
                           {"height", 1080},
                           {"fps", 25.0},
                           {"videoCodec", "h264"},
                           {"videoBitrate", 5'500'000.0},
                           {"audioCodec", "aac"},
                           {"audioChannels", 2},
                           {"bandwidth", 12'340'000.0},
                           {"bufferMs", 8400},
                           {"dropped", 3},
                           {"decoder", "vaapi"}}
            << QStringList{"infoEngine=mpv",
                           "infoPicture=1920×1080 (FHD)" + dot + "25 fps",
                           "infoVideo=H.264" + dot + "5.5 Mbps",
                           "infoAudio=AAC" + dot + "2ch",
                           "infoNet=12.3 Mbps",
                           "infoBuffer=8 s",
                           "infoDropped=3",
                           "infoDecoder=vaapi"};
        // A missing value drops its row, and an invalid QVariant counts as missing, so no
        // dropped-frames row appears. The engine and buffer rows are kept even without data, as
        // the empty map below shows.
        QTest::newRow("720p at 50 fps, a film rate, nothing else")
            << QVariantMap{{"engine", "mpv"},
                           {"width", 1280},
                           {"height", 720},
                           {"fps", 50.0},
                           {"dropped", QVariant()}}
            << QStringList{"infoEngine=mpv", "infoPicture=1280×720 (HD)" + dot + "50 fps",
                           "infoBuffer=0 s"};
        // A fractional rate is rounded to two decimals, 23.976 to 23.98.
        QTest::newRow("23.976 fps")
            << QVariantMap{{"width", 1920}, {"height", 800}, {"fps", 23.976}}
            << QStringList{"infoEngine=", "infoPicture=1920×800 (FHD)" + dot + "23.98 fps",
                           "infoBuffer=0 s"};
        QTest::newRow("streamInfo failed: an empty map")
            << QVariantMap{} << QStringList{"infoEngine=", "infoBuffer=0 s"};
    }
    void infoRows() {
        QFETCH(QVariantMap, info);
        QStringList rows;
        // Each row is joined into one string, so a single list comparison covers keys, values,
        // order and absent rows.
        for (const auto& row : StreamInfoText::rows(info))
            rows << row.labelKey + "=" + row.value;
        QTEST(rows, "rows");
    }

    void verdict_data() {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<bool>("buffering");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("tone");
        using StreamInfoText::Tone;
        // The base case is a stream with ten seconds buffered and no measured bandwidth, so each
        // row below adds or replaces just the value it is about.
        const QVariantMap stream{
            {"width", 1920}, {"videoBitrate", 5'500'000.0}, {"bufferMs", 10'000}};
        // Changes a copy, so the rows don't influence each other; insert() replaces a key that is
        // already there.
        const auto with = [&stream](const char* key, QVariant value) {
            QVariantMap map = stream;
            map.insert(key, value);
            return map;
        };
        QTest::newRow("no picture while buffering")
            << QVariantMap{} << true << "infoLoading" << int(Tone::Loading);
        // The network needs a fifth more than the video's bit rate: 5.5 × 1.2 = 6.6 Mbit/s. So 6
        // is too slow and 7 is enough. When 7 still comes with buffering, the network is ruled out
        // and the server gets the blame.
        QTest::newRow("6 Mbit/s for 5.5 (under 6.6)")
            << with("bandwidth", 6'000'000.0) << false << "infoSlowNet" << int(Tone::Warning);
        QTest::newRow("7 Mbit/s for 5.5")
            << with("bandwidth", 7'000'000.0) << false << "infoGood" << int(Tone::Good);
        QTest::newRow("7 Mbit/s but buffering")
            << with("bandwidth", 7'000'000.0) << true << "infoSlowServer" << int(Tone::Warning);
        // A short reserve points to the server even without buffering, but a value of zero is
        // taken as no measurement and gives no warning.
        QTest::newRow("2.5 s ahead")
            << with("bufferMs", 2500) << false << "infoSlowServer" << int(Tone::Warning);
        QTest::newRow("nothing buffered is not judged")
            << with("bufferMs", 0) << false << "infoGood" << int(Tone::Good);
        // The same empty map as in the first row, but without buffering: missing numbers are not
        // held against the stream.
        QTest::newRow("empty map, playing")
            << QVariantMap{} << false << "infoGood" << int(Tone::Good);
    }
    void verdict() {
        QFETCH(QVariantMap, info);
        QFETCH(bool, buffering);
        const auto verdict = StreamInfoText::verdict(info, buffering);
        QTEST(verdict.key, "key");
        // The tone is compared as int to match its column.
        QTEST(int(verdict.tone), "tone");
    }

    void thePanelPollsWhileOpen() {
        FakeEngine engine;
        // The interval is an argument, so the test can poll every 20 ms.
        InfoPanel panel(&engine, 20ms);
        QSignalSpy polled(&panel, &InfoPanel::infoChanged);
        // Set before the panel opens, because opening reads the engine at once, without waiting
        // for the first interval.
        engine.info = {{"engine", "mpv"}, {"width", 1280}, {"height", 720}};
        panel.toggle();
        QVERIFY(panel.visible());
        QCOMPARE(polled.count(), 1); // at once
        // Row 0 is the engine and row 1 the picture.
        QCOMPARE(panel.rows().at(1).toMap().value("value").toString(), QString("1280×720 (HD)"));
        // Changing the fake's map sends no signal, so the new size can reach the panel only
        // through its next poll.
        engine.info.insert("width", 3840);
        engine.info.insert("height", 2160);
        QTRY_COMPARE(panel.rows().at(1).toMap().value("value").toString(),
                     QString("3840×2160 (4K)"));
        QCOMPARE(panel.verdictKey(), QString("infoGood"));
        QCOMPARE(panel.verdictTone(), QString("good"));
        panel.toggle();
        QVERIFY(!panel.visible());
        const int after = polled.count();
        // Four intervals pass without another signal, which shows that closing the panel stops the
        // polling.
        QTest::qWait(80);
        QCOMPARE(polled.count(), after);
    }
};

// Keys are passed as plain numbers and nothing is drawn, so an application without a GUI is enough
// here.
QTEST_GUILESS_MAIN(TestPlayerOverlay)
#include "tst_player_overlay.moc"
