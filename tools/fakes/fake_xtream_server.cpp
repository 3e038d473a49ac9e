/*
 * Runs a set of small HTTP servers on loopback ports that imitate an Xtream provider, and records
 * the requests that reach them. Bytes from a socket gather in _read until the header is complete;
 * the request is then logged, announced and, depending on its listener's behaviour, dropped, held,
 * delayed or passed to _respond. That picks a streamed body, a media stream, a catch-up stream or
 * a built reply. The listeners share accounts, catalogue, canned replies and media files, while
 * behaviour, delay and holding belong to one listener. Live streams need setStreamFiles first,
 * which also starts the clock that numbers HLS segments.
 */
#include "fakes/fake_xtream_server.h"

#include "fakes/art_image.h"
#include "fakes/file_range_body.h"
#include "fakes/gzip_file.h"
#include "fakes/live_stream_body.h"
#include "fakes/m3u_playlist.h"
#include "fakes/programme_guide.h"
#include "fakes/xmltv_guide.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>
#include <utility>

struct FakeXtreamServer::Listener {
    QTcpServer server;
    // Kept apart from the server because a closed server no longer reports its port, and
    // setBehaviour needs the number to listen again at the same address.
    quint16 port = 0;
    Behaviour behaviour = Behaviour::Answer;
    int delay = 0;
    // Takes precedence over delay: a held request goes to waiting, and is answered without the
    // delay once released.
    bool held = false;
    QList<std::pair<QPointer<QTcpSocket>, Request>> waiting; // while held
    // Request bytes received so far for each open connection; an entry is made on connect and
    // removed on disconnect.
    QHash<QTcpSocket*, QByteArray> pending;
};

namespace {

const QByteArray kPage = "<!DOCTYPE html>\n<html><head><title>Welcome</title></head>"
                         "<body><h1>It works</h1></body></html>";

// Only arrays and objects can be written. Any other value goes through toObject(), which yields an
// empty object, so a null or missing entry is sent as "{}".
QByteArray json(const QJsonValue& value) {
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    // Covers a status given to setReply that is not listed above; the text has no effect on the
    // meaning of the number.
    default:
        return "Status";
    }
}

// An empty id means no filter and returns the list untouched, entries that are not objects
// included. With an id, ids are compared as text, so 2 and "2" are the same category, and a
// non-object entry drops out because its category reads as an empty string.
QJsonArray inCategory(const QJsonArray& list, const QString& categoryId) {
    if (categoryId.isEmpty())
        return list;
    QJsonArray found;
    for (const QJsonValue& item : list)
        if (item.toObject().value("category_id").toVariant().toString() == categoryId)
            found.append(item);
    return found;
}

// Compares as text for the same reason as inCategory: stream 101 is stored as a number and 102 as
// a string, and both must be found from a URL.
bool lists(const QJsonArray& list, const QString& id) {
    for (const QJsonValue& item : list)
        if (item.toObject().value("stream_id").toVariant().toString() == id)
            return true;
    return false;
}

// Both ends count, so the length is to - from + 1; the defaults describe an empty range of length
// 0.
struct ByteRange {
    qint64 from = 0;
    qint64 to = -1; // inclusive
};

// The one range of a "bytes=" header over `size` bytes, or nothing when it cannot be met.
std::optional<ByteRange> byteRange(const QByteArray& header, qint64 size) {
    static const QRegularExpression form(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    // The pattern is anchored and has no comma, so a list of ranges does not match here; _sendFile
    // handles those before calling. A bare "bytes=-" matches the pattern but is refused, as
    // neither end is given.
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(header.trimmed()));
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return std::nullopt;
    ByteRange range;
    if (m.captured(1).isEmpty()) {
        // The last n bytes.
        const qint64 last = m.captured(2).toLongLong();
        if (last <= 0)
            return std::nullopt;
        // With size 1000, "bytes=-200" gives 800 to 999. A suffix longer than the file, such as
        // "bytes=-5000", is clamped to start at 0 and covers the whole file.
        range.from = std::max<qint64>(0, size - last);
        range.to = size - 1;
    } else {
        // With size 1000, "bytes=500-" gives 500 to 999, and "bytes=900-2000" is cut to 900 to
        // 999.
        range.from = m.captured(1).toLongLong();
        range.to =
            m.captured(2).isEmpty() ? size - 1 : std::min(size - 1, m.captured(2).toLongLong());
    }
    // Refuses a start at or past the end ("bytes=1000-" for size 1000), a reversed range
    // ("bytes=500-400"), and any range of an empty file, where from is 0 and size is 0.
    if (range.from >= size || range.to < range.from)
        return std::nullopt;
    return range;
}

// A zone Qt does not know (no time zone data) is taken for UTC.
QTimeZone serverZone(const QString& name) {
    const QTimeZone zone(name.toUtf8());
    return zone.isValid() ? zone : QTimeZone::utc();
}

