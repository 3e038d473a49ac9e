#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class Preferences;

// Form fields in the order they are sent.
using PanelFields = QList<QPair<QString, QString>>;

// What the transport needs from the deployment, plus the durations and the clock, which tests
// replace. Nothing here is compiled in: an empty base list means the panel is not configured.
struct PanelTransportConfig {
    QStringList panelUrls;
    QString panelAppKey;
    QString connectivityCheckUrl;
    int singleBaseLimitMs = 12000;
    int severalBasesLimitMs = 8000;
    int connectivityLimitMs = 8000;
    qint64 returnToFirstAfterMs = 30 * 60 * 1000;
    // A longer answer counts as no answer (a captive portal or a broken base may send without end).
    qint64 maxAnswerBytes = 1024 * 1024;
    std::function<qint64()> now; // milliseconds since 1970; empty → the system clock
};

// One attempt on one base: whether the base counts as having answered, and its object if any.
struct PanelAttempt {
    bool answered = false;
    std::optional<QJsonObject> data;
};

// The panel transport and its shared state: which base answered last, since when, and the bases
// the panel announced. One instance serves the whole program; every PanelApi posts through it,
// so the rotation state is shared. Requests run on the owning thread's event loop and never
// fail towards callers: every failure ends as an absent answer.
class PanelTransport : public QObject {
    Q_OBJECT
public:
    PanelTransport(PanelTransportConfig config, Preferences* store, QNetworkAccessManager* network,
                   QObject* parent = nullptr);

    bool configured() const;
    const PanelTransportConfig& config() const { return _config; }

    // An answer body as JSON of any kind: strict UTF-8, a lone surrogate escape read as U+FFFD,
    // a number no parser holds read as its text. Absent when the body is not JSON at all.
    static std::optional<QJsonValue> answerOf(const QByteArray& body);
    QNetworkAccessManager* network() const { return _network; }

    // Sends the form with base failover; gives the object of the first base that answered.
    QFuture<std::optional<QJsonObject>> _post(const PanelFields& fields);
    // One bounded attempt; never fails.
    QFuture<PanelAttempt> _postOnce(const QUrl& address, const PanelFields& fields, int limitMs);
    // Built-in bases followed by the learned ones: trailing slashes removed, no blanks or repeats.
    QStringList _bases();
    // Reads the persisted state, once.
    void _load();
    // Adopts the bases the panel announced (and persists them when they changed).
    void _learn(const QJsonValue& value);

    // The announced bases worth keeping: https, a host with a dot, nothing after the authority.
    static QStringList cleanPanels(const QJsonValue& value);

    // A GET of the connectivity-check address: true for any status below 500; false on a
    // time-out, a failure, or when no address is configured.
    QFuture<bool> _checkConnectivity();

    QStringList learned() const { return _extra; }
    QString lastBase() const { return _lastBase; }
    qint64 switchTime() const { return _switchTime; }

signals:
    // Emitted for every attempt (never carries the form, which holds the keys).
    void attemptStarted(const QUrl& address, int limitMs);

private:
    qint64 _now() const;
    struct Rotation;
    void _attempt(std::shared_ptr<Rotation> rotation, int i);
    void _record(const QString& base, int index, qint64 now);

    PanelTransportConfig _config;
    Preferences* _store;
    QNetworkAccessManager* _network;
    QStringList _extra;
    QString _lastBase;
    qint64 _switchTime = 0;
    bool _loaded = false;
};
