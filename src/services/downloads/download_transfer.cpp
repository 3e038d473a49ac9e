#include "services/downloads/download_transfer.h"

#include "services/logging/log_scrubber.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTransfer, "ombrix.downloads.transfer")

namespace {

// Ranges below this are not worth a connection of their own.
constexpr qint64 kMinimumPart = 256 * 1024;
// Reads happen in pieces this big; the reply holds back at most this much more.
constexpr qint64 kPiece = 512 * 1024;
// A server whose file keeps changing under us is given up on.
constexpr int kMaxRestarts = 3;

struct ContentRange {
    qint64 from = -1;
    qint64 total = -1; // −1 for "*"
};

// "bytes 100-199/1000" or "bytes 100-199/*".
std::optional<ContentRange> contentRange(const QByteArray& header) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*bytes\s+(\d+)-(\d+)/(\d+|\*)\s*$)"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(header));
    if (!m.hasMatch())
        return std::nullopt;
    return ContentRange{m.captured(1).toLongLong(),
                        m.captured(3) == QLatin1String("*") ? -1 : m.captured(3).toLongLong()};
}

qint64 doneOf(const QList<DownloadPart>& parts) {
    qint64 sum = 0;
    for (const DownloadPart& p : parts)
        sum += p.done;
    return sum;
}

} // namespace

struct DownloadTransfer::Connection {
    QNetworkReply* reply = nullptr;
    int part = 0;
    qint64 requestedFrom = 0;
    bool probe = false; // a parallel task's first request, made before the length is known
    bool checked = false;
};

DownloadTransfer::DownloadTransfer(const DownloadTask& task, const QString& folder,
                                   const QString& path, QList<DownloadPart> parts,
                                   qint64 expectedSize, QNetworkAccessManager* network,
                                   const DownloadTimings& timings, QObject* parent)
    : QObject(parent), _task(task), _folder(folder), _path(path), _parts(std::move(parts)),
      _total(expectedSize), _network(network), _timings(timings),
      _file(path + QStringLiteral(".part")) {
    _progressTimer.setInterval(_timings.progressInterval);
    _progressTimer.callOnTimeout(this, &DownloadTransfer::_tick);
    _retryTimer.setSingleShot(true);
    _retryTimer.callOnTimeout(this, &DownloadTransfer::_launch);
}

DownloadTransfer::~DownloadTransfer() {
    _dropAll();
}

double DownloadTransfer::progress() const {
    return _total > 0 ? std::clamp(double(doneOf(_parts)) / double(_total), 0.0, 1.0) : 0.0;
}

void DownloadTransfer::start() {
    // Ranges recorded for a file that is no longer (all) there describe nothing.
    qint64 needed = 0;
    for (const DownloadPart& p : _parts)
        if (p.done > 0)
            needed = std::max(needed, p.next());
    if (QFileInfo::exists(_file.fileName()) ? QFileInfo(_file.fileName()).size() < needed
                                            : needed > 0) {
        qCInfo(lcTransfer) << _task.taskId << "part file shorter than recorded: from zero";
        _parts.clear();
    }
    if (_parts.isEmpty())
        _folder.remove(_file.fileName());
    _launch();
}

void DownloadTransfer::pause() {
    _end(DownloadState::Paused);
}

void DownloadTransfer::cancel() {
    _end(DownloadState::Canceled);
}

bool DownloadTransfer::_openFile() {
    if (_file.isOpen())
        return true;
    // Unbuffered: what write() accepted is with the system, before its range is recorded.
    if (_folder.open(_file, QIODevice::ReadWrite | QIODevice::Unbuffered))
        return true;
    _failHere(QStringLiteral("cannot write %1: %2").arg(_file.fileName(), _file.errorString()));
    return false;
}

void DownloadTransfer::_launch() {
    if (_ended)
        return;
    if (!_openFile())
        return;
    emit stateChanged(DownloadState::Running, {});
    _progressTimer.start();
    if (_parts.isEmpty()) {
        _file.resize(0);
        if (_task.parallel()) {
            _parts << DownloadPart{0, -1, 0};
            _request(0, true);
        } else {
            _parts << DownloadPart{0, _total, 0};
            _request(0, false);
        }
        return;
    }
    bool any = false;
    for (int i = 0; i < _parts.size(); ++i)
        if (!_parts[i].finished()) {
            _request(i, false);
            any = true;
        }
    if (!any)
        _complete();
}

