#pragma once

#include "services/speedtest/speed_test_limits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Measures the connection against a speed-test service: the median round trip, then the download
// and upload rates with parallel workers, and a running rate while a transfer runs. Everything
// runs on the calling thread with asynchronous requests; stop() ends every request and timer at
// once and nothing is reported after it.
class SpeedTest : public QObject {
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY phaseChanged FINAL)
    // A translation key saying why the last test failed; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY phaseChanged FINAL)
    // Results of the last test; below zero while absent. Milliseconds, then Mbps.
    Q_PROPERTY(double ping READ pingValue NOTIFY resultsChanged FINAL)
    Q_PROPERTY(double download READ downloadValue NOTIFY resultsChanged FINAL)
    Q_PROPERTY(double upload READ uploadValue NOTIFY resultsChanged FINAL)
    // The running rate of the transfer under way, in Mbps.
    Q_PROPERTY(double live READ live NOTIFY liveChanged FINAL)

public:
    enum Phase { Idle, Ping, Download, Upload, Done, Failed };
    Q_ENUM(Phase)

    explicit SpeedTest(QObject* parent = nullptr);
    ~SpeedTest() override;

    // The service's base: "speed.example.com" means https; a value with a scheme is kept.
    static QUrl baseFor(const QString& host);
    void setBase(const QUrl& base) { _base = base; }
    QUrl base() const { return _base; }
    void setLimits(const SpeedTestLimits& limits) { _limits = limits; }

    Phase phase() const { return _phase; }
    QString phaseName() const;
    bool running() const { return _phase == Ping || _phase == Download || _phase == Upload; }
    QString error() const { return _error; }
    std::optional<double> ping() const { return _ping; }
    std::optional<double> download() const { return _download; }
    std::optional<double> upload() const { return _upload; }
    double pingValue() const { return _ping.value_or(-1); }
    double downloadValue() const { return _download.value_or(-1); }
    double uploadValue() const { return _upload.value_or(-1); }
    double live() const { return _live; }
    // Whether a request or a timer of the test is still under way (stop() leaves none).
    bool busy() const;

    // Drops the first sample (it pays for the connection), then the middle of the rest.
    static double medianPing(QList<double> samples);
    // Bits per microsecond are megabits per second.
    static double rateMbps(qint64 bytes, qint64 micros);
    // The stream quality a download rate allows, as a translation key.
    static QString verdictKey(double mbps);

public slots:
    void start();
    void stop();

signals:
    void phaseChanged();
    void resultsChanged();
    void liveChanged();

private:
    void _setPhase(Phase phase);
    void _fail(const QString& error);
    void _openClients(int count);
    void _closeClients();
    QNetworkRequest _request(const QString& path) const;
    void _track(QNetworkReply* reply);
    void _drop(QNetworkReply* reply);
    static QString _problemOf(QNetworkReply* reply);

    void _sendPing();
    void _startTransfer(Phase phase);
    void _downloadNext(int worker);
    void _uploadNext(int worker);
    void _workerDone();
    void _endTransfer();
    void _showLive();

    QUrl _base;
    SpeedTestLimits _limits;
    Phase _phase = Idle;
    QString _error;
    std::optional<double> _ping;
    std::optional<double> _download;
    std::optional<double> _upload;
    double _live = 0;

    // A callback of an ended step sees another number here and does nothing.
    int _step = 0;
    QList<QNetworkAccessManager*> _clients;
    QList<QNetworkReply*> _replies;
    QList<double> _samples;
    QElapsedTimer _clock;
    qint64 _bytes = 0;
    int _workersLeft = 0;
    QByteArray _uploadBody;
    QTimer _tick;
    QTimer _wait;
};
