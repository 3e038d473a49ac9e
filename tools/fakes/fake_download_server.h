#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

// A file server on 127.0.0.1 for downloads: GET "/<name>" answers a served file, whole or, for a
// "Range: bytes=a-" or "bytes=a-b" request, the range with 206. It can throttle each connection
// to a byte rate, ignore ranges (200 with the whole body), cut bodies short, and logs every
// request with its range. Names it does not serve answer 404. Files are read a piece at a time
// as the socket drains, so a large file is never held in memory.
class FakeDownloadServer : public QObject {
    Q_OBJECT
public:
    explicit FakeDownloadServer(QObject* parent = nullptr);
    ~FakeDownloadServer() override;

    QString address() const;
    QString urlOf(const QString& name) const { return address() + '/' + name; }

    void serve(const QString& name, const QString& filePath) { _files.insert(name, filePath); }
    // Bytes a second for every connection on its own; 0 for no limit.
    void setRatePerConnection(qint64 bytesPerSecond) { _rate = bytesPerSecond; }
    void setRanges(bool honoured) { _ranges = honoured; }
    // The next `answers` answers end after `bytes` body bytes although more were announced.
    void cutShort(qint64 bytes, int answers) {
        _cutAfter = bytes;
        _cutAnswers = answers;
    }
    // Drops every connection, and each new one as it comes: the server is down.
    void switchOff();

    // "GET /name" followed by " bytes=a-b" when a range was asked for, in the order received.
    QStringList requests() const { return _requests; }
    int openConnections() const { return int(_connections.size()); }
    qint64 bytesSent() const { return _sent; }

private:
    struct Connection;
    void _accept();
    void _read(Connection* c);
    void _answer(Connection* c, const QList<QByteArray>& lines);
    void _fill(Connection* c);
    void _close(Connection* c);
    void _pump();

    QTcpServer* _server;
    quint16 _port = 0;
    QHash<QString, QString> _files;
    qint64 _rate = 0;
    bool _ranges = true;
    bool _off = false; // switched off: connections are dropped as they come
    qint64 _cutAfter = -1;
    int _cutAnswers = 0;
    QList<Connection*> _connections;
    QStringList _requests;
    qint64 _sent = 0;
    QTimer _pumpTimer;
    QElapsedTimer _clock;
    qint64 _lastPump = 0;
};
