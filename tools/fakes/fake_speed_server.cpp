/*
 * Moves test bodies to and from HTTP clients at a limited total rate. _read parses a request head
 * and either answers at once or leaves a byte count in the connection: toSend for downloads,
 * bodyLeft for uploads. _pump, on a short timer, works these counts down from one budget that all
 * connections share; an upload without a rate limit is read in _read instead. _wake must follow
 * whenever work is left for the pump, as the timer stops when nothing is pending.
 */
#include "fakes/fake_speed_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <algorithm>

namespace {
constexpr qint64 kChunk = 64 * 1024;
constexpr int kPumpMs = 5;
} // namespace

struct FakeSpeedServer::Connection {
    QTcpSocket* socket = nullptr;
    QByteArray head;     // the request's header lines while they arrive
    bool inBody = false; // reading an upload's body
    qint64 bodyLeft = 0; // upload bytes still to read
    qint64 toSend = 0;   // download bytes still to write
};

FakeSpeedServer::FakeSpeedServer(QObject* parent) : QObject(parent), _server(new QTcpServer(this)) {
    connect(_server, &QTcpServer::newConnection, this, &FakeSpeedServer::_accept);
    _server->listen(QHostAddress::LocalHost);
    _port = _server->serverPort();
    _pumpTimer.setInterval(kPumpMs);
    _pumpTimer.callOnTimeout(this, &FakeSpeedServer::_pump);
    _clock.start();
}

FakeSpeedServer::~FakeSpeedServer() {
    switchOff();
}

QString FakeSpeedServer::address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_port);
}

int FakeSpeedServer::requestsTo(const QString& path) const {
    // For GET /__down?bytes=0 the section after the first space is /__down?bytes=0, so the path
    // /__down counts requests of every size.
    return int(std::count_if(_requests.begin(), _requests.end(),
                             [&](const QString& r) { return r.section(' ', 1).startsWith(path); }));
}

void FakeSpeedServer::switchOff() {
    _server->close();
    _pumpTimer.stop();
    while (!_connections.isEmpty())
        _close(_connections.first());
}

void FakeSpeedServer::_accept() {
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        auto* c = new Connection;
        c->socket = socket;
        // A small buffer lets a throttled read hold the client back.
        socket->setReadBufferSize(kChunk);
        _connections << c;
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { _read(c); });
        connect(socket, &QTcpSocket::disconnected, this, [this, c] { _close(c); });
        _read(c);
    }
}

void FakeSpeedServer::_read(Connection* c) {
    if (c->inBody) {
        if (_rate <= 0) {
            const qint64 n = c->socket->skip(std::min(c->bodyLeft, c->socket->bytesAvailable()));
            c->bodyLeft -= n;
            _received += n;
            if (c->bodyLeft == 0)
                _answer(c);
        }
        return; // the pump reads it at the allowed rate
    }
    c->head += c->socket->read(8 * 1024);
    const qsizetype end = c->head.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray rest = c->head.mid(end + 4);
    const QList<QByteArray> lines = c->head.left(end).split('\n');
    c->head.clear();
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QString method = QString::fromLatin1(first.value(0));
    const QString target = QString::fromLatin1(first.value(1));
    _requests << method + ' ' + target;
    qint64 length = 0;
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    if (_behaviour == Behaviour::Hang)
        return;
    if (_behaviour == Behaviour::Html) {
        const QByteArray page = "<html><body>Sign in to the network</body></html>";
        c->socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                         QByteArray::number(page.size()) + "\r\n\r\n" + page);
        return;
    }
    if (method == "POST") {
        c->inBody = true;
        // The read of the head may have caught the start of the body: with a Content-Length of
        // 10000 and 7992 bytes in rest, 2008 are left. A count of zero or less means the body is
        // complete.
        c->bodyLeft = length - rest.size();
        _received += rest.size();
        // Without a limit the rest is read at once, since bytes already waiting in the socket may
        // not raise readyRead again.
        if (c->bodyLeft <= 0)
            _answer(c);
        else if (_rate > 0)
            _wake();
        else
            _read(c);
        return;
    }
    if (_behaviour == Behaviour::Endless) {
        // About a petabyte, and no length is announced, so the client sees a body without an end.
        c->toSend = qint64(1) << 50;
        c->socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                         "Connection: close\r\n\r\n");
        _wake();
        return;
    }
    const QUrlQuery query(QUrl(target).query());
    // A missing or unreadable count parses as 0 and a negative one is raised to 0; the answer is
    // then complete with its headers and the pump is not needed.
    c->toSend = std::max<qint64>(0, query.queryItemValue("bytes").toLongLong());
    c->socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                     "Content-Length: " +
                     QByteArray::number(c->toSend) + "\r\n\r\n");
    if (c->toSend > 0)
        _wake();
}

