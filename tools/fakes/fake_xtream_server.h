#pragma once

#include "fakes/streamed_body.h"
#include "fakes/transport_stream_loop.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;

// What a fake IPTV server offers. Lists are filtered by "category_id" when a request names one.
struct FakeXtreamCatalogue {
    QJsonArray liveCategories;
    QJsonArray vodCategories;
    QJsonArray seriesCategories;
    QJsonArray liveStreams;
    QJsonArray vodStreams;
    QJsonArray series;
    QHash<QString, QJsonObject> seriesInfo; // by series id
    QHash<QString, QJsonObject> vodInfo;    // by movie id
    QHash<QString, QJsonArray> epg;         // "epg_listings" by stream id

    // A small catalogue as messy as real ones: ids as numbers or texts, "rating" "" or "7.5",
    // null icons, episodes keyed by season or as a list of lists, Base64 EPG titles.
    static FakeXtreamCatalogue sample();
    // A subscription to show off: named categories (Arabic and English, one without a name, one
    // empty), movies and series added over the last months with posters under artBase + "/art/"
    // (a few null, one not an image, one missing), channels with logos, details and a guide,
    // every third channel (the first among them) with a three-day archive, and after the
    // `movies` kAdultVodMovies more in the category kAdultVodCategory, adult by its mark only.
    // The same arguments give the same catalogue; `now` (seconds since 1970) anchors the time
    // stamps, 0 meaning the clock.
    static constexpr int kAdultVodCategory = 13;
    static constexpr int kAdultVodMovies = 6;
    static FakeXtreamCatalogue demo(const QString& artBase, int movies = 600, int series = 200,
                                    int channels = 300, qint64 now = 0);
};

// An IPTV server (player_api.php) on 127.0.0.1, reachable on one port per address so that an
// account's main address and backups are separate listeners that can misbehave one by one. It
// checks the account, answers from its catalogue (or a test-given raw reply), and records every
// request. Real servers send the same catalogue from every address, and so does this one.
// It also serves generated pictures without sign-in, as the picture hosts of real servers do:
// "/art/poster/<n>.bmp" (180 x 270), "/art/logo/<n>.bmp" (128 x 128) and
// "/art/poster/broken.bmp", a 200 answer that is not an image; any other "/art/" path is a 404.
// Given stream files, it plays what it lists as real servers do, after checking the account
// (401 for an unknown user or a wrong password, 403 for an account not accepted, 404 for an id
// it does not list): "/live/<user>/<password>/<id>.ts" is an endless MPEG-TS at the rate it
// plays, and "/live/<user>/<password>/<id>.m3u8" the same channel as a live HLS playlist of
// the last three segments; "/movie/<user>/<password>/<id>.<ext>" and "/series/..." send a movie
// file, with byte ranges (206, or 416 for a range outside the file).
// Asked to (setExtras), it also offers what M3U players and catch-up need; see Extras.
class FakeXtreamServer : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Answer,        // answers normally
        Refuse,        // the port is closed: connection refused
        Hang,          // accepts and reads, never answers
        Drop,          // closes the connection without an answer
        Html,          // 200 with a web page
        Unauthorized,  // 401
        Forbidden,     // 403
        ServerError,   // 500
        NotFound,      // 404 with a web page
        TruncatedJson, // 200 with the first half of the JSON answer
    };

    struct Request {
        int address = -1;
        QString path;
        QUrlQuery query;
        QByteArray userAgent;
        QByteArray range;          // the "Range" header
        QByteArray acceptEncoding; // the "Accept-Encoding" header
        QString action() const { return query.queryItemValue(QStringLiteral("action")); }
        QString param(const QString& name) const {
            return query.queryItemValue(name, QUrl::FullyDecoded);
        }
    };

    explicit FakeXtreamServer(int addressCount = 1, QObject* parent = nullptr);
    ~FakeXtreamServer() override;

    // "http://127.0.0.1:<port>" of address i.
    QString address(int i = 0) const;
    QStringList addresses() const;
    // An address where nothing listens.
    static QString refusingAddress();

    void setBehaviour(int address, Behaviour behaviour);
    void setBehaviourAll(Behaviour behaviour);
    // Answers of address i come this many milliseconds late.
    void setDelay(int address, int milliseconds);
    // Answers of address i wait until released, so a test decides when they arrive instead of
    // racing a delay; releasing sends the waiting ones in the order asked.
    void holdAnswers(int address);
    void releaseAnswers(int address);

    // An account the server accepts; `userInfo` overrides fields of the stock "user_info".
    void addAccount(const QString& username, const QString& password,
                    const QJsonObject& userInfo = {});
    // An account the server knows but reports as not accepted ("auth": 0).
    void addRejectedAccount(const QString& username, const QString& password);

    FakeXtreamCatalogue& catalogue() { return _catalogue; }
    void setCatalogue(const FakeXtreamCatalogue& catalogue) { _catalogue = catalogue; }
    // A raw answer for an action ("" for the sign-in request) that replaces the catalogue's.
    void setReply(const QString& action, int status, const QByteArray& body,
                  const QByteArray& contentType = "application/json");
    void clearReplies() { _replies.clear(); }
    // A long 200 answer for an action, written as the client takes it.
    void setStreamedReply(const QString& action, const StreamedBody::Shape& shape);
    // Body bytes of the last streamed answer that left the server.
    qint64 streamedBytes() const { return _streamedBytes; }

    // What the stream addresses play; any file left empty makes its addresses answer 404.
    struct StreamFiles {
        QString liveSegment; // MPEG-TS sent over and over
        std::chrono::milliseconds liveLength{0};
        QString movie; // movies and episodes
        QString movieWithTracks;
        QStringList movieWithTracksIds; // movies that get movieWithTracks
    };
    void setStreamFiles(const StreamFiles& files);

    // What the server offers beyond player_api.php, all off unless asked for.
    struct Extras {
        // "/get.php?username=&password=&type=m3u_plus&output=ts|m3u8": the catalogue as an M3U
        // playlist; "/xmltv.php?username=&password=": its XMLTV guide, gzip-encoded when the
        // client accepts it, a gzip file with "&gzip=1"; and the action get_simple_data_table.
        // A wrong account gets a 401 with an empty body.
        bool playlists = false;
        // "/playlist.m3u" and "/guide.xml.gz" without credentials, as this account.
        QString openUsername;
        // "/timeshift/<user>/<password>/<minutes>/<YYYY-MM-DD:HH-MM>/<id>.ts" and
        // "/streaming/timeshift.php?username=&password=&stream=&start=&duration=": a programme
        // of a channel with "tv_archive" 1, as the live loop cut to its duration; the start is in
        // the server's time zone, as on Xtream servers.
        bool timeshift = false;
        QString timeZone = QStringLiteral("UTC"); // "server_info.timezone", an IANA name
        qint64 guideNow = 0; // the guide's present, seconds since 1970; 0 for the clock
    };
    void setExtras(const Extras& extras) { _extras = extras; }

    struct TimeshiftRequest {
        QString streamId;
        QString start; // as asked, "YYYY-MM-DD:HH-MM"
        int minutes = 0;
    };
    // Well-formed timeshift requests of known accounts, in order, whatever they were answered.
    const QList<TimeshiftRequest>& timeshiftRequests() const { return _timeshifts; }

    const QList<Request>& requests() const { return _requests; }
    QList<Request> requestsTo(int address) const;
    int count(const QString& action) const;
    void clearRequests() { _requests.clear(); }