// Guide titles and descriptions travel as Base64 of their UTF-8 bytes, so text outside Latin-1
// survives; the Base64 itself is plain ASCII.
QString b64(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Pictures that never end, served without sign-in like the others: "/art/endless.bmp" (no
// length, sent as fast as it is taken), "/art/huge.bmp" (the same with a Content-Length of a
// petabyte) and "/art/stalled.bmp" (two bytes, then silence on an open connection). The bytes
// sent go to `sent`, as those of a streamed answer do. False when `path` is not one of them.
bool startEndlessPicture(QTcpSocket* socket, const QString& path, QObject* owner, qint64* sent) {
    constexpr qint64 kEndless = qint64(1) << 50;
    if (path == QLatin1String("/art/stalled.bmp")) {
        // The header has no Content-Length and the socket is left open, so a client cannot tell
        // that nothing more will come and has to rely on its own timeout.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/bmp\r\n\r\nBM");
        return true;
    }
    const bool announced = path == QLatin1String("/art/huge.bmp");
    if (!announced && path != QLatin1String("/art/endless.bmp"))
        return false;
    *sent = 0;
    auto* body = new StreamedBody(socket, {"BM", kEndless, announced});
    // The pointer must stay valid as long as owner does, since owner is the context that ends the
    // connection. The caller passes its own member, which meets this.
    QObject::connect(body, &StreamedBody::progressed, owner, [sent](qint64 n) { *sent = n; });
    return true;
}

} // namespace

// Builds a small catalogue whose entries differ in JSON type on purpose of coverage: ids appear as
// numbers and as strings, and optional fields may be null, empty or absent. Keep that mix when
// editing, because a reader that copes only with one form would no longer be exercised.
FakeXtreamCatalogue FakeXtreamCatalogue::sample() {
    FakeXtreamCatalogue c;
    c.liveCategories = {QJsonObject{{"category_id", "1"}, {"category_name", "News"}},
                        QJsonObject{{"category_id", 2}, {"category_name", "Sports"}}};
    c.vodCategories = {QJsonObject{{"category_id", "10"}, {"category_name", "Action"}},
                       QJsonObject{{"category_id", "11"}, {"category_name", QJsonValue()}}};
    c.seriesCategories = {QJsonObject{{"category_id", "20"}, {"category_name", "Drama"}}};
    // Channel 103 and its category use the number 2 while the others use strings, and the last
    // entry is not an object at all, so code walking this list must tolerate both.
    c.liveStreams = {
        QJsonObject{{"num", 1},
                    {"name", "Al Jazeera"},
                    {"stream_id", 101},
                    {"stream_icon", "http://logos.example/aj.png"},
                    {"category_id", "1"}},
        QJsonObject{{"num", "2"},
                    {"name", "BBC News"},
                    {"stream_id", "102"},
                    {"stream_icon", QJsonValue()},
                    {"category_id", "1"}},
        QJsonObject{{"num", 3},
                    {"name", "beIN Sports 1"},
                    {"stream_id", 103},
                    {"stream_icon", ""},
                    {"category_id", 2}},
        "not a channel",
    };
    c.vodStreams = {
        QJsonObject{{"name", "Inception"},
                    {"stream_id", 201},
                    {"stream_icon", "http://i/1.jpg"},
                    {"rating", "8.8"},
                    {"category_id", "10"},
                    {"container_extension", "mkv"},
                    {"added", "1700000000"}},
        QJsonObject{{"name", "Heat"},
                    {"stream_id", "202"},
                    {"stream_icon", QJsonValue()},
                    {"rating", ""},
                    {"category_id", "10"},
                    {"container_extension", ""},
                    {"added", 1600000000}},
        QJsonObject{{"name", "Amélie"}, {"stream_id", 203}, {"rating", 7.5}, {"category_id", "11"}},
    };
    c.series = {
        QJsonObject{{"name", "Dark"},
                    {"series_id", 301},
                    {"cover", "http://i/d.jpg"},
                    {"plot", "Time."},
                    {"rating", "8.7"},
                    {"category_id", "20"},
                    {"last_modified", "1690000000"}},
        QJsonObject{{"name", "Lists"},
                    {"series_id", "302"},
                    {"cover", QJsonValue()},
                    {"rating", ""},
                    {"category_id", 20}},
    };
    // The number is a QJsonValue so that one episode can carry 1 and another "2".
    auto episode = [](const QString& id, QJsonValue num, const QString& title) {
        return QJsonObject{{"id", id},
                           {"episode_num", num},
                           {"title", title},
                           {"container_extension", "mkv"},
                           {"info", QJsonObject{{"duration", "00:45:00"}, {"plot", "…"}}}};
    };
    // Episodes are an object keyed by season, and within season 1 the second episode is listed
    // before the first, so order has to come from episode_num and not from position.
    c.seriesInfo.insert(
        "301",
        QJsonObject{{"info", QJsonObject{{"plot", "Time."},
                                         {"genre", "Drama"},
                                         {"cover", "http://i/d.jpg"},
                                         {"backdrop_path", QJsonArray{"http://i/b.jpg"}}}},
                    {"episodes", QJsonObject{{"2", QJsonArray{episode("3001", 1, "S2E1")}},
                                             {"1", QJsonArray{episode("1002", "2", "S1E2"),
                                                              episode("1001", 1, "S1E1")}}}}});
    // The other shape of the same answer: info is an empty array instead of an object, and
    // episodes is an array of seasons without season keys.
    c.seriesInfo.insert("302",
                        QJsonObject{{"info", QJsonArray{}},
                                    {"episodes", QJsonArray{QJsonArray{episode("4001", 1, "A")},
                                                            QJsonArray{episode("4101", 1, "B")}}}});
    c.vodInfo.insert(
        "201",
        QJsonObject{{"info", QJsonObject{{"description", "Dreams."},
                                         {"genre", "Action"},
                                         {"releasedate", "2010-07-16"},
                                         {"duration", "02:28:00"},
                                         {"actors", "Leonardo DiCaprio"},
                                         {"director", "Christopher Nolan"},
                                         {"cover_big", "http://i/1b.jpg"},
                                         {"rating", "8.8"},
                                         {"video", QJsonObject{{"r_frame_rate", "24000/1001"}}}}},
                    {"movie_data", QJsonObject{{"container_extension", "mkv"}}}});
    // Guide times are relative to the moment sample() runs, so "Now" covers half an hour either
    // side of it. A catalogue kept longer than 30 minutes no longer has that programme on air.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto programme = [](const QString& title, qint64 start, qint64 stop) {
        return QJsonObject{{"title", b64(title)},
                           {"start_timestamp", QString::number(start)},
                           {"stop_timestamp", QString::number(stop)}};
    };
    // Listed out of time order: a reader has to sort by start_timestamp or compare times to find
    // the current programme.
    c.epg.insert("101", QJsonArray{programme("Next", now + 1800, now + 3600),
                                   programme("Earlier", now - 7200, now - 3600),
                                   programme("Now", now - 1800, now + 1800)});
    return c;
}