void DownloadTransfer::_request(int part, bool probe) {
    const DownloadPart& p = _parts[part];
    const QString url = _task.parallel() && !_task.urls.isEmpty()
                            ? _task.urls[part % _task.urls.size()]
                            : _task.url;
    QNetworkRequest request{QUrl(url)};
    for (auto it = _task.headers.begin(); it != _task.headers.end(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Byte ranges of a compressed body would not be ranges of the file.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(int(_timings.stallTimeout.count()));
    if (probe)
        request.setRawHeader("Range", "bytes=0-");
    else if (p.bounded() && _task.parallel())
        request.setRawHeader("Range", "bytes=" + QByteArray::number(p.next()) + '-' +
                                          QByteArray::number(p.to - 1));
    else if (p.next() > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(p.next()) + '-');

    auto* c = new Connection;
    c->part = part;
    c->probe = probe;
    c->requestedFrom = p.next();
    c->reply = _network->get(request);
    c->reply->setReadBufferSize(kPiece);
    _connections << c;
    connect(c->reply, &QNetworkReply::metaDataChanged, this, [this, c] { _onMetaData(c); });
    connect(c->reply, &QNetworkReply::readyRead, this, [this, c] { _onData(c); });
    connect(c->reply, &QNetworkReply::finished, this, [this, c] { _onFinished(c); });
}

void DownloadTransfer::_onMetaData(Connection* c) {
    if (!c->checked && c->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        _checkHeaders(c);
}

// Decides from the status and ranges whether this answer's body is to be written, and where.
// Returns false when the connection was dropped.
bool DownloadTransfer::_checkHeaders(Connection* c) {
    c->checked = true;
    QNetworkReply* reply = c->reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 404 || status == 410) {
        _end(DownloadState::NotFound, QStringLiteral("HTTP %1").arg(status));
        return false;
    }
    if (status == 416) {
        // Nothing left past the recorded end: what is on disk no longer fits the file.
        _restartFromZero();
        return false;
    }
    if (status >= 400) {
        if (status == 408 || status == 429 || status >= 500)
            _retry(QStringLiteral("HTTP %1").arg(status));
        else
            _end(DownloadState::Failed, QStringLiteral("HTTP %1").arg(status));
        return false;
    }
    DownloadPart& part = _parts[c->part];
    if (status == 206) {
        const std::optional<ContentRange> range = contentRange(reply->rawHeader("Content-Range"));
        if (!range || range->from != c->requestedFrom) {
            _retry(QStringLiteral("unexpected range %1")
                       .arg(QString::fromLatin1(reply->rawHeader("Content-Range"))));
            return false;
        }
        if (_total >= 0 && range->total >= 0 && range->total != _total) {
            qCInfo(lcTransfer) << _task.taskId << "file changed on the server:" << range->total
                               << "bytes instead of" << _total;
            _restartFromZero();
            return false;
        }
        if (_total < 0 && range->total >= 0) {
            _total = range->total;
            if (c->probe) {
                // This connection goes on with the first range; the others start now.
                _parts = DownloadPart::split(_total, _task.chunks, kMinimumPart);
                for (int i = 1; i < _parts.size(); ++i)
                    _request(i, false);
            } else {
                part.to = _total;
            }
        }
        return true;
    }
    // A whole body: the server ignores ranges, or none was asked for.
    if (_task.parallel()) {
        _end(DownloadState::Failed, QStringLiteral("the server does not serve byte ranges"));
        return false;
    }
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).isValid()
                              ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                              : -1;
    if (c->requestedFrom > 0)
        qCInfo(lcTransfer) << _task.taskId << "range ignored: from zero";
    _file.resize(0);
    part = DownloadPart{0, length, 0};
    c->requestedFrom = 0;
    _total = length;
    _changed = true;
    return true;
}

void DownloadTransfer::_onData(Connection* c) {
    if (!c->checked && !_checkHeaders(c))
        return;
    while (c->reply->bytesAvailable() > 0) {
        DownloadPart& part = _parts[c->part];
        qint64 want = kPiece;
        if (part.bounded())
            want = std::min(want, part.to - part.next());
        if (want <= 0)
            break;
        const QByteArray data = c->reply->read(want);
        if (data.isEmpty())
            break;
        if (!_write(c, data))
            return;
    }
    DownloadPart& part = _parts[c->part];
    if (part.finished()) {
        // The probe asked for everything; past its own range the others bring the rest.
        _drop(c);
        if (_connections.isEmpty())
            _complete();
    }
}

bool DownloadTransfer::_write(Connection* c, const QByteArray& data) {
    DownloadPart& part = _parts[c->part];
    if (!_file.seek(part.next()) || _file.write(data) != data.size()) {
        const QString why = _file.errorString();
        qCWarning(lcTransfer) << _task.taskId << "write failed:" << why;
        _failHere(QStringLiteral("cannot write the file: %1").arg(why));
        return false;
    }
    part.done += data.size();
    _changed = true;
    return true;
}

void DownloadTransfer::_onFinished(Connection* c) {
    QNetworkReply* reply = c->reply;
    if (reply->error() == QNetworkReply::NoError || !c->checked) {
        const bool hasStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (hasStatus && !c->checked && !_checkHeaders(c))
            return;
        if (c->checked)
            _onData(c);
        if (!_connections.contains(c) || _ended)
            return; // ended or completed while reading the rest
    }
    const DownloadPart part = _parts[c->part];
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    _drop(c);
    if (error != QNetworkReply::NoError) {
        _retry(errorText);
        return;
    }
    if (!part.bounded()) {
        // No length announced: the end of the body is the end of the file.
        _parts[c->part].to = part.next();
        _total = part.next();
    } else if (!part.finished()) {
        _retry(QStringLiteral("body cut short at %1 of %2").arg(part.next()).arg(part.to));
        return;
    }
    if (_connections.isEmpty())
        _complete();
}

void DownloadTransfer::_drop(Connection* c) {
    if (!_connections.removeOne(c))
        return;
    // Deleting the reply closes its connection; abort() here would report into the very signal
    // that may be running.
    disconnect(c->reply, nullptr, this, nullptr);
    c->reply->deleteLater();
    delete c;
}

void DownloadTransfer::_dropAll() {
    while (!_connections.isEmpty())
        _drop(_connections.first());
}

void DownloadTransfer::_retry(const QString& failure) {
    if (_ended)
        return;
    const QString reason = LogScrubber::scrub(failure);
    _dropAll();
    // A retry that moved the file on earns a fresh set: only a transfer stuck in one place fails.
    const qint64 done = doneOf(_parts);
    if (done > _doneAtFailure)
        _attempts = 0;
    _doneAtFailure = done;
    if (++_attempts > _task.retries) {
        _end(DownloadState::Failed, reason);
        return;
    }
    qCInfo(lcTransfer) << _task.taskId << "retry" << _attempts << "after:" << reason;
    _tick();
    emit stateChanged(DownloadState::WaitingToRetry, reason);
    _retryTimer.setInterval(_timings.retryDelay * (1 << std::min(_attempts - 1, 10)));
    _retryTimer.start();
}

void DownloadTransfer::_restartFromZero() {
    _dropAll();
    if (++_restarts > kMaxRestarts) {
        _end(DownloadState::Failed, QStringLiteral("the file keeps changing on the server"));
        return;
    }
    _parts.clear();
    _total = -1;
    _changed = true;
    _launch();
}

void DownloadTransfer::_complete() {
    if (_ended)
        return;
    const qint64 size = _file.size();
    if (_total >= 0 && size > _total)
        _file.resize(_total); // left over from a longer file of an earlier run
    if (_total >= 0 && _file.size() != _total) {
        _end(DownloadState::Failed,
             QStringLiteral("length %1 instead of %2").arg(_file.size()).arg(_total));
        return;
    }
    _file.close();
    if (!_folder.rename(_file.fileName(), _path)) {
        _failHere(QStringLiteral("cannot rename into %1").arg(_path));
        return;
    }
    _changed = true;
    _tick();
    _end(DownloadState::Complete);
}

void DownloadTransfer::_end(DownloadState state, const QString& error) {
    if (_ended)
        return;
    // A network error's text names the address it failed on, credentials and all.
    const QString clean = LogScrubber::scrub(error);
    _dropAll();
    _retryTimer.stop();
    _progressTimer.stop();
    if (state == DownloadState::Paused)
        _tick();
    _file.close();
    _ended = true;
    if (DownloadStates::isFailedGroup(state)) {
        // A failed task starts again from scratch: what it left is of no use.
        _folder.remove(_file.fileName());
        _parts.clear();
        if (!error.isEmpty())
            qCWarning(lcTransfer) << _task.taskId << DownloadStates::name(state) << clean;
    }
    emit stateChanged(state, clean);
}

void DownloadTransfer::_failHere(const QString& error) {
    if (_ended)
        return;
    _localFailure = true;
    _end(DownloadState::Failed, error);
}

void DownloadTransfer::_tick() {
    if (!_changed)
        return;
    _changed = false;
    emit progressed();
}
