/*
 * Exercises the libmpv engine on real media, with picture and sound sent to null outputs so that
 * no screen or sound device is needed. Clips are generated once in a temporary directory, and
 * tests open them from disk, or through a small local HTTP server that imitates live channels and
 * servers without byte ranges. Playback is asynchronous, so most checks poll with a timeout until
 * the engine reports the expected state, with signal spies catching errors and endings. Tables
 * cover the pure helpers for addresses, options, labels and stream information.
 */
#include "fakes/media_maker.h"
#include "player/engine_options.h"
#include "player/mpv_engine.h"
#include "player/stream_info.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <mpv/client.h>

using namespace std::chrono_literals;

namespace {

// Serves one file the way a live channel arrives: no length, at about real-time rate, never
// closed. A film from a server without byte ranges arrives the same way, and cannot be sought.
// Keeps the request heads it saw.
class LiveStreamServer : public QObject {
public:
    // closeAtEnd: hangs up once the body is sent, as a server that goes away mid-stream.
    explicit LiveStreamServer(QByteArray body, bool closeAtEnd = false,
                              QByteArray type = "video/mp2t")
        : _body(std::move(body)) {
        // The flag and the type are captured by value, because the constructor's parameters are
        // gone by the time a client connects.
        connect(&_server, &QTcpServer::newConnection, this, [this, closeAtEnd, type] {
            // One signal may stand for several waiting clients, so the queue is drained until it
            // returns null.
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                // Moves ownership from the QTcpServer to this object, which deletes the socket
                // when it is destroyed.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, closeAtEnd, type] {
                    _buffer[socket] += socket->readAll();
                    // A request head can arrive in pieces, so bytes collect per socket until the
                    // blank line that ends it. Once answered, further bytes on that socket must
                    // not start a second response.
                    if (!_buffer[socket].contains("\r\n\r\n") || _answered.contains(socket))
                        return;
                    _answered.insert(socket);
                    heads << QString::fromUtf8(_buffer[socket]);
                    // With no Content-Length and no range support announced, the client can tell
                    // neither how long the body is nor how to jump within it.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\n\r\n");
                    // Owned by the socket, so the pacing stops when the socket is deleted.
                    auto* pace = new QTimer(socket);
                    connect(pace, &QTimer::timeout, socket,
                            [this, socket, pace, closeAtEnd, sent = 0]() mutable {
                                // The added byte makes up for the remainder of the division: a
                                // body of 100,000 bytes goes out as 2,501 per tick, 40 ticks in
                                // all, the last one cut short by mid(). It also keeps the step
                                // above zero for tiny bodies.
                                const int chunk = _body.size() / kChunks + 1;
                                socket->write(_body.mid(sent, chunk));
                                sent += chunk;
                                if (sent < _body.size())
                                    return;
                                pace->stop();
                                // Left open, the connection simply falls silent after the body.
                                // When closing, disconnectFromHost() first sends what is still
                                // queued, so the client receives the whole body.
                                if (closeAtEnd)
                                    socket->disconnectFromHost();
                            });
                    // 4000 ms over 40 chunks is one chunk every 100 ms.
                    pace->start(kClipMs / kChunks);
                });
            }
        });
        // No port is given, so the system picks a free one, which url() reads back.
        _server.listen(QHostAddress::LocalHost);
    }

    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/live/u/p/10000.ts").arg(_server.serverPort());
    }

    QStringList heads;

private:
    static constexpr int kClipMs = 4000;
    static constexpr int kChunks = 40;
    QTcpServer _server;
    QByteArray _body;
    QHash<QTcpSocket*, QByteArray> _buffer;
    QSet<QTcpSocket*> _answered;
};

// The null outputs let mpv decode and keep time without opening a window or a sound device.
EngineOptions headless() {
    EngineOptions options;
    options.videoOutput = QStringLiteral("null");
    options.audioOutput = QStringLiteral("null");
    return options;
}

