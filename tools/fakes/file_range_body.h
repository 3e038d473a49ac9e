#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>

class QTcpSocket;

// A stored file, or one byte range of it, sent after a given HTTP head a piece at a time as the
// socket drains, so that a player seeking in a movie does not make the server read it all.
class FileRangeBody : public QObject {
    Q_OBJECT
public:
    FileRangeBody(QTcpSocket* socket, const QByteArray& head, const QString& path, qint64 from,
                  qint64 length);

private:
    void _fill();

    QTcpSocket* _socket;
    QFile _file;
    qint64 _left;
};
