// Time to the first frame of a live MPEG-TS channel served over HTTP on 127.0.0.1, and time to
// the next channel's first frame when zapping, for:
//
//  - cli:    the mpv command-line player, `mpv --vo=null --frames=1 URL`, timed as a whole
//            process (start, open, first frame, quit) — what a script that starts a player pays;
//  - cli-own: the same runs, by mpv's own log line "first video frame after restart shown" (from
//            its start, so without the process start and exit);
//  - cold:   a new MpvEngine created, opened, first frame (what opening the player screen pays);
//  - zap:    one warm MpvEngine already playing a channel, opened on the next channel (what the
//            viewer pays on Up/Down in the player).
//
// Both sides use the null video and audio outputs, so decoding and output cost the same and the
// figures compare the way to the first frame. The first frame is mpv's "playback restart" of the
// new file, seen through a second client on the engine's core, so the engine is measured as it
// is. The channels are the fake server's endless streams at play rate, as a live server sends.
// A plain program printing a table: each case is a few runs whose median and spread are the
// result.
//
// usage: bench_first_frame [runs per case, default 9] [extra mpv option, e.g. cache=no ...]
// Extra options go to both sides (as --name=value to the command line, as options to the
// engine's core) so that a tuning can be compared fairly.

#include "fakes/fake_xtream_server.h"
#include "fakes/media_maker.h"
#include "player/mpv_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <mpv/client.h>

namespace {

struct Figures {
    QList<double> ms;

    double at(double q) const {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.isEmpty() ? 0 : s[std::min<qsizetype>(s.size() - 1, qsizetype(q * s.size()))];
    }
};

void report(const char* name, const Figures& f) {
    std::printf("%-7s runs %2lld   median %7.1f ms   min %7.1f   max %7.1f\n", name,
                qlonglong(f.ms.size()), f.at(0.5), f.at(0.0), f.at(0.999));
    std::fflush(stdout);
}

// Runs the event loop (the fake server lives on it) until the client sees the first frame of a
// newly started file, or gives up after ten seconds (-1).
double untilFirstFrame(mpv_handle* client, const QElapsedTimer& clock) {
    bool started = false;
    while (clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        for (mpv_event* e = mpv_wait_event(client, 0.001); e->event_id != MPV_EVENT_NONE;
             e = mpv_wait_event(client, 0)) {
            if (e->event_id == MPV_EVENT_START_FILE)
                started = true;
            else if (started && e->event_id == MPV_EVENT_PLAYBACK_RESTART)
                return double(clock.nsecsElapsed()) / 1e6;
        }
    }
    return -1;
}

// mpv's own log: the time from its start to the first frame, without starting the process.
double ownFirstFrame(const QString& logPath) {
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    while (!log.atEnd()) {
        const QByteArray line = log.readLine();
        if (line.contains("first video frame after restart shown"))
            return line.mid(1, line.indexOf(']') - 1).trimmed().toDouble() * 1000.0;
    }
    return -1;
}

EngineOptions headless() {
    EngineOptions options;
    options.videoOutput = QStringLiteral("null");
    options.audioOutput = QStringLiteral("null");
    options.hardwareDecoding = false;
    return options;
}

// The tuning under trial, set on the running core (they apply to the next file it opens).
void tune(const MpvEngine& engine, const QStringList& extra) {
    for (const QString& option : extra) {
        const QByteArray name = option.section(u'=', 0, 0).toUtf8();
        const QByteArray value = option.section(u'=', 1).toUtf8();
        if (mpv_set_option_string(engine.handle().get(), name.constData(), value.constData()) < 0)
            std::fprintf(stderr, "mpv refused %s\n", qPrintable(option));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = app.arguments().mid(1);
    const int runs = args.isEmpty() ? 9 : std::max(1, args.first().toInt());
    const QStringList extra = args.mid(1);

    const QString mpvProgram = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    QTemporaryDir dir;
    MediaMaker maker(dir.path(), 4);
    const QString segment = maker.liveSegment();
    if (segment.isEmpty()) {
        std::fprintf(stderr, "no clip: %s\n", qPrintable(maker.error()));
        return 1;
    }
    FakeXtreamServer server;
    server.addAccount(QStringLiteral("u"), QStringLiteral("p"));
    server.setCatalogue(FakeXtreamCatalogue::sample());
    FakeXtreamServer::StreamFiles files;
    files.liveSegment = segment;
    files.liveLength = std::chrono::seconds(MediaMaker::kLiveSeconds);
    server.setStreamFiles(files);
    const QStringList channels = {QStringLiteral("101"), QStringLiteral("102"),
                                  QStringLiteral("103")};
    auto channel = [&](int i) {
        return server.address() + QStringLiteral("/live/u/p/%1.ts").arg(channels[i % 3]);
    };
    std::printf("live TS %dx%d over http://127.0.0.1, %d runs each%s%s\n",
                MediaMaker::kSize.width(), MediaMaker::kSize.height(), runs,
                extra.isEmpty() ? "" : ", options: ", qPrintable(extra.join(' ')));

    if (mpvProgram.isEmpty()) {
        std::printf("cli    (no mpv program on this machine)\n");
    } else {
        Figures cli;
        Figures own;
        for (int i = 0; i < runs; ++i) {
            QStringList mpvArgs = {QStringLiteral("--no-config"),
                                   QStringLiteral("--vo=null"),
                                   QStringLiteral("--ao=null"),
                                   QStringLiteral("--hwdec=no"),
                                   QStringLiteral("--ytdl=no"),
                                   QStringLiteral("--frames=1"),
                                   QStringLiteral("--really-quiet"),
                                   QStringLiteral("--user-agent=Ombrix/1.0"),
                                   QStringLiteral("--log-file=") + dir.filePath("mpv.log")};
            for (const QString& option : extra)
                mpvArgs << QStringLiteral("--") + option;
            mpvArgs << channel(i);
            QProcess mpv;
            QElapsedTimer clock;
            clock.start();
            mpv.start(mpvProgram, mpvArgs);
            // The server answers on this thread: keep its event loop turning.
            while (mpv.state() != QProcess::NotRunning && clock.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1), mpv.waitForFinished(1);
            if (mpv.exitCode() == 0)
                cli.ms << double(clock.nsecsElapsed()) / 1e6;
            if (const double ms = ownFirstFrame(dir.filePath("mpv.log")); ms >= 0)
                own.ms << ms;
        }
        report("cli", cli);
        report("cli-own", own);
    }

    Figures cold;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        MpvEngine engine(headless());
        tune(engine, extra);
        mpv_handle* client = mpv_create_client(engine.handle().get(), "bench");
        engine.open(channel(i));
        if (const double ms = untilFirstFrame(client, clock); ms >= 0)
            cold.ms << ms;
        mpv_destroy(client);
    }
    report("cold", cold);

    Figures zap;
    {
        MpvEngine engine(headless());
        tune(engine, extra);
        mpv_handle* client = mpv_create_client(engine.handle().get(), "bench");
        QElapsedTimer clock;
        clock.start();
        engine.open(channel(0));
        untilFirstFrame(client, clock);
        for (int i = 1; i <= runs; ++i) {
            clock.restart();
            engine.open(channel(i));
            if (const double ms = untilFirstFrame(client, clock); ms >= 0)
                zap.ms << ms;
        }
        mpv_destroy(client);
    }
    report("zap", zap);
    return 0;
}
