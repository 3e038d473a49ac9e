#pragma once

#include "fakes/live_stream_body.h"
#include "fakes/transport_stream_loop.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>

// A local channel server for the recorder: "/live.ts" is the fakes' endless MPEG-TS at the rate
// it plays; "/drop.ts" sends a few packets and hangs up, as a flaky server does; "/list.m3u8" is
// a finished HLS playlist of three segments, "/seg/<n>.ts" pass n of the same loop, and
// "/live.m3u8" a live playlist of three segments that moves on by one at each request. Counts
// the requests by path.
class StreamServer : public QObject {
public:
    static constexpr int kSegments = 3;

    StreamServer(QByteArray segment, std::chrono::milliseconds length)
        : _segment(std::move(segment)), _length(length),
          _loop(_segment, length.count() * TransportStreamLoop::kClockRate / 1000) {
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { _read(socket); });
            }
        });
        _server.listen(QHostAddress::LocalHost);
    }

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
    }
    QByteArray pass(int n) const { return _loop.pass(n); }
    int requests(const QString& path) const { return _requests.value(path); }

private:
    void _read(QTcpSocket* socket) {
        if (socket->property("answered").toBool())
            return;
        const QByteArray head = socket->peek(8192);
        if (!head.contains("\r\n\r\n"))
            return;
        socket->setProperty("answered", true);
        const QString path = QString::fromLatin1(head.split(' ').value(1));
        _requests[path] += 1;
        if (path == "/live.ts") {
            new LiveStreamBody(socket, _segment, _length);
        } else if (path == "/drop.ts") {
            _send(socket, "video/mp2t", _loop.pass(0).left(100 * TransportStreamLoop::kPacket),
                  false);
        } else if (path == "/list.m3u8") {
            QByteArray list = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n"
                              "#EXT-X-MEDIA-SEQUENCE:0\n";
            for (int i = 0; i < kSegments; ++i)
                list += "#EXTINF:4.0,\nseg/" + QByteArray::number(i) + ".ts\n";
            _send(socket, "application/vnd.apple.mpegurl", list + "#EXT-X-ENDLIST\n", true);
        } else if (path == "/live.m3u8") {
            const int first = _requests[path] - 1;
            QByteArray list = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:" +
                              QByteArray::number(first) + "\n";
            for (int i = first; i < first + kSegments; ++i)
                list += "#EXTINF:1.0,\n/seg/" + QByteArray::number(i) + ".ts\n";
            _send(socket, "application/vnd.apple.mpegurl", list, true);
        } else if (path.startsWith("/seg/")) {
            _send(socket, "video/mp2t", _loop.pass(path.mid(5).section('.', 0, 0).toInt()), true);
        } else {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        }
    }
    static void _send(QTcpSocket* socket, const QByteArray& type, const QByteArray& body,
                      bool sized) {
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nConnection: close\r\n";
        if (sized)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        socket->write(head + "\r\n" + body);
        socket->disconnectFromHost();
    }

    QByteArray _segment;
    std::chrono::milliseconds _length;
    TransportStreamLoop _loop;
    QTcpServer _server;
    QHash<QString, int> _requests;
};
