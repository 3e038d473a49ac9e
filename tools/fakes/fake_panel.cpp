/*
 * Plays an HTTP panel on several local ports that share one set of replies and one request log.
 * _read buffers a socket's bytes until the head and the announced body are complete, then _respond
 * parses the form fields, records the request and emits received. The base's behaviour then
 * decides between silence, a canned failure, a streamed body and the reply chosen by _answer.
 * Replies are kept per action, so changing one affects all bases, while behaviour is set per base.
 */
#include "fakes/fake_panel.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// One listening address. port is kept apart from the server because serverPort() is 0 once the
// server is closed, and setBehaviour needs the old number to listen there again. pending holds the
// bytes of a request that is still incomplete, per socket.
struct FakePanel::Base {
    QTcpServer server;
    quint16 port = 0;
    Behaviour behaviour = Behaviour::Answer;
    QHash<QTcpSocket*, QByteArray> pending;
};

namespace {

// QJsonDocument holds only an object or an array at its top level, so a scalar takes a detour:
// "abc" becomes ["abc"], and cutting the first and last byte leaves "abc" with its quotes and
// escapes.
QByteArray json(const QJsonValue& value) {
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: wrap, encode, unwrap.
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

// The plus signs must go first: "a+b%2Bc" becomes "a b+c". Decoding the percent signs first would
// turn the encoded plus into a space as well.
QString formDecode(QByteArray part) {
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

// setReply takes any status, so numbers without a text here get a neutral word to keep the status
// line complete.
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

// The first match wins when a name is repeated. A missing field and an empty one both give an
// empty string; names() tells them apart.
QString FakePanel::Request::field(const QString& name) const {
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return {};
}

QStringList FakePanel::Request::names() const {
    QStringList names;
    for (const auto& field : fields)
        names << field.first;
    return names;
}

// Opens the ports and loads a stock reply per action, so a test only sets the ones it cares about.
// An action with neither a stock nor a test-given reply answers 400.
FakePanel::FakePanel(const QString& appKey, int baseCount, QObject* parent)
    : QObject(parent), _appKey(appKey) {
    for (int i = 0; i < baseCount; ++i) {
        auto base = std::make_unique<Base>();
        // Port 0 lets the system pick a free one, so panels running side by side do not collide.
        base->server.listen(QHostAddress::LocalHost, 0);
        base->port = base->server.serverPort();
        connect(&base->server, &QTcpServer::newConnection, this, [this, i] {
            Base& b = *_bases[i];
            while (QTcpSocket* socket = b.server.nextPendingConnection()) {
                // Sockets start as children of the QTcpServer and would be deleted with it; the
                // panel takes them over instead.
                socket->setParent(this);
                b.pending.insert(socket, {});
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, i, socket] { _read(i, socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, i, socket] {
                    _bases[i]->pending.remove(socket);
                    socket->deleteLater();
                });
            }
        });
        _bases.push_back(std::move(base));
    }

    setAnswer("config", QJsonObject{{"manual_host", false}, {"matches", false}, {"pair", false}});
    setAnswer("device", QJsonObject{{"playlists", QJsonArray{}}});
    setAnswer("resellers", QJsonObject{{"resellers", QJsonObject{}}});
    setAnswer("code", QJsonObject{{"error", "code_invalid"}});
    setAnswer("pair_start", QJsonObject{{"code", "482913"},
                                        {"page", "https://panel.example.com/pair"},
                                        {"expires", 600},
                                        {"url", "https://panel.example.com/pair?c=482913"}});
    setAnswer("pair_poll", QJsonObject{{"status", "waiting"}});
    for (const char* action : {"report", "active", "remove", "fault"})
        setAnswer(action, QJsonObject{{"ok", true}});
    setAnswer("matches", QJsonObject{{"on", true}, {"error", false}, {"matches", QJsonArray{}}});
}

// Defined here, where Base is complete: the unique_ptr members cannot delete a type that is only
// declared in the header.
FakePanel::~FakePanel() = default;

QString FakePanel::base(int i) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_bases.at(i)->port);
}

QStringList FakePanel::bases() const {
    QStringList all;
    for (int i = 0; i < int(_bases.size()); ++i)
        all << base(i);
    return all;
}