FakeXtreamServer::FakeXtreamServer(int addressCount, QObject* parent)
    : QObject(parent), _expiry(QDateTime::currentSecsSinceEpoch() + 365 * 24 * 3600) {
    for (int i = 0; i < addressCount; ++i) {
        auto listener = std::make_unique<Listener>();
        // Port 0 lets the system choose a free port, so several servers can run side by side; the
        // number chosen is read back on the next line.
        listener->server.listen(QHostAddress::LocalHost, 0);
        listener->port = listener->server.serverPort();
        // The handlers capture the index and look the listener up when they run. Listeners are
        // only appended, so an index keeps naming the same one.
        connect(&listener->server, &QTcpServer::newConnection, this, [this, i] {
            Listener& l = *_listeners[i];
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* socket = l.server.nextPendingConnection()) {
                // Reparenting takes the socket from the QTcpServer, which would otherwise own it,
                // so its lifetime is tied to this object and to the disconnected handler below.
                socket->setParent(this);
                l.pending.insert(socket, {});
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, i, socket] { _read(i, socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, i, socket] {
                    _listeners[i]->pending.remove(socket);
                    // Deletion is deferred because this runs inside a signal sent by the socket
                    // itself.
                    socket->deleteLater();
                });
            }
        });
        _listeners.push_back(std::move(listener));
    }
}

FakeXtreamServer::~FakeXtreamServer() = default;

QString FakeXtreamServer::address(int i) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_listeners.at(i)->port);
}

QStringList FakeXtreamServer::addresses() const {
    QStringList all;
    for (int i = 0; i < int(_listeners.size()); ++i)
        all << address(i);
    return all;
}

// Lets the system pick a free port, then closes it at once, so a connection to the returned
// address finds nobody listening. Nothing reserves the port afterwards.
QString FakeXtreamServer::refusingAddress() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Refuse stops listening, so new connections fail at the TCP level and do not appear among the
// recorded requests; connections already accepted stay open. Any other behaviour reopens the
// server on its old port if it was closed, which keeps address(i) valid.
void FakeXtreamServer::setBehaviour(int i, Behaviour behaviour) {
    Listener& l = *_listeners.at(i);
    l.behaviour = behaviour;
    if (behaviour == Behaviour::Refuse)
        l.server.close();
    else if (!l.server.isListening())
        l.server.listen(QHostAddress::LocalHost, l.port);
}

void FakeXtreamServer::setBehaviourAll(Behaviour behaviour) {
    for (int i = 0; i < int(_listeners.size()); ++i)
        setBehaviour(i, behaviour);
}

void FakeXtreamServer::setDelay(int i, int milliseconds) {
    _listeners.at(i)->delay = milliseconds;
}

void FakeXtreamServer::holdAnswers(int i) {
    _listeners.at(i)->held = true;
}

// Answers the waiting requests in order of arrival. The behaviour is looked up in _respond, so
// they follow what is set at release, not what was set when they arrived.
void FakeXtreamServer::releaseAnswers(int i) {
    Listener& l = *_listeners.at(i);
    l.held = false;
    // The queue is emptied before the first answer, so the loop runs over its own copy. A client
    // that has gone leaves a null QPointer and is skipped.
    for (const auto& [socket, request] : std::exchange(l.waiting, {}))
        if (socket)
            _respond(i, socket, request);
}

// Adding a username again replaces its password, acceptance and details, including an earlier
// rejected entry.
void FakeXtreamServer::addAccount(const QString& username, const QString& password,
                                  const QJsonObject& userInfo) {
    _accounts.insert(username, {password, true, userInfo});
}

