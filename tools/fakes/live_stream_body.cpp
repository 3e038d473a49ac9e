/*
 * Paces a looped segment by the clock. The constructor works out bytes per millisecond, writes the
 * HTTP head and calls _fill(), which then runs on each tick and queues what the elapsed time calls
 * for beyond _queued. The socket is the parent, so Qt deletes the body along with it.
 */
#include "fakes/live_stream_body.h"

#include <QTcpSocket>

namespace {

constexpr qint64 kHeadStartMs = 1000;

} // namespace

LiveStreamBody::LiveStreamBody(QTcpSocket* socket, QByteArray segment,
                               std::chrono::milliseconds length, std::chrono::milliseconds tick,
                               std::chrono::milliseconds limit)
    : QObject(socket), _socket(socket),
      _loop(segment, length.count() * TransportStreamLoop::kClockRate / 1000),
      _segmentSize(segment.size()),
      _bytesPerMs(double(segment.size()) / double(std::max<qint64>(1, length.count()))) {
    // Rounded down to whole packets, but at least one.
    if (limit.count() > 0)
        _total = std::max<qint64>(1, qint64(_bytesPerMs * double(limit.count())) /
                                         TransportStreamLoop::kPacket) *
                 TransportStreamLoop::kPacket;
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nConnection: close\r\n\r\n");
    connect(&_timer, &QTimer::timeout, this, &LiveStreamBody::_fill);
    connect(socket, &QTcpSocket::disconnected, &_timer, &QTimer::stop);
    _clock.start();
    _timer.start(tick);
    _fill();
}

void LiveStreamBody::_fill() {
    if (_segmentSize == 0 || _socket->state() != QAbstractSocket::ConnectedState) {
        _timer.stop();
        return;
    }
    // Measured from the start, not per tick, so a late tick is made up by the next. With 400000
    // bytes over 4000 ms, 100000 are due at once and 110000 after 100 ms.
    qint64 due = qint64(_bytesPerMs * double(_clock.elapsed() + kHeadStartMs));
    if (_total >= 0 && due >= _total)
        due = _total;
    // A client that stops reading is not sent more than it could take.
    if (due <= _queued || _socket->bytesToWrite() > _segmentSize)
        return;
    const QByteArray piece = _loop.next(due - _queued);
    _socket->write(piece);
    _queued += piece.size();
    if (_total >= 0 && _queued >= _total) {
        _timer.stop();
        _socket->disconnectFromHost();
    }
}
