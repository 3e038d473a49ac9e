/*
 * Each drain of the socket calls _fill again, which keeps the transfer going and closes the
 * connection once the last byte has left.
 */
#include "fakes/file_range_body.h"

#include <QTcpSocket>

namespace {

constexpr qint64 kPiece = 64 * 1024;

} // namespace

FileRangeBody::FileRangeBody(QTcpSocket* socket, const QByteArray& head, const QString& path,
                             qint64 from, qint64 length)
    : QObject(socket), _socket(socket), _file(path), _left(length) {
    if (!_file.open(QIODevice::ReadOnly) || !_file.seek(from))
        _left = 0;
    connect(socket, &QTcpSocket::bytesWritten, this, &FileRangeBody::_fill);
    socket->write(head);
    _fill();
}

void FileRangeBody::_fill() {
    if (_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Reading stops at 128 KiB waiting, so with one more 64 KiB piece the backlog stays under 192
    // KiB, whatever the length of the range.
    while (_left > 0 && _socket->bytesToWrite() < 2 * kPiece) {
        const QByteArray piece = _file.read(std::min(kPiece, _left));
        if (piece.isEmpty()) {
            // The file shrank under us: the client sees a short body and can tell.
            _left = 0;
            break;
        }
        _left -= piece.size();
        _socket->write(piece);
    }
    if (_left == 0 && _socket->bytesToWrite() == 0)
        _socket->disconnectFromHost();
}