// The password is stored so that the two failures can be told apart: a wrong password gives 401 on
// stream paths, the right one for this account gives 403.
void FakeXtreamServer::addRejectedAccount(const QString& username, const QString& password) {
    _accounts.insert(username, {password, false, {}});
}

// A canned reply is looked up before the account check in _answer, so it is served whatever
// credentials come with the request. It applies to player_api.php only, and an empty action
// replaces the sign-in answer.
void FakeXtreamServer::setReply(const QString& action, int status, const QByteArray& body,
                                const QByteArray& contentType) {
    _replies.insert(action, {status, body, contentType});
}

QList<FakeXtreamServer::Request> FakeXtreamServer::requestsTo(int address) const {
    QList<Request> found;
    for (const Request& r : _requests)
        if (r.address == address)
            found << r;
    return found;
}

// Adds 1 for each match, as the comparison converts to 0 or 1. Requests that were hung, dropped or
// held count too, since they are logged before the behaviour applies.
int FakeXtreamServer::count(const QString& action) const {
    int n = 0;
    for (const Request& r : _requests)
        n += r.action() == action;
    return n;
}

void FakeXtreamServer::_read(int i, QTcpSocket* socket) {
    Listener& l = *_listeners[i];
    // A request may arrive in several pieces, so each call appends to what came before and returns
    // until the blank line ending the header is there.
    QByteArray& buffer = l.pending[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // The lines were copied out first, so clearing is fine here. Whatever followed the header is
    // discarded; request bodies are not read.
    buffer.clear();
    // Splitting on '\n' leaves a '\r' at the end of each line, which trimmed() removes here and
    // below. value() returns an empty item for a malformed line instead of reading out of bounds.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    Request request;
    request.address = i;
    request.path = target.path();
    request.query = QUrlQuery(target);
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        // Header names are case-insensitive, so they are lowered before comparing. A line without
        // a colon, or starting with one, gets an empty name and is ignored.
        const QByteArray name = colon > 0 ? line.left(colon).trimmed().toLower() : QByteArray();
        if (name == "user-agent")
            request.userAgent = line.mid(colon + 1).trimmed();
        else if (name == "range")
            request.range = line.mid(colon + 1).trimmed();
        else if (name == "accept-encoding")
            request.acceptEncoding = line.mid(colon + 1).trimmed();
    }
    // Logged and announced before the behaviour is applied, so a request that gets no answer is
    // still visible to requestsTo and count.
    _requests.append(request);
    emit received(request);

    switch (l.behaviour) {
    case Behaviour::Hang:
        // No answer and no close: the connection stays open until the client gives up.
        return;
    case Behaviour::Drop:
        // Closes at once without sending a byte, so the client sees a lost connection and not an
        // HTTP error.
        socket->abort();
        return;
    default:
        break;
    }
    if (l.held)
        l.waiting.append({socket, request});
    else if (l.delay > 0)
        QTimer::singleShot(l.delay, socket,
                           [this, i, socket, request] { _respond(i, socket, request); });
    else
        _respond(i, socket, request);
}

// The streamed form takes priority over a canned reply for the same action, but only while the
// listener's behaviour is Answer.
void FakeXtreamServer::setStreamedReply(const QString& action, const StreamedBody::Shape& shape) {
    _streamed.insert(action, shape);
}

void FakeXtreamServer::_respond(int i, QTcpSocket* socket, const Request& request) {
    // Comes before the behaviour switch, so these pictures are served even while a listener is set
    // to return errors.
    if (startEndlessPicture(socket, request.path, this, &_streamedBytes))
        return;
    if (const auto it = _streamed.constFind(request.action());
        it != _streamed.constEnd() && _listeners[i]->behaviour == Behaviour::Answer) {
        // One counter is shared by all streamed answers and endless pictures; each new one starts
        // it from zero.
        _streamedBytes = 0;
        auto* body = new StreamedBody(socket, *it);
        connect(body, &StreamedBody::progressed, this,
                [this](qint64 sent) { _streamedBytes = sent; });
        return;
    }
    Reply reply;
    switch (_listeners[i]->behaviour) {
    case Behaviour::Html:
        reply = {200, kPage, "text/html"};
        break;
    case Behaviour::Unauthorized:
        reply = {401, kPage, "text/html"};
        break;
    case Behaviour::Forbidden:
        reply = {403, kPage, "text/html"};
        break;
    case Behaviour::ServerError:
        reply = {500, kPage, "text/html"};
        break;
    case Behaviour::NotFound:
        reply = {404, kPage, "text/html"};
        break;
    case Behaviour::TruncatedJson:
        reply = _answer(i, request);
        // Half of the body is cut before _send computes Content-Length, so the transfer itself is
        // complete and only parsing fails. For example "[]" becomes "[".
        reply.body.truncate(reply.body.size() / 2);
        break;
    default:
        // Both calls return true once they have written something, error pages included, so
        // nothing else may be sent after that. Paths they do not recognise fall through to
        // _answer.
        if (_stream(socket, request) || _timeshift(socket, request))
            return;
        reply = _answer(i, request);
    }
    _send(socket, reply);
}

