#pragma once

#include <QByteArray>
#include <QObject>

class QTcpSocket;

// A long answer of a fake server: an HTTP 200 whose body is a JSON object of `total` bytes
// (`prefix`, then filler inside a text value, then its end), written a piece at a time as the
// socket drains, with or without a Content-Length. It stops when the client goes away, so
// `sent` tells how much the client took before it gave up.
class StreamedBody : public QObject {
    Q_OBJECT
public:
    struct Shape {
        QByteArray prefix; // opens the object and a text value, e.g. {"pad":"
        qint64 total = 0;
        bool announceLength = true;
    };

    StreamedBody(QTcpSocket* socket, const Shape& shape);
    qint64 sent() const { return _sent; }

signals:
    void progressed(qint64 sent);

private:
    void _fill();

    QTcpSocket* _socket;
    Shape _shape;
    qint64 _queued = 0; // body bytes handed to the socket
    qint64 _sent = 0;   // body bytes the socket wrote
    qint64 _head = 0;   // header bytes still to be written
};
