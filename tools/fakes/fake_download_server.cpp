/*
 * Serves files over HTTP, one request per connection. _accept wraps each socket in a Connection,
 * _read gathers the request head, _answer picks the status and range and opens the file, and _fill
 * moves body pieces to the socket. _fill is driven by the socket's bytesWritten signal and, when a
 * rate is set, also by the timer through _pump, which hands out allowances. _close is the one
 * place that frees a Connection, and it can run inside a socket call made by the other methods.
 */
#include "fakes/fake_download_server.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

namespace {
// The read size, and also the base of two limits: _fill stops adding at 128 KiB of unsent data,
// and _pump lets an allowance build up to at least this much.
constexpr qint64 kPiece = 64 * 1024;
constexpr int kPumpMs = 5;
} // namespace

// Owned by _connections and freed in _close. file stays null until a 200 or 206 is answered, which
// is how _fill and _pump skip connections that have no body to send.
struct FakeDownloadServer::Connection {
    QTcpSocket* socket = nullptr;
    QByteArray head;
    std::unique_ptr<QFile> file;
    qint64 left = 0;      // body bytes still to send
    qint64 cutAt = -1;    // body bytes after which the connection drops
    qint64 sent = 0;      // body bytes sent
    qint64 allowance = 0; // throttled: bytes it may still send this turn
    bool answered = false;
};

FakeDownloadServer::FakeDownloadServer(QObject* parent)
    : QObject(parent), _server(new QTcpServer(this)) {
    connect(_server, &QTcpServer::newConnection, this, &FakeDownloadServer::_accept);
    _server->listen(QHostAddress::LocalHost);
    _port = _server->serverPort();
    _pumpTimer.setInterval(kPumpMs);
    _pumpTimer.callOnTimeout(this, &FakeDownloadServer::_pump);
    _clock.start();
}

FakeDownloadServer::~FakeDownloadServer() {
    switchOff();
    _server->close();
}

QString FakeDownloadServer::address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_port);
}

// The port stays bound, dropping each connection at once: released, it could be handed to
// another test's server running beside this one, and a "server down" would answer as that one.
void FakeDownloadServer::switchOff() {
    _off = true;
    _pumpTimer.stop();
    while (!_connections.isEmpty())
        _close(_connections.first());
}

void FakeDownloadServer::_accept() {
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        if (_off) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* c = new Connection;
        c->socket = socket;
        _connections << c;
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { _read(c); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, c] { _fill(c); });
        connect(socket, &QTcpSocket::disconnected, this, [this, c] { _close(c); });
        // The request may have arrived before readyRead was connected, so what is already there is
        // read now.
        _read(c);
    }
}

void FakeDownloadServer::_read(Connection* c) {
    if (c->answered)
        return;
    c->head += c->socket->readAll();
    const qsizetype end = c->head.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // Set before answering, so later bytes on this connection are ignored and no second answer
    // starts.
    c->answered = true;
    _answer(c, c->head.left(end).split('\n'));
}