// Sends a complete reply and ends the connection. The length is taken from the body as given, so
// callers must finish changing it first.
void FakeXtreamServer::_send(QTcpSocket* socket, const Reply& reply) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) +
                      "\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n" +
                      reply.headers +
                      // Pictures never change: clients may keep them, as from a picture host.
                      (reply.contentType.startsWith("image/")
                           ? QByteArray("Cache-Control: public, max-age=31536000\r\n")
                           : QByteArray()) +
                      "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(reply.body);
    // Closes only after the queued bytes have been written, unlike abort(), which would discard
    // them.
    socket->disconnectFromHost();
}

void FakeXtreamServer::setStreamFiles(const StreamFiles& files) {
    _streamFiles = files;
    // Cleared first so that an empty or unreadable path leaves no segment from an earlier call; an
    // empty segment makes live and catch-up addresses answer 404.
    _liveSegment.clear();
    QFile segment(files.liveSegment);
    if (!files.liveSegment.isEmpty() && segment.open(QIODevice::ReadOnly))
        _liveSegment = segment.readAll();
    // The length in milliseconds is converted to ticks of the loop's clock: count times ticks per
    // second, divided by 1000.
    _hls = TransportStreamLoop(_liveSegment,
                               files.liveLength.count() * TransportStreamLoop::kClockRate / 1000);
    // Segment 0 starts here. Calling this again restarts the numbering, so playlists handed out
    // before no longer match.
    _liveClock.start();
}

bool FakeXtreamServer::_stream(QTcpSocket* socket, const Request& request) {
    // "/live/u/p/101.ts" gives live, u, p, 101 and ts. The extension is optional, and the id may
    // not contain a dot, so the two cannot run together.
    static const QRegularExpression form(
        QStringLiteral("^/(live|movie|series)/([^/]+)/([^/]+)/([^/.]+)(?:\\.(\\w*))?$"));
    // A segment of a live HLS playlist: the same groups, the segment's number last.
    static const QRegularExpression segmentForm(
        QStringLiteral("^/(hls)/([^/]+)/([^/]+)/([^/.]+)/(\\d{1,9})\\.ts$"));
    const QRegularExpressionMatch segment = segmentForm.match(request.path);
    const QRegularExpressionMatch m = segment.hasMatch() ? segment : form.match(request.path);
    if (!m.hasMatch())
        return false;
    const QString kind = m.captured(1);
    const QString id = m.captured(4);
    const auto known = _accounts.constFind(m.captured(2));
    // Unknown names and wrong passwords give 401; a known but rejected account gives 403. Both are
    // settled before the id is looked up.
    if (known == _accounts.constEnd() || known->password != m.captured(3)) {
        _send(socket, {401, kPage, "text/html"});
        return true;
    }
    if (!known->accepted) {
        _send(socket, {403, kPage, "text/html"});
        return true;
    }
    const Reply missing{404, kPage, "text/html"};
    if (kind == QLatin1String("live") || segment.hasMatch()) {
        // Real servers take a live address with or without its ".ts".
        const QString ext = m.captured(5);
        if (_liveSegment.isEmpty() || !lists(_catalogue.liveStreams, id)) {
            _send(socket, missing);
        } else if (segment.hasMatch()) {
            // Only segments the channel has already made, and not long gone.
            const qint64 n = ext.toLongLong();
            const qint64 now =
                _liveClock.elapsed() / std::max<qint64>(1, _streamFiles.liveLength.count());
            // With segments of 2000 ms and 21 s elapsed, now is 10, so 5 to 10 are served. The
            // playlist at that moment lists 7 to 9, which leaves a client some time to fetch what
            // it has read about. Segment 0 must pass at the very start, when the playlist already
            // names it.
            if (n > now || n < now - 5)
                _send(socket, missing);
            else
                _send(socket, {200, _hls.pass(n), "video/mp2t"});
        } else if (ext == QLatin1String("m3u8")) {
            // The credentials are repeated in each segment address, because segment requests pass
            // through the same account check as the playlist.
            _sendPlaylist(socket,
                          QStringLiteral("/hls/%1/%2/%3/").arg(m.captured(2), m.captured(3), id));
        } else if (ext.isEmpty() || ext == QLatin1String("ts")) {
            new LiveStreamBody(socket, _liveSegment, _streamFiles.liveLength);
        } else {
            _send(socket, missing);
        }
        return true;
    }
    // Chooses the file with several tracks for the listed movie ids; series episodes use the plain
    // movie file. Only movies are checked against the catalogue, so an episode id is accepted as
    // it is.
    const bool tracks =
        kind == QLatin1String("movie") && _streamFiles.movieWithTracksIds.contains(id);
    const QString file = tracks ? _streamFiles.movieWithTracks : _streamFiles.movie;
    if (file.isEmpty() || (kind == QLatin1String("movie") && !lists(_catalogue.vodStreams, id)))
        _send(socket, missing);
    else
        _sendFile(socket, request, file);
    return true;
}

