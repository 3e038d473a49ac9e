/*
 * Runs a speed test as a chain of asynchronous requests: pings one after another, then a download
 * and an upload, each with parallel workers that send a new request when their last one ends,
 * until a time window closes. start() leads to _sendPing(), and _startTransfer() and
 * _endTransfer() frame each transfer and carry the test from download to upload to its end. All
 * workers add to one byte count, which is divided by the elapsed time. Handlers remember the step
 * they were created in; stop() raises the step number, so late callbacks do nothing.
 */
#include "services/speedtest/speed_test.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

namespace {
const QString kPingPath = QStringLiteral("/__down?bytes=0");
const QString kUpPath = QStringLiteral("/__up");

// A ping's or an upload's answer is a few bytes: a longer one is not the service.
constexpr qint64 kAnswerBytes = 64 * 1024;

// Bounds a short answer in time, from the request to its last byte (the transfer timeout only
// notices silence, not a host that trickles), and in size: nothing of it is kept, it is counted
// and thrown away as it comes, and `tooLong` runs once it passes kAnswerBytes.
void boundAnswer(QNetworkReply* reply, std::chrono::milliseconds limit,
                 std::function<void()> tooLong) {
    // A child of the reply, so the timer goes away with it and cannot fire on a deleted reply.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    // The abort makes the reply finish with OperationCanceledError, which _problemOf() turns into
    // "speedTimeout".
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(limit);
    // Shared because the count must outlive this function. It turns to -1 once the limit is
    // passed, so tooLong runs a single time: 65536 bytes are accepted, 65537 are not.
    auto received = std::make_shared<qint64>(0);
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, received, tooLong = std::move(tooLong)] {
                         if (*received < 0)
                             return; // already told
                         *received += reply->skip(reply->bytesAvailable());
                         if (*received > kAnswerBytes) {
                             *received = -1;
                             tooLong();
                         }
                     });
}
} // namespace

SpeedTest::SpeedTest(QObject* parent) : QObject(parent) {
    _tick.callOnTimeout(this, &SpeedTest::_showLive);
    // Single shot, since it marks the end of a transfer; _tick keeps repeating to refresh the live
    // rate.
    _wait.setSingleShot(true);
    _wait.callOnTimeout(this, &SpeedTest::_endTransfer);
}

SpeedTest::~SpeedTest() {
    // Disconnects and aborts the requests while the members their handlers use still exist.
    stop();
}

