#pragma once

#include "fakes/transport_stream_loop.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

class QTcpSocket;

// An endless live channel: an HTTP 200 whose body is an MPEG-TS segment looped into one running
// stream and sent at the rate it plays, as a live server sends what its encoder makes. A first
// second goes at once, as real servers fill a player's buffer; then a timer adds what the time
// since then allows. It stops when the client goes away, or, given a `limit`, once that much of
// the channel has gone, as a recorded programme ends.
class LiveStreamBody : public QObject {
    Q_OBJECT
public:
    LiveStreamBody(QTcpSocket* socket, QByteArray segment, std::chrono::milliseconds length,
                   std::chrono::milliseconds tick = std::chrono::milliseconds(100),
                   std::chrono::milliseconds limit = std::chrono::milliseconds(0));

private:
    void _fill();

    QTcpSocket* _socket;
    TransportStreamLoop _loop;
    qint64 _segmentSize;
    double _bytesPerMs;
    qint64 _queued = 0; // body bytes handed to the socket
    qint64 _total = -1; // body bytes in all, -1 for endless
    QElapsedTimer _clock;
    QTimer _timer;
};