void FakeXtreamServer::_sendPlaylist(QTcpSocket* socket, const QString& prefix) {
    // At least 1, so that a length that was not set cannot cause a division by zero.
    const qint64 length = std::max<qint64>(1, _streamFiles.liveLength.count());
    // Segments already complete, or the first one while there are none yet.
    const qint64 last = std::max<qint64>(0, _liveClock.elapsed() / length - 1);
    // A sliding window of up to three segments. With 2000 ms segments and 9 s elapsed, last is
    // 9000 / 2000 - 1 = 3 and first is 1; the media sequence then says 1, so a client can line up
    // successive playlists.
    const qint64 first = std::max<qint64>(0, last - 2);
    const QByteArray seconds = QByteArray::number(double(length) / 1000.0, 'f', 3);
    // The target duration is a whole number of seconds and must not be below the segment length,
    // so it is rounded up: 2500 ms gives 3, 2000 ms gives 2.
    QByteArray playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" +
                          QByteArray::number((length + 999) / 1000) +
                          "\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(first) + '\n';
    for (qint64 n = first; n <= last; ++n)
        playlist +=
            "#EXTINF:" + seconds + ",\n" + prefix.toUtf8() + QByteArray::number(n) + ".ts\n";
    _send(socket, {200, playlist, "application/vnd.apple.mpegurl"});
}