QUrl SpeedTest::baseFor(const QString& host) {
    QString text = host.trimmed();
    while (text.endsWith('/'))
        text.chop(1);
    if (text.isEmpty())
        return {};
    const QUrl url(text.contains("://") ? text : "https://" + text);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QString SpeedTest::phaseName() const {
    // Indexed by the enum value, so the order must match Phase.
    static const char* const names[] = {"idle", "ping", "download", "upload", "done", "failed"};
    return QString::fromLatin1(names[_phase]);
}

bool SpeedTest::busy() const {
    return !_replies.isEmpty() || !_clients.isEmpty() || _tick.isActive() || _wait.isActive();
}

double SpeedTest::medianPing(QList<double> samples) {
    if (samples.size() > 1)
        samples.removeFirst();
    if (samples.isEmpty())
        return 0;
    // The list is a copy, so sorting leaves the caller's samples in order. With an even count the
    // upper middle wins: 90, 20, 30, 25, 22 loses the 90, sorts to 20, 22, 25, 30 and gives 25. A
    // lone sample is kept and is its own median.
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double SpeedTest::rateMbps(qint64 bytes, qint64 micros) {
    // 12,500,000 bytes in 1,000,000 microseconds give 100 Mbps; zero elapsed time gives 0 instead
    // of a division by zero.
    return micros > 0 ? double(bytes) * 8.0 / double(micros) : 0.0;
}

QString SpeedTest::verdictKey(double mbps) {
    // Each bound belongs to the higher class: 35 is "speed4k", 34.9 is "speedHd".
    if (mbps >= 35)
        return QStringLiteral("speed4k");
    if (mbps >= 10)
        return QStringLiteral("speedHd");
    if (mbps >= 5)
        return QStringLiteral("speedSd");
    return QStringLiteral("speedLow");
}

// ---- run ----------------------------------------------------------------------------------------

void SpeedTest::start() {
    if (running())
        return;
    stop();
    // Old results are cleared and announced before the base is checked, so a test that fails for
    // want of a host shows none from an earlier run.
    _ping.reset();
    _download.reset();
    _upload.reset();
    _live = 0;
    // The error property is announced through phaseChanged, which follows from _setPhase(Ping) or
    // from _fail().
    _error.clear();
    emit resultsChanged();
    emit liveChanged();
    if (!_base.isValid()) {
        _fail(QStringLiteral("speedNoHost"));
        return;
    }
    _setPhase(Ping);
    _samples.clear();
    _openClients(1);
    _sendPing();
}

void SpeedTest::stop() {
    // Raised first, so that any handler still to run sees a foreign step and returns.
    ++_step;
    _tick.stop();
    _wait.stop();
    _closeClients();
}

void SpeedTest::_setPhase(Phase phase) {
    if (phase == _phase)
        return;
    _phase = phase;
    emit phaseChanged();
}

// Earlier results stay: a test that fails while uploading still shows its ping and download.
void SpeedTest::_fail(const QString& error) {
    stop();
    _error = error;
    // _setPhase() is silent when the phase stays the same, so the new error text would go
    // unnoticed without this signal.
    if (_phase == Failed)
        emit phaseChanged(); // a new reason, same phase
    else
        _setPhase(Failed);
}

// ---- clients ------------------------------------------------------------------------------------

void SpeedTest::_openClients(int count) {
    for (int i = 0; i < count; ++i) {
        // Each worker gets its own manager and with it its own connections, so parallel transfers
        // do not share one.
        auto* client = new QNetworkAccessManager(this);
        // Replies are deleted by _drop() and _closeClients(), not by the manager.
        client->setAutoDeleteReplies(false);
        _clients << client;
    }
}

void SpeedTest::_closeClients() {
    for (QNetworkReply* reply : std::as_const(_replies)) {
        // Must come before abort(), which emits finished() at once and would run this object's
        // handlers in the middle of the cleanup.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        // Deferred because this can run inside one of the reply's own signals, for instance when a
        // handler calls _fail().
        reply->deleteLater();
    }
    _replies.clear();
    for (QNetworkAccessManager* client : std::as_const(_clients))
        client->deleteLater();
    _clients.clear();
}

QNetworkRequest SpeedTest::_request(const QString& path) const {
    QNetworkRequest request(QUrl(_base.toString() + path));
    // Also bounds the wait for an answer: a host that never answers fails the test in time.
    request.setTransferTimeout(int(_limits.requestTimeout.count()));
    // An answer from a cache would measure the cache, not the connection.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    return request;
}

void SpeedTest::_track(QNetworkReply* reply) {
    _replies << reply;
}

void SpeedTest::_drop(QNetworkReply* reply) {
    _replies.removeOne(reply);
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

// A translation key for an answer that cannot be measured; empty for a good one. A page of
// HTML (a captive portal, a proxy's error page) or an error status is not the service.
QString SpeedTest::_problemOf(QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Checked before error(), because an HTTP status such as 404 also sets a network error and
    // would otherwise be reported as "speedUnreachable". The status is absent when no HTTP answer
    // came.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300))
        return QStringLiteral("speedBadAnswer");
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::OperationCanceledError: // only the transfer timeout cancels here
    case QNetworkReply::TimeoutError:
        return QStringLiteral("speedTimeout");
    default:
        return QStringLiteral("speedUnreachable");
    }
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (type.startsWith(QLatin1String("text/html"), Qt::CaseInsensitive))
        return QStringLiteral("speedBadAnswer");
    return {};
}

// ---- ping ---------------------------------------------------------------------------------------

void SpeedTest::_sendPing() {
    const int step = _step;
    // Started before the request is made, so the first sample includes opening the connection.
    // Later pings use the same client and can reuse that connection.
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = _clients.first()->get(_request(kPingPath));
    _track(reply);
    // boundAnswer() connects with the reply as receiver, so the disconnects in _drop() and
    // _closeClients() do not remove this callback; the step check covers that.
    boundAnswer(reply, _limits.requestTimeout, [this, step] {
        if (step == _step)
            _fail(QStringLiteral("speedBadAnswer"));
    });
    connect(reply, &QNetworkReply::finished, this, [this, step, reply, clock] {
        if (step != _step)
            return;
        // Taken before the answer is examined, so that work is not counted: 2,500,000 ns are 2.5
        // ms.
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const QString problem = _problemOf(reply);
        _drop(reply);
        if (!problem.isEmpty()) {
            _fail(problem);
            return;
        }
        _samples << ms;
        // Pings run strictly one after another; a sample count of zero or less still sends one.
        if (_samples.size() < std::max(1, _limits.pingSamples)) {
            _sendPing();
            return;
        }
        _ping = medianPing(_samples);
        emit resultsChanged();
        _closeClients();
        // stop() is not called on this path, so the step is moved on by hand.
        ++_step;
        _startTransfer(Download);
    });
}

// ---- download and upload ------------------------------------------------------------------------

void SpeedTest::_startTransfer(Phase phase) {
    _setPhase(phase);
    _live = 0;
    emit liveChanged();
    _bytes = 0;
    const bool down = phase == Download;
    const int workers = std::max(1, down ? _limits.downloadWorkers : _limits.uploadWorkers);
    if (!down && _uploadBody.size() != _limits.uploadBytes)
        _uploadBody = QByteArray(_limits.uploadBytes, '\0'); // sent again and again, never copied
    // Set before the loop, since a worker can finish inside its first call: with a window of 0 ms,
    // _downloadNext() goes straight to _workerDone().
    _workersLeft = workers;
    _openClients(workers);
    _clock.start();
    _tick.start(_limits.liveTick);
    // Upper bound for the whole transfer: if some worker has not stopped by then, _endTransfer()
    // closes it with the bytes counted so far.
    _wait.start(down ? _limits.downloadWait : _limits.uploadWait);
    for (int i = 0; i < workers; ++i)
        down ? _downloadNext(i) : _uploadNext(i);
}

void SpeedTest::_downloadNext(int worker) {
    // The window decides whether another request begins; readyRead below also cuts off a running
    // one when it closes.
    if (_clock.elapsed() >= _limits.downloadWindow.count()) {
        _workerDone();
        return;
    }
    const int step = _step;
    QNetworkReply* reply =
        _clients[worker]->get(_request("/__down?bytes=" + QString::number(_limits.downloadBytes)));
    _track(reply);
    // The answer is judged before its first byte counts.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, step, reply] {
        if (step != _step)
            return;
        if (const QString problem = _problemOf(reply); !problem.isEmpty())
            _fail(problem);
    });
    // Counted chunk by chunk and thrown away.
    connect(reply, &QNetworkReply::readyRead, this, [this, step, reply] {
        if (step != _step)
            return;
        _bytes += reply->skip(reply->bytesAvailable());
        if (_clock.elapsed() >= _limits.downloadWindow.count()) {
            // Dropping disconnects the reply first, so finished() cannot start this worker again
            // or count it as done twice.
            _drop(reply);
            _workerDone();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, step, reply, worker] {
        if (step != _step)
            return;
        // Picks up bytes that arrived after the last readyRead, before the reply is dropped.
        _bytes += reply->skip(reply->bytesAvailable());
        const QString problem = _problemOf(reply);
        _drop(reply);
        if (!problem.isEmpty())
            _fail(problem);
        else
            _downloadNext(worker);
    });
}

void SpeedTest::_uploadNext(int worker) {
    // Only looked at between uploads: a body already on its way may finish after the window closes
    // and still counts.
    if (_clock.elapsed() >= _limits.uploadWindow.count()) {
        _workerDone();
        return;
    }
    const int step = _step;
    QNetworkRequest request = _request(kUpPath);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    QNetworkReply* reply = _clients[worker]->post(request, _uploadBody);
    _track(reply);
    boundAnswer(reply, _limits.requestTimeout, [this, step] {
        if (step == _step)
            _fail(QStringLiteral("speedBadAnswer"));
    });
    connect(reply, &QNetworkReply::finished, this, [this, step, reply, worker] {
        if (step != _step)
            return;
        const QString problem = _problemOf(reply);
        _drop(reply);
        if (!problem.isEmpty()) {
            _fail(problem);
            return;
        }
        // Counted only after a good answer and as a whole body; an upload cut off by the wait adds
        // nothing.
        _bytes += _uploadBody.size();
        _uploadNext(worker);
    });
}

void SpeedTest::_workerDone() {
    if (--_workersLeft <= 0)
        _endTransfer();
}

// Every worker has stopped, or the phase's wait ran out: what was counted is the result.
void SpeedTest::_endTransfer() {
    // Read before stop(), so the time spent closing requests does not lower the rate.
    const qint64 micros = _clock.nsecsElapsed() / 1000;
    const Phase phase = _phase;
    stop();
    const double rate = rateMbps(_bytes, micros);
    if (phase == Download) {
        // A download without a single byte fails the test; an upload in which no body finished
        // ends as a rate of 0.
        if (_bytes == 0) {
            _fail(QStringLiteral("speedNoData"));
            return;
        }
        _download = rate;
        emit resultsChanged();
        // stop() has already raised the step and cleared the clients, so the upload opens its own
        // and no download handler can touch the new byte count.
        _startTransfer(Upload);
        return;
    }
    _upload = rate;
    _live = 0;
    emit resultsChanged();
    emit liveChanged();
    // Comes last, so observers of the phase find the upload result in place.
    _setPhase(Done);
}

void SpeedTest::_showLive() {
    const qint64 micros = _clock.nsecsElapsed() / 1000;
    // Under one millisecond the divisor is too small to mean anything: 65536 bytes after 10
    // microseconds would show as about 52,429 Mbps.
    if (micros < 1000)
        return;
    _live = rateMbps(_bytes, micros);
    emit liveChanged();
}
