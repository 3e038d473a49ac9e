#include "fakes/live_stream_body.h"

#include <QTcpSocket>

namespace {

constexpr qint64 kPacket = 188;
constexpr qint64 kHeadStartMs = 1000;

} // namespace

LiveStreamBody::LiveStreamBody(QTcpSocket* socket, QByteArray segment,
                               std::chrono::milliseconds length, std::chrono::milliseconds tick)
    : QObject(socket), _socket(socket), _segment(std::move(segment)),
      _bytesPerMs(double(_segment.size()) / double(std::max<qint64>(1, length.count()))) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nConnection: close\r\n\r\n");
    connect(&_timer, &QTimer::timeout, this, &LiveStreamBody::_fill);
    connect(socket, &QTcpSocket::disconnected, &_timer, &QTimer::stop);
    _clock.start();
    _timer.start(tick);
    _fill();
}

void LiveStreamBody::_fill() {
    if (_segment.isEmpty() || _socket->state() != QAbstractSocket::ConnectedState) {
        _timer.stop();
        return;
    }
    // Whole packets only, so a client joining the byte count mid-way still sees packet starts.
    const qint64 due = qint64(_bytesPerMs * double(_clock.elapsed() + kHeadStartMs));
    qint64 wanted = (due - _queued) / kPacket * kPacket;
    // A client that stops reading is not sent more than it could take.
    if (_socket->bytesToWrite() > _segment.size())
        return;
    while (wanted > 0) {
        const qint64 at = _queued % _segment.size();
        const qint64 piece = std::min(wanted, _segment.size() - at);
        _socket->write(_segment.constData() + at, piece);
        _queued += piece;
        wanted -= piece;
    }
}