void FakeXtreamServer::_sendFile(QTcpSocket* socket, const Request& request, const QString& path) {
    const qint64 size = QFileInfo(path).size();
    const QByteArray total = QByteArray::number(size);
    QByteArray head;
    // Starts as the whole file, and is narrowed only when a single range can be met.
    ByteRange range{0, size - 1};
    // Several ranges at once are rare from players; answering with the whole file is allowed.
    if (request.range.isEmpty() || request.range.contains(',')) {
        head = "HTTP/1.1 200 OK\r\n";
    } else if (const auto asked = byteRange(request.range, size)) {
        range = *asked;
        head = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " +
               QByteArray::number(range.from) + '-' + QByteArray::number(range.to) + '/' + total +
               "\r\n";
    } else {
        socket->write("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + total +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    // Both ends are inclusive: bytes 800 to 999 make 200.
    const qint64 length = range.to - range.from + 1;
    head += "Content-Type: video/mp4\r\nAccept-Ranges: bytes\r\nContent-Length: " +
            QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
    // The header is handed over together with the range instead of being written here, so it must
    // be complete, blank line included.
    new FileRangeBody(socket, head, path, range.from, length);
}

// Expects a username already checked by the caller; for an unknown one it would describe an empty
// account.
QJsonObject FakeXtreamServer::_signIn(int i, const QString& username) const {
    const Known& known = _accounts.value(username);
    QJsonObject info{{"username", username},
                     {"password", known.password},
                     {"message", ""},
                     {"auth", 1},
                     {"status", "Active"},
                     {"exp_date", QString::number(_expiry)},
                     {"is_trial", "0"},
                     {"active_cons", "0"},
                     {"created_at", "1700000000"},
                     {"max_connections", "2"},
                     {"allowed_output_formats", QJsonArray{"m3u8", "ts"}}};
    // Applied last, so details given to addAccount replace the defaults above, for example another
    // status or max_connections.
    for (auto it = known.userInfo.begin(); it != known.userInfo.end(); ++it)
        info.insert(it.key(), it.value());
    return {{"user_info", info},
            {"server_info", QJsonObject{{"url", "127.0.0.1"},
                                        {"port", QString::number(_listeners[i]->port)},
                                        {"server_protocol", "http"},
                                        {"timezone", _extras.timeZone},
                                        {"timestamp_now", QDateTime::currentSecsSinceEpoch()}}}};
}

FakeXtreamServer::Reply FakeXtreamServer::_picture(const QString& path) const {
    // A misconfigured picture host: a web page labelled as an image.
    if (path == QLatin1String("/art/poster/broken.bmp"))
        return {200, kPage, "image/bmp"};
    // At most six digits, so the number fits the 32-bit seed. Other names under /art/ get a 404
    // page.
    static const QRegularExpression known(QStringLiteral("^/art/(poster|logo)/(\\d{1,6})\\.bmp$"));
    const QRegularExpressionMatch match = known.match(path);
    if (!match.hasMatch())
        return {404, kPage, "text/html"};
    // Each picture is generated once and kept under its path; the kind and number in the path
    // decide its contents, so an entry does not go stale.
    auto cached = _pictures.find(path);
    if (cached == _pictures.end()) {
        const bool poster = match.captured(1) == QLatin1String("poster");
        const quint32 n = match.captured(2).toUInt();
        const ArtImage image =
            poster ? ArtImage::generated(ArtImage::kPosterWidth, ArtImage::kPosterHeight, n)
                   : ArtImage::generated(ArtImage::kLogoSize, ArtImage::kLogoSize, n);
        cached = _pictures.insert(path, image.toBmp());
    }
    return {200, *cached, "image/bmp"};
}

// Tries pictures, then playlists and guides, then the API. The order matters: pictures need no
// account, _listing does its own account check, and the canned replies come before the one for the
// API.
FakeXtreamServer::Reply FakeXtreamServer::_answer(int i, const Request& request) const {
    if (request.path.startsWith(QLatin1String("/art/")))
        return _picture(request.path);
    if (const std::optional<Reply> listing = _listing(i, request))
        return *listing;
    if (request.path != QLatin1String("/player_api.php"))
        return {404, kPage, "text/html"};
    const QString action = request.action();
    if (const auto it = _replies.constFind(action); it != _replies.constEnd())
        return *it;
    const QString username = request.param("username");
    const auto known = _accounts.constFind(username);
    const bool matches =
        known != _accounts.constEnd() && known->password == request.param("password");
    if (!matches || !known->accepted) {
        // A failed sign-in is a 200 with auth 0, so a client must read the body to notice it. With
        // an action, the same credentials get a 401 instead.
        if (action.isEmpty())
            return {200, json(QJsonObject{{"user_info", QJsonObject{{"auth", 0}}}})};
        return {401, kPage, "text/html"};
    }
    const QString category = request.param("category_id");
    const FakeXtreamCatalogue& c = _catalogue;
    if (action.isEmpty())
        return {200, json(_signIn(i, username))};
    if (action == "get_live_categories")
        return {200, json(c.liveCategories)};
    if (action == "get_vod_categories")
        return {200, json(c.vodCategories)};
    if (action == "get_series_categories")
        return {200, json(c.seriesCategories)};
    if (action == "get_live_streams")
        return {200, json(inCategory(c.liveStreams, category))};
    if (action == "get_vod_streams")
        return {200, json(inCategory(c.vodStreams, category))};
    if (action == "get_series")
        return {200, json(inCategory(c.series, category))};
    if (action == "get_series_info")
        return {200, json(c.seriesInfo.value(request.param("series_id")))};
    if (action == "get_vod_info")
        return {200, json(c.vodInfo.value(request.param("vod_id")))};
    if (action == "get_short_epg")
        return {200, json(QJsonObject{{"epg_listings", c.epg.value(request.param("stream_id"))}})};
    if (action == "get_simple_data_table" && _extras.playlists)
        return {200, json(_dataTable(request.param("stream_id")))};
    // An unknown action is an empty list and not an error. get_simple_data_table ends here too
    // while playlists are off.
    return {200, "[]"};
}

// Null for an unknown name, a wrong password or a rejected account alike. The result points into
// _accounts, so it must not be kept across a change to the accounts.
const FakeXtreamServer::Known* FakeXtreamServer::_account(const QString& username,
                                                          const QString& password) const {
    const auto known = _accounts.constFind(username);
    if (known == _accounts.constEnd() || known->password != password || !known->accepted)
        return nullptr;
    return &*known;
}

// A positive guideNow fixes the time for the guide, the archive flags and the catch-up limits
// together, so they agree; zero or less means the real clock.
qint64 FakeXtreamServer::_guideNow() const {
    return _extras.guideNow > 0 ? _extras.guideNow : QDateTime::currentSecsSinceEpoch();
}

// Returns nothing when the path is not a playlist or guide, so _answer goes on; a failed account
// check is a reply of its own.
std::optional<FakeXtreamServer::Reply> FakeXtreamServer::_listing(int i,
                                                                  const Request& request) const {
    if (!_extras.playlists)
        return std::nullopt;
    const QString& path = request.path;
    const bool open =
        path == QLatin1String("/playlist.m3u") || path == QLatin1String("/guide.xml.gz");
    const bool playlist =
        path == QLatin1String("/get.php") || path == QLatin1String("/playlist.m3u");
    if (!open && !playlist && path != QLatin1String("/xmltv.php"))
        return std::nullopt;
    // The open addresses carry no credentials, so they use the configured account and its stored
    // password. They still need that account to exist and be accepted, otherwise the answer is
    // 401.
    const QString username = open ? _extras.openUsername : request.param("username");
    const QString password = open ? _accounts.value(username).password : request.param("password");
    if (username.isEmpty() || !_account(username, password))
        return Reply{401, {}, "text/plain"};
    if (playlist) {
        const QString output = request.param("output");
        const bool hls = output == QLatin1String("m3u8") || output == QLatin1String("hls");
        return Reply{200, M3uPlaylist::write(_catalogue, {address(i), username, password, hls}),
                     "audio/x-mpegurl; charset=utf-8",
                     "Content-Disposition: attachment; filename=\"playlist.m3u\"\r\n"};
    }
    const QByteArray guide = XmltvGuide::write(ProgrammeGuide::channels(_catalogue), _guideNow());
    // A guide link ending in ".gz" names a gzip file, whatever the client says it accepts.
    if (path == QLatin1String("/guide.xml.gz") || request.param("gzip") == QLatin1String("1"))
        return Reply{200, gzipCompressed(guide), "application/gzip",
                     "Content-Disposition: attachment; filename=\"guide.xml.gz\"\r\n"};
    // Here gzip is only the transfer encoding and the client gets XML after decoding, whereas the
    // branch above delivers a gzip file that the client has to unpack itself.
    if (request.acceptEncoding.toLower().contains("gzip"))
        return Reply{200, gzipCompressed(guide), "application/xml; charset=utf-8",
                     "Content-Encoding: gzip\r\nVary: Accept-Encoding\r\n"};
    return Reply{200, guide, "application/xml; charset=utf-8"};
}

QJsonObject FakeXtreamServer::_dataTable(const QString& streamId) const {
    using namespace ProgrammeGuide;
    const QTimeZone zone = serverZone(_extras.timeZone);
    // The start and end texts are wall-clock times in the server's zone, while the timestamp
    // fields are seconds since the epoch; at UTC+3 the text reads three hours later than UTC.
    auto local = [&zone](qint64 t) {
        return QDateTime::fromSecsSinceEpoch(t, zone).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    const qint64 now = _guideNow();
    QJsonArray listings;
    for (const FakeGuideChannel& channel : channels(_catalogue)) {
        if (channel.streamId != streamId)
            continue;
        const qint64 archiveFrom = now - channel.archiveDays * kDay;
        for (const FakeGuideProgramme& p :
             programmes(channel, now - kDaysBack * kDay, now + kDaysAhead * kDay)) {
            // A programme is archived when it has ended and its start is still inside the window.
            // One that began before archiveFrom is left out even if it ended after it.
            const bool archived =
                channel.archiveDays > 0 && p.stop <= now && p.start >= archiveFrom;
            listings.append(QJsonObject{{"id", QString::number(p.start)},
                                        {"epg_id", channel.streamId},
                                        {"title", b64(p.title)},
                                        {"lang", channel.arabic ? "ar" : "en"},
                                        {"start", local(p.start)},
                                        {"end", local(p.stop)},
                                        {"description", b64(p.description)},
                                        {"channel_id", channel.guideId},
                                        {"start_timestamp", QString::number(p.start)},
                                        {"stop_timestamp", QString::number(p.stop)},
                                        {"now_playing", p.start <= now && now < p.stop ? 1 : 0},
                                        {"has_archive", archived ? 1 : 0}});
        }
    }
    return {{"epg_listings", listings}};
}

// Accepts both address forms and returns false only when the feature is off or the path is neither
// of them; otherwise it has answered the socket itself.
bool FakeXtreamServer::_timeshift(QTcpSocket* socket, const Request& request) {
    if (!_extras.timeshift)
        return false;
    static const QRegularExpression form(
        QStringLiteral("^/timeshift/([^/]+)/([^/]+)/([^/]+)/([^/]+)/([^/.]+)(?:\\.ts)?$"));
    QString username, password, minutes, start, id;
    if (request.path == QLatin1String("/streaming/timeshift.php")) {
        username = request.param("username");
        password = request.param("password");
        minutes = request.param("duration");
        start = request.param("start");
        id = request.param("stream");
    } else if (const QRegularExpressionMatch m = form.match(request.path); m.hasMatch()) {
        username = m.captured(1);
        password = m.captured(2);
        // In the path the minutes come before the start:
        // "/timeshift/u/p/60/2024-03-05:20-30/101.ts" asks for 60 minutes of stream 101.
        minutes = m.captured(3);
        start = m.captured(4);
        id = m.captured(5);
    } else {
        return false;
    }
    const auto known = _accounts.constFind(username);
    if (known == _accounts.constEnd() || known->password != password) {
        _send(socket, {401, kPage, "text/html"});
        return true;
    }
    if (!known->accepted) {
        _send(socket, {403, kPage, "text/html"});
        return true;
    }
    bool ok = false;
    const int duration = minutes.toInt(&ok);
    const QDateTime parsed = QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd:HH-mm"));
    // Durations from 1 to 1440 minutes pass; "0", "1441" and "abc" give a 400, as does a start in
    // another format.
    if (!ok || duration <= 0 || duration > 24 * 60 || !parsed.isValid() || id.isEmpty()) {
        _send(socket, {400, kPage, "text/html"});
        return true;
    }
    // Recorded once the request is well formed but before the archive is checked, so requests that
    // end in a 404 are listed too.
    _timeshifts.append({id, start, duration});
    emit timeshiftRequested(_timeshifts.constLast());
    const QTimeZone zone = serverZone(_extras.timeZone);
    // The start is wall-clock time in the server's zone, the same one _signIn reports. At UTC+3,
    // 20-30 means 17:30 UTC.
    const qint64 at = QDateTime(parsed.date(), parsed.time(), zone).toSecsSinceEpoch();
    int archiveDays = 0;
    for (const QJsonValue& stream : _catalogue.liveStreams)
        if (stream["stream_id"].toVariant().toString() == id &&
            stream["tv_archive"].toVariant().toInt() == 1)
            archiveDays = std::max(1, stream["tv_archive_duration"].toVariant().toInt());
    const qint64 now = _guideNow();
    // Only what the archive holds: nothing older than its days, nothing not yet begun.
    if (_liveSegment.isEmpty() || archiveDays == 0 || at > now ||
        at < now - archiveDays * ProgrammeGuide::kDay) {
        _send(socket, {404, kPage, "text/html"});
        return true;
    }
    // Plays the same segment as the live stream; the requested start decides only whether the
    // request is accepted, not which bytes are sent.
    new LiveStreamBody(socket, _liveSegment, _streamFiles.liveLength,
                       std::chrono::milliseconds(100), std::chrono::minutes(duration));
    return true;
}
