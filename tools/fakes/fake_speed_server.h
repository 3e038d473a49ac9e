#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

// A speed-test service on 127.0.0.1: GET "/__down?bytes=N" answers N zero bytes and POST "/__up"
// reads the body and answers a short text. All transfers together move at most `rate` bytes a
// second (a shared bucket), so a client's measured rate can be checked against it. It can
// misbehave, be switched off in the middle of a transfer, and logs every request.
class FakeSpeedServer : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Answer,  // as the real service
        Hang,    // accepts and reads, never answers
        Html,    // 200 with an HTML page (a captive portal)
        Endless, // every GET answers a body without length that never ends (at the rate set)
    };

    explicit FakeSpeedServer(QObject* parent = nullptr);
    ~FakeSpeedServer() override;

    // "http://127.0.0.1:<port>".
    QString address() const;
    quint16 port() const { return _port; }

    // Bytes a second shared by every transfer; 0 for no limit.
    void setRate(qint64 bytesPerSecond) { _rate = bytesPerSecond; }
    void setBehaviour(Behaviour behaviour) { _behaviour = behaviour; }
    // Drops every connection and stops listening: the port then refuses.
    void switchOff();

    // "GET /__down?bytes=0", "POST /__up", in the order received.
    QStringList requests() const { return _requests; }
    int requestsTo(const QString& path) const;
    // Connections still open, and the body bytes moved each way.
    int openConnections() const { return int(_connections.size()); }
    qint64 bytesSent() const { return _sent; }
    qint64 bytesReceived() const { return _received; }

private:
    struct Connection;
    void _accept();
    void _read(Connection* c);
    void _answer(Connection* c);
    void _close(Connection* c);
    void _wake();
    void _pump();

    QTcpServer* _server;
    quint16 _port = 0;
    qint64 _rate = 0;
    Behaviour _behaviour = Behaviour::Answer;
    QList<Connection*> _connections;
    QStringList _requests;
    qint64 _sent = 0;
    qint64 _received = 0;
    QTimer _pumpTimer;
    QElapsedTimer _clock;
    qint64 _lastPump = 0;
    int _nextTurn = 0;
};
