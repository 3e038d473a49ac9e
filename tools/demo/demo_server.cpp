// The demo server: an IPTV server and a provider panel on 127.0.0.1 for trying Ombrix without a
// subscription. The panel assigns the demo playlist to every device, so the program signs in by
// itself; the deployment file it writes points the program at this panel. The server's catalogue
// is a few hundred movies, series and channels with pictures drawn by the server itself, and
// they play: real video made by ffmpeg on first use and kept in the user's cache folder. The
// panel also takes the action "demo", by which a test moves the playlist or slows the server.
// The server also sends its catalogue as an M3U playlist with an XMLTV guide, and plays past
// programmes of the channels with an archive; each such request is told on the output.
#include "fakes/fake_panel.h"
#include "fakes/fake_xtream_server.h"
#include "fakes/media_maker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimeZone>

#include <csignal>

int main(int argc, char* argv[]) {
    // Whoever started the demo may stop reading its output once it is up; a line told later
    // (a timeshift request) must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Ombrix demo IPTV server and provider panel");
    parser.addHelpOption();
    const QCommandLineOption deployment("write-deployment",
                                        "Write the deployment settings for Ombrix here.", "file");
    const QCommandLineOption user("user", "Demo user name.", "name", "demo");
    const QCommandLineOption password("password", "Demo password.", "password", "demo");
    const QCommandLineOption requestLog(
        "request-log", "Append each stream request (path and User-Agent) to this file.", "file");
    const QCommandLineOption panelLog(
        "panel-log", "Append each panel request (its action and form fields) to this file.",
        "file");
    parser.addOptions({deployment, user, password, requestLog, panelLog});
    parser.process(app);
    QCoreApplication::setApplicationName(QStringLiteral("ombrix-demo"));

    // Not a secret: it only identifies the app to this local demo panel.
    const QString appKey = QStringLiteral("ombrix-demo");
    FakeXtreamServer server(2);
    // Picture addresses name the server, so the catalogue is made once it listens.
    server.setCatalogue(FakeXtreamCatalogue::demo(server.address(0)));
    server.addAccount(parser.value(user), parser.value(password),
                      QJsonObject{{"status", "Active"}, {"max_connections", "2"}});
    FakeXtreamServer::Extras extras;
    extras.playlists = true;
    extras.timeshift = true;
    extras.openUsername = parser.value(user);
    extras.timeZone = QStringLiteral("Asia/Riyadh");
    server.setExtras(extras);

    QTextStream out(stdout);
    const QString mediaFolder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/demo-media";
    out << "media: " << mediaFolder << " (made on the first run, a few seconds)" << Qt::endl;
    MediaMaker maker(mediaFolder);
    // The first movie of the catalogue is the one with a choice of audio and subtitles.
    const QString tracksMovie = QStringLiteral("20001");
    const FakeXtreamServer::StreamFiles files{
        maker.liveSegment(), std::chrono::seconds(MediaMaker::kLiveSeconds), maker.plainMovie(),
        maker.movieWithTracks(), QStringList{tracksMovie}};
    if (!maker.error().isEmpty())
        out << "some media could not be made, their streams answer 404: " << maker.error()
            << Qt::endl;
    server.setStreamFiles(files);
    for (const QJsonValue& movie : server.catalogue().vodStreams)
        if (movie["stream_id"].toVariant().toString() == tracksMovie)
            out << "two audio tracks and subtitles: " << movie["name"].toString() << Qt::endl;
    // Checked by the end-to-end tests: which streams were asked for, and by whom.
    QFile log(parser.value(requestLog));
    if (parser.isSet(requestLog) && log.open(QIODevice::Append | QIODevice::Text)) {
        QObject::connect(&server, &FakeXtreamServer::received, &app,
                         [&log](const FakeXtreamServer::Request& request) {
                             if (request.path.endsWith(QLatin1String("player_api.php")))
                                 return;
                             log.write(request.path.toUtf8() + " " + request.userAgent + "\n");
                             log.flush();
                         });
    }
    // Checked by the end-to-end tests: which programme of which channel was asked to be played
    // again. Start as asked, in the server's time zone.
    QObject::connect(&server, &FakeXtreamServer::timeshiftRequested, &app,
                     [&out](const FakeXtreamServer::TimeshiftRequest& request) {
                         out << "timeshift: stream=" << request.streamId
                             << " start=" << request.start << " duration=" << request.minutes
                             << Qt::endl;
                     });
    FakePanel panel(appKey);
    // Checked by the end-to-end tests: what the program told the panel (fault reports above
    // all). A simulator's log keeps no secret: password fields are masked.
    QFile panelRecord(parser.value(panelLog));
    if (parser.isSet(panelLog) && panelRecord.open(QIODevice::Append | QIODevice::Text)) {
        QObject::connect(
            &panel, &FakePanel::received, &app, [&panelRecord](const FakePanel::Request& request) {
                QStringList fields;
                for (const auto& [name, value] : request.fields)
                    fields << name + "=" +
                                  (name.contains(QLatin1String("password")) ? QStringLiteral("***")
                                                                            : value);
                panelRecord.write(fields.join('\t').toUtf8() + "\n");
                panelRecord.flush();
            });
    }
    const QJsonObject playlist{{"id", "demo"},
                               {"title", "Ombrix Demo"},
                               {"server", server.address(0)},
                               {"username", parser.value(user)},
                               {"password", parser.value(password)},
                               {"backups", QJsonArray{server.address(1)}}};
    panel.setAnswer("device", QJsonObject{{"playlists", QJsonArray{playlist}}});
    // Told through the panel itself (action "demo"), as a provider would act on its panel:
    // "move" assigns the playlist on the second address alone, as a renewal on another server
    // does; "slow" makes the IPTV server answer that many milliseconds late.
    panel.setAnswer("demo", QJsonObject{{"ok", true}});
    QObject::connect(
        &panel, &FakePanel::received, &app,
        [&panel, &server, playlist](const FakePanel::Request& request) {
            if (request.field("action") != QLatin1String("demo"))
                return;
            if (request.field("move") == QLatin1String("1")) {
                QJsonObject moved = playlist;
                moved["server"] = server.address(1);
                moved["backups"] = QJsonArray{};
                panel.setAnswer("device", QJsonObject{{"playlists", QJsonArray{moved}}});
            }
            bool ok = false;
            const int slow = request.field("slow").toInt(&ok);
            if (ok)
                for (int i = 0; i < 2; ++i)
                    server.setDelay(i, slow);
        });
    panel.setAnswer(
        "code",
        QJsonObject{{"hosts", QJsonArray{QJsonObject{{"id", 1}, {"url", server.address(0)}}}},
                    {"rid", 0},
                    {"support", "+000000000"}});
    panel.setAnswer(
        "config",
        QJsonObject{{"login_message", QJsonObject{{"title", "Ombrix demo"},
                                                  {"text", "Host code: any; user "
                                                           "and password: " +
                                                               parser.value(user)}}},
                    {"notice", QJsonObject{{"title", "Welcome to the Ombrix demo"},
                                           {"text", "Everything here is served by your own "
                                                    "computer."}}},
                    {"manual_host", true},
                    {"play_errors", QJsonObject{{"on", true}}},
                    {"pair", false},
                    {"matches", true}});
    // Today's matches around the time the demo starts: one live, one to come, one ended.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto demoMatch = [](const QString& league, const QString& leagueEn, const QString& home,
                        const QString& homeEn, const QString& away, const QString& awayEn) {
        return QJsonObject{{"league", league},  {"league_en", leagueEn}, {"home", home},
                           {"home_en", homeEn}, {"away", away},          {"away_en", awayEn}};
    };
    QJsonObject live =
        demoMatch("دوري النجوم", "Star League", "الصقور", "Falcons", "النسور", "Eagles");
    live.insert("live", true);
    live.insert("min", 67);
    live.insert("hg", 2);
    live.insert("ag", 1);
    live.insert("note", "Demo Sports 1");
    QJsonObject later = demoMatch("كأس الواحة", "Oasis Cup", "الأرز", "Cedars", "الأطلس", "Atlas");
    later.insert("st", "NS");
    later.insert("status", "لم تبدأ");
    later.insert("status_en", "Not started");
    later.insert("ts", now + 2 * 3600);
    QJsonObject ended =
        demoMatch("دوري النجوم", "Star League", "المدار", "Orbit", "الواحة", "Oasis");
    ended.insert("st", "FT");
    ended.insert("status", "انتهت");
    ended.insert("status_en", "Full time");
    ended.insert("hg", 0);
    ended.insert("ag", 0);
    panel.setAnswer(
        "matches",
        QJsonObject{{"on", true}, {"updated", now}, {"matches", QJsonArray{live, later, ended}}});

    out << "IPTV server: " << server.address(0) << " (backup " << server.address(1) << ")\n"
        << "user: " << parser.value(user) << "  password: " << parser.value(password) << "\n"
        << "panel: " << panel.base(0) << "\n"
        << "a live channel: " << server.address(0) << "/live/" << parser.value(user) << "/"
        << parser.value(password) << "/"
        << server.catalogue().liveStreams.first()["stream_id"].toVariant().toString() << ".ts\n"
        << "an M3U playlist: " << server.address(0) << "/get.php?username=" << parser.value(user)
        << "&password=" << parser.value(password) << "&type=m3u_plus&output=ts\n"
        << "an XMLTV guide: " << server.address(0) << "/xmltv.php?username=" << parser.value(user)
        << "&password=" << parser.value(password) << "\n"
        << "a channel to watch again: " << server.address(0) << "/timeshift/" << parser.value(user)
        << "/" << parser.value(password) << "/60/"
        << QDateTime::currentDateTime()
               .toTimeZone(QTimeZone(extras.timeZone.toUtf8()))
               .addSecs(-3 * 3600)
               .toString(QStringLiteral("yyyy-MM-dd:HH-00"))
        << "/" << server.catalogue().liveStreams.first()["stream_id"].toVariant().toString()
        << ".ts\n"
        // Not in the catalogue: answers 404, as a channel dead at its source does.
        << "a dead channel: " << server.address(0) << "/live/" << parser.value(user) << "/"
        << parser.value(password) << "/990000.ts" << Qt::endl;

    if (parser.isSet(deployment)) {
        const QJsonObject settings{{"panelUrls", QJsonArray{panel.base(0)}},
                                   {"panelAppKey", appKey},
                                   {"connectivityCheckUrl", panel.connectivityUrl(0)}};
        const QString path = parser.value(deployment);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            out << "cannot write " << path << Qt::endl;
            return 1;
        }
        file.write(QJsonDocument(settings).toJson());
        if (!file.commit())
            return 1;
        out << "deployment settings: " << path << Qt::endl;
    }
    return app.exec();
}