signals:
    void received(const FakeXtreamServer::Request& request);
    void timeshiftRequested(const FakeXtreamServer::TimeshiftRequest& request);

private:
    struct Listener;
    struct Reply {
        Reply() = default;
        Reply(int status, QByteArray body, QByteArray contentType = "application/json",
              QByteArray headers = {})
            : status(status), body(std::move(body)), contentType(std::move(contentType)),
              headers(std::move(headers)) {}
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QByteArray headers; // more header lines, each ending in CRLF
    };
    struct Known {
        QString password;
        bool accepted = true;
        QJsonObject userInfo;
    };

    void _read(int address, QTcpSocket* socket);
    void _respond(int address, QTcpSocket* socket, const Request& request);
    Reply _answer(int address, const Request& request) const;
    QJsonObject _signIn(int address, const QString& username) const;
    Reply _picture(const QString& path) const;
    // The answer for a playlist or guide address, or nothing when `request` is not one.
    std::optional<Reply> _listing(int address, const Request& request) const;
    QJsonObject _dataTable(const QString& streamId) const;
    // Starts the answer for a timeshift address; false when `request` is not one.
    bool _timeshift(QTcpSocket* socket, const Request& request);
    // The accepted account named, or nothing.
    const Known* _account(const QString& username, const QString& password) const;
    qint64 _guideNow() const;
    // Starts the answer for a stream address; false when `request` is not one.
    bool _stream(QTcpSocket* socket, const Request& request);
    void _sendPlaylist(QTcpSocket* socket, const QString& prefix);
    void _sendFile(QTcpSocket* socket, const Request& request, const QString& path);
    static void _send(QTcpSocket* socket, const Reply& reply);

    std::vector<std::unique_ptr<Listener>> _listeners;
    FakeXtreamCatalogue _catalogue;
    QHash<QString, Known> _accounts;
    // A year ahead of the start, so an account shown as Active is not also shown as expired.
    qint64 _expiry = 0;
    QHash<QString, Reply> _replies;
    QHash<QString, StreamedBody::Shape> _streamed;
    qint64 _streamedBytes = 0;
    QList<Request> _requests;
    StreamFiles _streamFiles;
    Extras _extras;
    QList<TimeshiftRequest> _timeshifts;
    QByteArray _liveSegment;
    TransportStreamLoop _hls{{}, 0};
    QElapsedTimer _liveClock; // how far the live channels have got
    // Generated picture bodies by path: drawing one costs more than sending it.
    mutable QHash<QString, QByteArray> _pictures;
};