// Marks selected tracks with a star, as in "eng *", so one comparison checks order, label and
// selection together.
QStringList labels(const EngineTracks& tracks) {
    QStringList out;
    for (const EngineTrack& t : tracks)
        out << t.label + (t.selected ? QStringLiteral(" *") : QString());
    return out;
}

} // namespace

class TstMpvEngine : public QObject {
    Q_OBJECT

private:
    // The clips live in here and are removed with the test object.
    QTemporaryDir _dir;
    struct {
        QString ts;
        QString mp4;
    } _clips;

private slots:
    void initTestCase() {
        // libmpv refuses to start unless numbers are formatted the C way (the host does this).
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(_dir.isValid());
        // The clips last four seconds, which later tests depend on: they expect a duration near
        // 4000 ms and start at 2 s or 2.5 s.
        MediaMaker maker(_dir.path(), 4);
        _clips = {maker.liveSegment(), maker.movieWithTracks()};
        QVERIFY2(!maker.notMedia().isEmpty() && !_clips.mp4.isEmpty(), qPrintable(maker.error()));
    }

    void isLocalFile_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("local");
        QTest::newRow("unix path") << "/home/me/Movies/a.mp4" << true;
        // The drive letter looks like a one-letter URL scheme, yet it must count as a local path.
        QTest::newRow("drive letter") << "C:\\Movies\\a.mp4" << true;
        QTest::newRow("relative") << "downloads/a.mkv" << true;
        QTest::newRow("http") << "http://host:8080/live/u/p/1.ts" << false;
        QTest::newRow("https") << "https://host/movie/u/p/2.mp4" << false;
        QTest::newRow("rtmp") << "rtmp://host/app/stream" << false;
        // Local means a plain path, so even a file URL is not.
        QTest::newRow("file url") << "file:///tmp/a.mp4" << false;
    }
    void isLocalFile() {
        QFETCH(QString, address);
        QFETCH(bool, local);
        QCOMPARE(PlaybackEngine::isLocalFile(address), local);
    }

    // The rows fix how settings become mpv options. An empty audio choice states no preference, an
    // empty subtitle choice follows the interface language, and "off" clears the subtitle
    // preference. Known codes widen to several spellings, because files tag the same language in
    // different ways.
    void options_data() {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("audioLang");
        QTest::addColumn<QString>("subLang");
        QTest::addColumn<QString>("uiLanguage");
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<QString>("alang");
        QTest::addColumn<QString>("slang");
        QTest::newRow("defaults, Arabic UI") << "compat"
                                             << ""
                                             << ""
                                             << "ar" << true << ""
                                             << "ar,ara,arabic";
        QTest::newRow("defaults, English UI") << "compat"
                                              << ""
                                              << ""
                                              << "en" << true << ""
                                              << "en,eng,english";
        QTest::newRow("software, subtitles off") << "software"
                                                 << "en"
                                                 << "off"
                                                 << "ar" << false << "en,eng,english"
                                                 << "";
        QTest::newRow("explicit languages") << "compat"
                                            << "ar"
                                            << "en"
                                            << "ar" << true << "ar,ara,arabic"
                                            << "en,eng,english";
        // A code without known spellings passes through unchanged, and does not fall back to the
        // interface language.
        QTest::newRow("unknown code kept") << "compat"
                                           << "fr"
                                           << "de"
                                           << "ar" << true << "fr"
                                           << "de";
    }
    void options() {
        QFETCH(QString, decoder);
        QFETCH(QString, audioLang);
        QFETCH(QString, subLang);
        QFETCH(QString, uiLanguage);
        const EngineOptions o = EngineOptions::fromValues(decoder, audioLang, subLang, uiLanguage);
        // QTEST compares with the column of that name in the current row.
        QTEST(o.hardwareDecoding, "hardware");
        QTEST(o.audioLanguage, "alang");
        QTEST(o.subtitleLanguage, "slang");
    }

    // Title and language are joined when they differ and shown once when they are equal. With
    // neither, the label falls back to the track id, so id 3 becomes "#3".
    void trackLabel_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("both") << "English"
                              << "eng"
                              << "English · eng";
        QTest::newRow("language only") << ""
                                       << "ara"
                                       << "ara";
        QTest::newRow("title only") << "Director"
                                    << ""
                                    << "Director";
        QTest::newRow("repeat dropped") << "eng"
                                        << "eng"
                                        << "eng";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "#3";
    }
    void trackLabel() {
        QFETCH(QString, title);
        QFETCH(QString, language);
        QTEST(EngineTrack::labelFor(QStringLiteral("3"), title, language), "label");
    }

    void streamInfoParsing() {
        const QVariantMap full = streamInfoFrom(1920, 1080,
                                                {{"container-fps", "25.000000"},
                                                 {"video-codec", "h264"},
                                                 {"video-bitrate", "2500000"},
                                                 {"audio-codec-name", "aac"},
                                                 {"audio-params/channel-count", "2"},
                                                 {"cache-speed", "125000"},
                                                 {"demuxer-cache-duration", "2.3456"},
                                                 {"frame-drop-count", "3"},
                                                 {"hwdec-current", "vaapi"}});
        QCOMPARE(full.value("engine").toString(), QStringLiteral("mpv"));
        QCOMPARE(full.value("width").toInt(), 1920);
        QCOMPARE(full.value("fps").toDouble(), 25.0);
        QCOMPARE(full.value("videoBitrate").toDouble(), 2500000.0);
        QCOMPARE(full.value("audioChannels").toInt(), 2);
        // Bytes per second become bits: 125,000 times 8 is 1,000,000.
        QCOMPARE(full.value("bandwidth").toDouble(), 1000000.0);
        // 2.3456 s is 2345.6 ms, rounded to 2346.
        QCOMPARE(full.value("bufferMs").toInt(), 2346);
        QCOMPARE(full.value("dropped").toInt(), 3);
        QCOMPARE(full.value("decoder").toString(), QStringLiteral("vaapi"));

        // Nothing known yet: empty or unparseable text leaves fields empty and drops the
        // measured keys; the fps falls back to the estimate.
        const QVariantMap sparse = streamInfoFrom(0, 0,
                                                  {{"cache-speed", ""},
                                                   {"demuxer-cache-duration", "n/a"},
                                                   {"estimated-vf-fps", "29.97"}});
        QCOMPARE(sparse.value("width").toInt(), 0);
        QVERIFY(!sparse.contains("bandwidth"));
        QVERIFY(!sparse.contains("bufferMs"));
        QCOMPARE(sparse.value("fps").toDouble(), 29.97);
        // These keys stay in the map with an invalid value, unlike bandwidth and bufferMs, which
        // are absent altogether. Readers must therefore check validity as well as presence.
        for (const char* key : {"videoBitrate", "audioChannels", "dropped"}) {
            QVERIFY2(sparse.contains(key), key);
            QVERIFY2(!sparse.value(key).isValid(), key);
        }
        QCOMPARE(sparse.value("videoCodec").toString(), QString());
    }

    // The MP4 plays, knows its length, lists its tracks and switches them.
    void playsFileWithTracks() {
        MpvEngine engine(headless());
        engine.setReseekDelay(10ms);
        // The spies are attached before open() so that no early signal is missed.
        QSignalSpy errors(&engine, &PlaybackEngine::error);
        QSignalSpy changes(&engine, &PlaybackEngine::changed);
        engine.open(_clips.mp4);

        // Opening is asynchronous; a moving position shows that tracks and duration can now be
        // read.
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 300ms, 15000);
        QVERIFY(engine.playing());
        QVERIFY(!engine.buffering());
        // Encoded streams end on whole frames, so the length may differ a little from 4000 ms.
        QVERIFY(qAbs((engine.duration() - 4000ms).count()) < 200);
        QVERIFY(changes.count() > 0);

        // value() gives an empty string for a missing index, so a short list fails the comparison
        // and does not abort the run.
        QCOMPARE(labels(engine.audioTracks()).value(0), QStringLiteral("eng *"));
        QCOMPARE(labels(engine.audioTracks()).value(1), QStringLiteral("ara"));
        QCOMPARE(engine.subtitleTracks().size(), 1);
        QCOMPARE(engine.subtitleTracks().first().label, QStringLiteral("eng"));

        const QVariantMap info = engine.streamInfo();
        QCOMPARE(info.value("engine").toString(), QStringLiteral("mpv"));
        QCOMPARE(info.value("width").toInt(), MediaMaker::kSize.width());
        QCOMPARE(info.value("height").toInt(), MediaMaker::kSize.height());
        QCOMPARE(info.value("videoCodec").toString().isEmpty(), false);
        for (const char* key :
             {"fps", "videoBitrate", "audioCodec", "audioChannels", "dropped", "decoder"})
            QVERIFY2(info.contains(key), key);

        // A copy, since each call to audioTracks() returns the list anew.
        const EngineTrack arabic = engine.audioTracks().at(1);
        auto switched = engine.selectAudio(arabic);
        QTRY_VERIFY_WITH_TIMEOUT(switched.isFinished(), 10000);
        // The finished future and the updated track list are awaited separately, as the list may
        // follow a moment later.
        QTRY_VERIFY(engine.audioTracks().at(1).selected);
        QVERIFY(!engine.audioTracks().at(0).selected);

        engine.selectSubtitle(engine.subtitleTracks().first());
        QTRY_VERIFY_WITH_TIMEOUT(engine.subtitleTracks().first().selected, 10000);
        QVERIFY(!engine.subtitlesOff());
        // No track at all means subtitles off.
        engine.selectSubtitle(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(engine.subtitlesOff(), 10000);
        QVERIFY(!engine.subtitleTracks().first().selected);

        engine.playOrPause();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.playing(), 10000);
        QCOMPARE(errors.count(), 0);
    }

    // The start reaches mpv on every libmpv since Debian 12's: as a property set before loadfile,
    // which carries no per-file options (0.38 reads them from another argument than 0.35). A
    // later opening without one starts at the beginning.
    void startsAtTheGivenPosition() {
        MpvEngine engine(headless());
        // A second client on the same player reads the commands mpv runs from its log.
        mpv_handle* probe = mpv_create_client(engine.handle().get(), "probe");
        QVERIFY(probe);
        // mpv logs the commands it runs at debug level, so a quieter level would leave the list
        // empty.
        QVERIFY(mpv_request_log_messages(probe, "debug") >= 0);
        QStringList loads;
        // Empties the probe's queue without blocking, as a zero timeout returns MPV_EVENT_NONE
        // once nothing is left. It returns true so that it can sit inside a polled condition.
        const auto readLog = [&] {
            for (const mpv_event* event = mpv_wait_event(probe, 0);
                 event->event_id != MPV_EVENT_NONE; event = mpv_wait_event(probe, 0)) {
                if (event->event_id != MPV_EVENT_LOG_MESSAGE)
                    continue;
                const auto* log = static_cast<const mpv_event_log_message*>(event->data);
                // Copied straight away, because mpv reuses the event's data at the next
                // mpv_wait_event().
                const QString text = QString::fromUtf8(log->text).trimmed();
                if (text.startsWith(QLatin1String("Run command: loadfile")))
                    loads << text;
            }
            return true;
        };
        engine.open(_clips.mp4, 2500ms);
        // readLog() stands first so that it runs on each poll, whatever the position. The bound
        // leaves 100 ms of slack below the requested 2500 ms.
        QTRY_VERIFY_WITH_TIMEOUT(readLog() && engine.position() >= 2400ms, 15000);
        // Collects lines logged since the last poll, before the probe goes away.
        readLog();
        // Detaches this client alone; the engine's own handle keeps the player running.
        mpv_destroy(probe);
        // A single loadfile shows that the start was not reached by loading the file twice.
        QCOMPARE(loads.size(), 1);
        QVERIFY2(!loads[0].contains(QLatin1String("start=")), qPrintable(loads[0]));
        QVERIFY2(!loads[0].contains(QLatin1String("user-agent=")), qPrintable(loads[0]));

        // Carried over, the start would hold the position above 2.5 s until the end (then 0).
        engine.open(_clips.mp4);
        // Zero is excluded because it is also what an opening reads before its first frame.
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0ms && engine.position() < 2000ms, 15000);
    }

    // The widened language preferences reach mpv and pick the tracks.
    void preferredLanguagesPickTracks() {
        // Arabic sound and English subtitles are asked for by two-letter code, while the clip's
        // tracks carry "ara" and "eng". The match therefore depends on the widened lists.
        EngineOptions options =
            EngineOptions::fromValues(QStringLiteral("software"), QStringLiteral("ar"),
                                      QStringLiteral("en"), QStringLiteral("ar"));
        // Set by hand, because headless() starts from default options and would lose the
        // languages.
        options.videoOutput = QStringLiteral("null");
        options.audioOutput = QStringLiteral("null");
        MpvEngine engine(options);
        engine.open(_clips.mp4);
        QTRY_VERIFY_WITH_TIMEOUT(engine.audioTracks().size() == 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(labels(engine.audioTracks()), QStringList({"eng", "ara *"}),
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.subtitleTracks().value(0).selected, 10000);
        // Software decoding shows as an empty decoder name.
        QTRY_COMPARE_WITH_TIMEOUT(engine.streamInfo().value("decoder").toString(), QString(),
                                  10000);
    }

    void unknownTrackFails() {
        MpvEngine engine(headless());
        // Nothing has been opened, so no track has this id. The future comes back already finished
        // and carries the error, which waitForFinished() rethrows.
        auto f = engine.selectAudio({QStringLiteral("7"), QString(), false});
        QVERIFY(f.isFinished());
        QVERIFY_THROWS_EXCEPTION(EngineError, f.waitForFinished());
    }

    // A live stream over HTTP: the server sees our agent, time runs, and the length is unknown.
    void playsLiveStreamWithUserAgent() {
        QFile ts(_clips.ts);
        QVERIFY(ts.open(QIODevice::ReadOnly));
        // Declared before the engine, so it is still there when the engine is destroyed.
        LiveStreamServer server(ts.readAll());
        MpvEngine engine(headless());
        QSignalSpy errors(&engine, &PlaybackEngine::error);
        engine.open(server.url());
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 500ms, 15000);
        QCOMPARE(engine.duration(), 0ms);
        QVERIFY(!server.heads.isEmpty());
        // mpv may make more than one request, and each must carry the agent. The line breaks
        // around it make the match a whole header line.
        for (const QString& head : std::as_const(server.heads))
            QVERIFY2(head.contains(QLatin1String("\r\nUser-Agent: Ombrix/1.0\r\n")),
                     qPrintable(head));
        QCOMPARE(errors.count(), 0);
        engine.dispose();
    }

    // The ends of a stream: a film played or sought to its end, and one from a server without
    // byte ranges (which cannot be sought, nor its length used), end; a live channel whose
    // server hangs up ends too, or fails, and its session reconnects either way.
    void endOfStream_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("seekToEnd");
        QTest::newRow("live channel cut off") << "live" << false;
        QTest::newRow("film played to its end") << "film" << false;
        QTest::newRow("film sought to its end") << "film" << true;
        QTest::newRow("film without byte ranges") << "unseekable" << false;
    }
    void endOfStream() {
        QFETCH(QString, source);
        QFETCH(bool, seekToEnd);
        const bool live = source == "live";
        QFile file(live ? _clips.ts : _clips.mp4);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Closing at the end gives the response a definite finish; the rows named "film" play from
        // disk and do not contact this server.
        LiveStreamServer server(file.readAll(), true, live ? "video/mp2t" : "video/mp4");
        MpvEngine engine(headless());
        QSignalSpy errors(&engine, &PlaybackEngine::error);
        QSignalSpy ends(&engine, &PlaybackEngine::ended);
        if (source != "film")
            engine.open(server.url());
        else if (seekToEnd)
            engine.open(_clips.mp4);
        else
            engine.open(_clips.mp4, 2s); // two seconds before its end
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0ms, 15000);
        // The length must be known first, as seeking to a duration of zero would go back to the
        // beginning.
        if (seekToEnd) {
            QTRY_VERIFY(engine.duration() > 0ms);
            engine.seek(engine.duration());
        }
        if (source == "unseekable")
            QCOMPARE(engine.duration(), 0ms); // no seek bar
        // Either signal will do here, since a dropped live connection may surface as an end or as
        // an error.
        QTRY_VERIFY_WITH_TIMEOUT(errors.count() + ends.count() > 0, 15000);
        // Gives a second signal time to show up, so that the count below proves exactly one was
        // sent.
        QTest::qWait(200);
        QVERIFY(!engine.playing());
        QCOMPARE(errors.count() + ends.count(), 1);
        // A film that runs out is a normal end, even from a server that simply closes the
        // connection.
        if (!live)
            QCOMPARE(errors.count(), 0);
    }

    void playsLocalTransportStream() {
        MpvEngine engine(headless());
        engine.open(_clips.ts);
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 300ms, 15000);
        // The width comes from the decoded video, so this shows the picture was read as well as
        // the clock running.
        QCOMPARE(engine.streamInfo().value("width").toInt(), MediaMaker::kSize.width());
    }

    // Three different failures: a path with no file, a file that is not media, and a refused
    // connection. All must arrive through the same error signal.
    void failureReportsError_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("missing file") << QStringLiteral("nothing-here.mp4");
        QTest::newRow("not media") << QStringLiteral("not-media.ts");
        QTest::newRow("nobody listening") << QStringLiteral("http://127.0.0.1:1/live/u/p/1.ts");
    }
    void failureReportsError() {
        QFETCH(QString, address);
        // File names are resolved inside the temporary directory; the URL row stays as it is.
        if (PlaybackEngine::isLocalFile(address))
            address = _dir.filePath(address);
        MpvEngine engine(headless());
        QSignalSpy errors(&engine, &PlaybackEngine::error);
        engine.open(address);
        QTRY_VERIFY_WITH_TIMEOUT(errors.count() > 0, 15000);
        // A failed opening must not keep looking like one still loading.
        QVERIFY(!engine.buffering());
        QCOMPARE(engine.position(), 0ms);
    }

    // A server that takes the request and sends nothing: the engine waits, reporting buffering,
    // and leaves the decision to the caller's watchdog.
    void silentServerKeepsBuffering() {
        // Pending connections are not accepted or read here. The system completes the handshake,
        // so the client connects and then waits for an answer.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        MpvEngine engine(headless());
        QSignalSpy errors(&engine, &PlaybackEngine::error);
        engine.open(QStringLiteral("http://127.0.0.1:%1/live/u/p/2.ts").arg(silent.serverPort()));
        // The pending connection proves that the engine reached the server, so the buffering is
        // not just the moment before connecting.
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections() && engine.buffering(), 15000);
        QCOMPARE(errors.count(), 0);
        engine.dispose(); // must not wait for the stalled read
    }

    void disposeEndsQuietly() {
        MpvEngine engine(headless());
        engine.open(_clips.mp4);
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0ms, 15000);
        // A second owner of the mpv handle, which keeps the player alive past dispose().
        auto keep = engine.handle(); // as the video item will
        engine.dispose();
        // The engine gives up its own share even while another owner remains.
        QVERIFY(!engine.handle());
        QVERIFY(!engine.playing());
        QVERIFY(!engine.buffering());
        // A command after disposal must finish at once with an error, so that a caller waiting on
        // it does not hang.
        auto late = engine.seek(1s);
        QVERIFY(late.isFinished());
        QVERIFY_THROWS_EXCEPTION(EngineError, late.waitForFinished());
        keep.reset(); // the last owner ends mpv
        // Disposing twice must do no harm, even with mpv itself gone.
        engine.dispose();
    }
};

// Runs on a core application without a GUI, which suffices as the video goes to a null output.
QTEST_GUILESS_MAIN(TstMpvEngine)
#include "tst_mpv_engine.moc"