void FakeDownloadServer::_answer(Connection* c, const QList<QByteArray>& lines) {
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QString name = QString::fromLatin1(first.value(1)).mid(1);
    QByteArray rangeHeader;
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith("range:"))
            rangeHeader = line.mid(6).trimmed();
    // Logged before the lookup, so requests that end in 404 or 416 are in the list too.
    _requests << QStringLiteral("GET /") + name +
                     (rangeHeader.isEmpty() ? QString() : ' ' + QString::fromLatin1(rangeHeader));

    const QString path = _files.value(name);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        c->socket->write(
            "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        c->socket->disconnectFromHost();
        return;
    }
    const qint64 size = QFileInfo(path).size();
    qint64 from = 0;
    // Both ends are inclusive. For a 1000-byte file "bytes=100-" gives 100 to 999, 900 bytes, and
    // "bytes=0-4999" is clamped to 0 to 999. An empty file gives to = -1 and so a length of 0.
    qint64 to = size - 1;
    bool partial = false;
    static const QRegularExpression re(QStringLiteral(R"(^bytes=(\d+)-(\d*)$)"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(rangeHeader));
    if (_ranges && m.hasMatch()) {
        from = m.captured(1).toLongLong();
        if (!m.captured(2).isEmpty())
            to = std::min(to, m.captured(2).toLongLong());
        partial = true;
        if (from >= size) {
            c->socket->write("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" +
                             QByteArray::number(size) +
                             "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            c->socket->disconnectFromHost();
            return;
        }
    }
    QByteArray head = partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    head +=
        "Content-Type: video/mp4\r\nContent-Length: " + QByteArray::number(to - from + 1) + "\r\n";
    if (_ranges)
        head += "Accept-Ranges: bytes\r\n";
    if (partial)
        head += "Content-Range: bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) +
                '/' + QByteArray::number(size) + "\r\n";
    head += "Connection: close\r\n\r\n";
    c->file = std::make_unique<QFile>(path);
    c->file->open(QIODevice::ReadOnly);
    c->file->seek(from);
    c->left = to - from + 1;
    // Only answers that carry a file use up a cut; a 404 or 416 has returned before this.
    if (_cutAnswers > 0) {
        --_cutAnswers;
        c->cutAt = _cutAfter;
    }
    c->socket->write(head);
    // _lastPump restarts with the timer, otherwise the time spent idle would count as sending time
    // in the first turn. A new connection has no allowance yet, so its body waits for _pump.
    if (_rate > 0 && !_pumpTimer.isActive()) {
        _lastPump = _clock.nsecsElapsed();
        _pumpTimer.start();
    }
    _fill(c);
}

// Tops up the socket, then ends the connection once the body or the cut point is reached and the
// socket has drained. Both endings can emit disconnected at once and so free c through _close;
// nothing may use c after them, and callers must check that it still exists.
void FakeDownloadServer::_fill(Connection* c) {
    if (!c->file || c->socket->state() != QAbstractSocket::ConnectedState)
        return;
    while (c->left > 0 && c->socket->bytesToWrite() < 2 * kPiece) {
        qint64 n = std::min(kPiece, c->left);
        if (_rate > 0)
            n = std::min(n, c->allowance);
        // With cutAt 100000 the unthrottled pieces are 65536 and 34464 bytes; then n is 0 and the
        // loop ends.
        if (c->cutAt >= 0)
            n = std::min(n, c->cutAt - c->sent);
        if (n <= 0)
            break;
        const QByteArray piece = c->file->read(n);
        if (piece.isEmpty())
            break;
        c->socket->write(piece);
        c->left -= piece.size();
        c->sent += piece.size();
        c->allowance -= piece.size();
        _sent += piece.size();
    }
    const bool cut = c->cutAt >= 0 && c->sent >= c->cutAt && c->left > 0;
    // abort() discards unsent data, so it waits for an empty buffer; the client then gets the
    // bytes up to the cut. A body that ends at or before the cut point has left == 0 and closes
    // normally.
    if (cut && c->socket->bytesToWrite() == 0) {
        c->socket->abort();
        return;
    }
    if (c->left == 0 && c->socket->bytesToWrite() == 0)
        c->socket->disconnectFromHost();
}

void FakeDownloadServer::_close(Connection* c) {
    // A connection no longer in the list has been freed already, so a repeated call must stop
    // before touching c.
    if (!_connections.removeOne(c))
        return;
    // Disconnected first, since abort() emits disconnected and would enter _close again. The
    // socket goes by deleteLater because this may be running inside one of its own signals.
    disconnect(c->socket, nullptr, this, nullptr);
    c->socket->abort();
    c->socket->deleteLater();
    delete c;
}

// Each connection may send what its own rate allows per turn.
void FakeDownloadServer::_pump() {
    const qint64 now = _clock.nsecsElapsed();
    // A late timer does not turn into a burst.
    const qint64 elapsed = std::min<qint64>(now - _lastPump, 50'000'000);
    _lastPump = now;
    // At 1,000,000 bytes a second a 5 ms turn gives 5000 bytes; the 50 ms limit above caps a late
    // one at 50,000.
    const qint64 turn = _rate * elapsed / 1'000'000'000;
    bool pending = false;
    // Iterates over a copy because _fill can remove connections from the list. Membership is
    // checked before c is dereferenced, here and again after _fill.
    const QList<Connection*> all = _connections;
    for (Connection* c : all) {
        if (!_connections.contains(c) || !c->file)
            continue;
        // Unused allowance carries over, but only up to one piece or one turn, whichever is
        // larger, so a stalled client cannot save up a long burst.
        c->allowance = std::min(c->allowance + turn, std::max(turn, kPiece));
        _fill(c);
        pending = pending || (_connections.contains(c) && c->left > 0);
    }
    if (!pending)
        _pumpTimer.stop();
}