// Closing the server only stops new connections; those already open remain, and _respond leaves
// them without an answer. Leaving Refuse listens on the same port again, so addresses handed out
// by base() stay valid.
void FakePanel::setBehaviour(int i, Behaviour behaviour) {
    Base& b = *_bases.at(i);
    b.behaviour = behaviour;
    if (behaviour == Behaviour::Refuse)
        b.server.close();
    else if (!b.server.isListening())
        b.server.listen(QHostAddress::LocalHost, b.port);
}

void FakePanel::setAnswer(const QString& action, const QJsonValue& answer) {
    _replies.insert(action, {200, json(answer)});
}

void FakePanel::setReply(const QString& action, int status, const QByteArray& body) {
    _replies.insert(action, {status, body});
}

void FakePanel::setStreamedReply(const QString& action, const StreamedBody::Shape& shape) {
    _streamed.insert(action, shape);
}

QList<FakePanel::Request> FakePanel::requestsTo(int base) const {
    QList<Request> found;
    for (const Request& r : _requests)
        if (r.base == base)
            found << r;
    return found;
}

// Runs for each arrival and returns until the request is whole. With the head ending at 120 and a
// Content-Length of 40 it waits for 164 bytes, the 4 being the blank line. Without that header the
// length is 0 and the request ends with its head.
void FakePanel::_read(int i, QTcpSocket* socket) {
    Base& b = *_bases[i];
    QByteArray& buffer = b.pending[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    qsizetype length = 0;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    if (buffer.size() < headerEnd + 4 + length)
        return;
    const QByteArray body = buffer.mid(headerEnd + 4, length);
    // buffer refers into pending, and answering can disconnect the socket, which removes that
    // entry. So the body is copied out and the buffer emptied before _respond, and buffer must not
    // be used after it.
    buffer.clear();
    _respond(i, socket, requestLine.value(0), requestLine.value(1), body);
}

void FakePanel::_respond(int i, QTcpSocket* socket, const QByteArray& method,
                         const QByteArray& path, const QByteArray& body) {
    Request request;
    request.base = i;
    request.method = QString::fromLatin1(method);
    request.path = QString::fromLatin1(path);
    // Splits at the first '=' only and skips empty parts: "action=code&&k=a=b" gives action "code"
    // and k "a=b".
    for (const QByteArray& part : body.split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        request.fields.append(
            {formDecode(part.left(eq)), eq < 0 ? QString() : formDecode(part.mid(eq + 1))});
    }
    // Recorded and announced before the behaviour is looked at, so unanswered requests are logged
    // too, and a directly connected slot can still change the behaviour or reply for this very
    // request.
    _requests << request;
    emit received(request);

    Reply reply;
    switch (_bases[i]->behaviour) {
    case Behaviour::Hang:
    case Behaviour::Refuse: // a connection that raced the close
        return;
    case Behaviour::ServerError:
        reply = {500, R"({"error":"internal"})"};
        break;
    case Behaviour::NotFoundEmpty:
        reply = {404, "{}"};
        break;
    case Behaviour::NotJson:
        reply = {200, "<html><body>Bad gateway</body></html>"};
        break;
    case Behaviour::Answer:
        // Looked up before _answer, so a streamed shape wins over a plain reply for the same
        // action. The count restarts at 0 and then follows what the StreamedBody reports; nothing
        // else is written here.
        if (const auto it = _streamed.constFind(request.field("action"));
            it != _streamed.constEnd()) {
            _streamedBytes = 0;
            auto* streamed = new StreamedBody(socket, *it);
            connect(streamed, &StreamedBody::progressed, this,
                    [this](qint64 sent) { _streamedBytes = sent; });
            return;
        }
        reply = _answer(request);
        break;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) +
                     "\r\nContent-Type: application/json\r\nContent-Length: " +
                     QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                     reply.body;
    socket->write(out);
    // disconnectFromHost() lets the data already written go out before it closes; abort() would
    // lose it.
    socket->disconnectFromHost();
}

// The order of the checks decides which error shows: the connectivity path needs no key, a wrong
// method or path gives 404, then a wrong "k" gives 403 even if the action is unknown too, and only
// a request with the right key can get 400.
FakePanel::Reply FakePanel::_answer(const Request& request) const {
    if (request.method == "GET" && request.path == "/generate_204")
        return {204, {}};
    if (request.method != "POST" || request.path != "/api.php")
        return {404, R"({"error":"not_found"})"};
    if (request.field("k") != _appKey)
        return {403, R"({"error":"invalid_key"})"};
    const auto found = _replies.constFind(request.field("action"));
    if (found == _replies.constEnd())
        return {400, R"({"error":"unknown_action"})"};
    return *found;
}
