#pragma once

#include "fakes/streamed_body.h"

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

// A provider panel on 127.0.0.1 with one listening port per base address. It checks the field
// "k", answers each action with a stock (or test-given) JSON answer, can misbehave per base, and
// records every request so tests can assert the exact form fields. A GET of "/generate_204"
// answers 204, so a base can also stand in for the connectivity check.
class FakePanel : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Answer,        // answers normally
        Refuse,        // the port is closed: connection refused
        Hang,          // accepts and reads, never answers
        ServerError,   // 500 with a JSON body
        NotFoundEmpty, // 404 with the body "{}"
        NotJson,       // 200 with an HTML page
    };

    struct Request {
        int base = -1;
        QString method;
        QString path;
        QList<QPair<QString, QString>> fields; // in the order received
        QString field(const QString& name) const;
        QStringList names() const;
    };

    explicit FakePanel(const QString& appKey, int baseCount = 1, QObject* parent = nullptr);
    ~FakePanel() override;

    // "http://127.0.0.1:<port>" of base i.
    QString base(int i) const;
    QStringList bases() const;
    QString connectivityUrl(int i = 0) const { return base(i) + "/generate_204"; }

    void setBehaviour(int base, Behaviour behaviour);
    // The answer to an action on every answering base: status 200 with the value as JSON.
    void setAnswer(const QString& action, const QJsonValue& answer);
    // Any status and raw body for an action.
    void setReply(const QString& action, int status, const QByteArray& body);
    // A long 200 answer for an action, written as the client takes it.
    void setStreamedReply(const QString& action, const StreamedBody::Shape& shape);
    // Body bytes of the last streamed answer that left the panel.
    qint64 streamedBytes() const { return _streamedBytes; }

    const QList<Request>& requests() const { return _requests; }
    QList<Request> requestsTo(int base) const;
    void clearRequests() { _requests.clear(); }

signals:
    void received(const FakePanel::Request& request);

private:
    struct Base;
    struct Reply {
        int status = 200;
        QByteArray body;
    };

    void _read(int base, QTcpSocket* socket);
    void _respond(int base, QTcpSocket* socket, const QByteArray& method, const QByteArray& path,
                  const QByteArray& body);
    Reply _answer(const Request& request) const;

    QString _appKey;
    std::vector<std::unique_ptr<Base>> _bases;
    QHash<QString, Reply> _replies;
    QHash<QString, StreamedBody::Shape> _streamed;
    qint64 _streamedBytes = 0;
    QList<Request> _requests;
};