void FakeSpeedServer::_wake() {
    if (_pumpTimer.isActive())
        return;
    // Starting from the present moment keeps idle time out of the budget. A running timer is left
    // alone, or the time since its last turn would be lost.
    _lastPump = _clock.nsecsElapsed();
    _pumpTimer.start();
}

void FakeSpeedServer::_answer(Connection* c) {
    c->inBody = false;
    c->bodyLeft = 0;
    c->socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok");
    // The client may have sent its next request already, and the readyRead for it may have passed.
    if (c->socket->bytesAvailable() > 0)
        _read(c); // the next request on this connection
}

void FakeSpeedServer::_close(Connection* c) {
    if (!_connections.removeOne(c))
        return;
    // Must come before abort, whose disconnected signal would call this method again.
    disconnect(c->socket, nullptr, this, nullptr);
    c->socket->abort();
    c->socket->deleteLater();
    delete c;
}

// Hands out the bytes the rate allows since the last turn, connection by connection, starting
// with a different one each turn so that parallel transfers share it fairly.
void FakeSpeedServer::_pump() {
    const qint64 now = _clock.nsecsElapsed();
    // A late timer does not turn into a burst.
    const qint64 elapsed = std::min<qint64>(now - _lastPump, 50'000'000);
    _lastPump = now;
    // At 1,000,000 bytes a second a turn after 5 ms has 5,000 bytes to give, and the 50 ms cap
    // makes 50,000 the most. Without a limit it is 1 MiB a turn.
    qint64 budget = _rate > 0 ? _rate * elapsed / 1'000'000'000 : kChunk * 16;
    bool pending = false;
    const QList<Connection*> all = _connections;
    const int n = int(all.size());
    for (int k = 0; k < n; ++k) {
        Connection* c = all[(k + _nextTurn) % n];
        // A connection closed during this turn is deleted but still in the copy, so membership is
        // tested before c is used.
        if (!_connections.contains(c))
            continue;
        if (c->toSend > 0) {
            // Nothing piles up in the socket: what is written is what the client may take.
            const qint64 room = kChunk - c->socket->bytesToWrite();
            const qint64 n2 = std::min({budget, c->toSend, std::max<qint64>(0, room)});
            if (n2 > 0) {
                c->socket->write(QByteArray(n2, '\0'));
                c->toSend -= n2;
                budget -= n2;
                _sent += n2;
            }
            pending = pending || c->toSend > 0;
        } else if (c->inBody) {
            // Skipping frees room in the small read buffer, which is what lets the client send
            // more.
            const qint64 n2 = c->socket->skip(std::min({budget, c->bodyLeft, kChunk}));
            if (n2 > 0) {
                c->bodyLeft -= n2;
                budget -= n2;
                _received += n2;
            }
            if (c->bodyLeft == 0)
                _answer(c);
            else
                pending = true;
        }
    }
    _nextTurn = n > 0 ? (_nextTurn + 1) % n : 0;
    if (!pending)
        _pumpTimer.stop();
}
