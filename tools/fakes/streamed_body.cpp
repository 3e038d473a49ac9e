#include "fakes/streamed_body.h"

#include <QTcpSocket>

namespace {

constexpr qint64 kPiece = 64 * 1024;

} // namespace

StreamedBody::StreamedBody(QTcpSocket* socket, const Shape& shape)
    : QObject(socket), _socket(socket), _shape(shape) {
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    if (shape.announceLength)
        head += "Content-Length: " + QByteArray::number(shape.total) + "\r\n";
    head += "Connection: close\r\n\r\n";
    _head = head.size();
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
        const qint64 fromHead = std::min(written, _head);
        _head -= fromHead;
        _sent += written - fromHead;
        emit progressed(_sent);
        _fill();
    });
    socket->write(head);
    _fill();
}

void StreamedBody::_fill() {
    if (_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Keep only a little waiting in the socket, so that what was written follows what the
    // client took.
    const QByteArray end = "\"}";
    while (_queued < _shape.total && _socket->bytesToWrite() < 2 * kPiece) {
        const qint64 from = _queued;
        QByteArray piece(std::min(kPiece, _shape.total - from), 'x');
        // The prefix at the start, the end of the text and the object at the end.
        for (qint64 i = 0; i < piece.size(); ++i) {
            const qint64 at = from + i;
            if (at < _shape.prefix.size())
                piece[i] = _shape.prefix.at(at);
            else if (at >= _shape.total - end.size())
                piece[i] = end.at(at - (_shape.total - end.size()));
        }
        _queued += piece.size();
        _socket->write(piece);
    }
    if (_queued >= _shape.total && _socket->bytesToWrite() == 0)
        _socket->disconnectFromHost();
}
