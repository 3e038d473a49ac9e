/*
 * Writes one live stream into a part file, with one network reply open at a time. _get() starts
 * each request, and _onData() and _onFinished() take its answer: plain stream bytes go straight to
 * _write(), a playlist goes to _onPlaylist(), whose queue _nextSegment() fetches one by one.
 * _nextSequence remembers the HLS segment due next across reloads and reconnections. Network
 * faults lead to _retry(), disk faults to _finish(), after which _ended turns late calls into
 * no-ops.
 */
#include "services/recording/stream_recorder.h"

#include "services/logging/log_scrubber.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStorageInfo>

#include <algorithm>

Q_LOGGING_CATEGORY(lcRecorder, "ombrix.recording.stream")

namespace {

// One HLS segment is kept in memory until it is whole; a bigger one is no live segment.
constexpr qint64 kMaxSegment = 64LL * 1024 * 1024;

// The default probe: -1 means the free space is unknown, and _write() then goes on without the
// check.
qint64 diskFree(const QString& folder) {
    QStorageInfo info(folder);
    return info.isValid() ? info.bytesAvailable() : -1;
}

} // namespace

StreamRecorder::StreamRecorder(const QString& url, const QString& folder, const QString& path,
                               QNetworkAccessManager* network, const RecorderOptions& options,
                               QObject* parent)
    : QObject(parent), _url(url), _folder(folder), _path(path), _network(network),
      _options(options), _file(path + QStringLiteral(".part")) {
    if (!_options.freeSpace)
        _options.freeSpace = diskFree;
    _retryTimer.setSingleShot(true);
    // _hls is read when the timer fires, so a stream found to be HLS resumes at its playlist, even
    // after a failed segment.
    _retryTimer.callOnTimeout(
        this, [this] { _get(_hls ? _playlistUrl : _url, _hls ? Fetch::Playlist : Fetch::Stream); });
    _stallTimer.setSingleShot(true);
    _stallTimer.setInterval(_options.stallTimeout);
    _stallTimer.callOnTimeout(this, [this] {
        qCInfo(lcRecorder) << "stream silent: reconnecting";
        _dropReply();
        _retry();
    });
    _reloadTimer.setSingleShot(true);
    _reloadTimer.callOnTimeout(this, [this] { _get(_playlistUrl, Fetch::Playlist); });
}

// Drops the reply without _finish(): no signal goes out and the bytes so far stay under the part
// name.
StreamRecorder::~StreamRecorder() {
    _dropReply();
}

void StreamRecorder::start() {
    // Truncate empties a part file left at this path. A refusal ends the recorder inside start(),
    // so finished() must be connected before the call.
    if (!_folder.makeParent(_path) ||
        !_folder.open(_file, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        qCWarning(lcRecorder) << "cannot write" << _file.fileName() << _file.errorString();
        _finish(RecordingState::Failed, QStringLiteral("recordingDiskFull"));
        return;
    }
    _get(_url, Fetch::Stream);
}

void StreamRecorder::stop() {
    _finish(_bytes > 0 ? RecordingState::Done : RecordingState::Failed,
            _bytes > 0 ? QString() : QStringLiteral("recordingNoData"));
}

void StreamRecorder::_get(const QUrl& url, Fetch what) {
    if (_ended)
        return;
    _dropReply();
    _fetch = what;
    _body.clear();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Ombrix/1.0"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    _reply = _network->get(request);
    // A live body never ends: only what is read is held.
    _reply->setReadBufferSize(1024 * 1024);
    connect(_reply, &QNetworkReply::readyRead, this, &StreamRecorder::_onData);
    connect(_reply, &QNetworkReply::finished, this, &StreamRecorder::_onFinished);
    _stallTimer.start();
}

void StreamRecorder::_onData() {
    if (!_reply || _ended)
        return;
    _stallTimer.start();
    const QByteArray data = _reply->readAll();
    // Sniffed once per recorder, on the first data; when it is a playlist, the same reply goes on
    // as one and its bytes are gathered in _body instead of written.
    if (!_sniffed && _fetch == Fetch::Stream) {
        _sniffed = true;
        if (HlsPlaylist::looksLike(data.left(64))) {
            _hls = true;
            _fetch = Fetch::Playlist;
            _playlistUrl = _reply->url();
        }
    }
    if (_fetch == Fetch::Stream) {
        if (_write(data))
            _attempts = 0;
        return;
    }
    const qint64 cap = _fetch == Fetch::Playlist ? HlsPlaylist::kMaxSize : kMaxSegment;
    if (_body.size() + data.size() > cap) {
        qCWarning(lcRecorder) << "HLS answer too long";
        _dropReply();
        _retry();
        return;
    }
    _body += data;
}

void StreamRecorder::_onFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != _reply || _ended)
        return;
    _stallTimer.stop();
    const bool ok = reply->error() == QNetworkReply::NoError;
    if (!ok)
        qCInfo(lcRecorder) << "stream dropped:" << LogScrubber::scrub(reply->errorString());
    _body += reply->readAll();
    const QUrl at = reply->url();
    reply->deleteLater();
    _reply = nullptr;
    if (!ok || _fetch == Fetch::Stream) {
        // A live body that ends is a dropped connection too.
        _retry();
        return;
    }
    const QByteArray body = std::exchange(_body, {});
    if (_fetch == Fetch::Playlist) {
        _playlistUrl = at;
        _onPlaylist(body);
        return;
    }
    if (!_write(body))
        return;
    // For HLS the count is reset here and not on a playlist: when the list loads but its segments
    // fail, the waits keep growing.
    _attempts = 0;
    _queue.removeFirst();
    _nextSegment();
}

void StreamRecorder::_onPlaylist(const QByteArray& text) {
    const HlsPlaylist list = HlsPlaylist::parse(text, _playlistUrl);
    if (list.master()) {
        _playlistUrl = list.bestVariant();
        _get(_playlistUrl, Fetch::Playlist);
        return;
    }
    if (list.segments.isEmpty()) {
        _retry();
        return;
    }
    const qint64 last = list.firstSequence + list.segments.size() - 1;
    // Live: from the newest segment, the moment the recording began. A finished list is taken
    // whole. A sequence that went back means the server started over.
    if (_nextSequence < 0 || _nextSequence > last + 1)
        _nextSequence = list.endList ? list.firstSequence : last;
    // Segments the server no longer lists are skipped. With 105 due and a list of 102 to 106, 105
    // and 106 are queued; with a list from 110, the recording goes on at 110 without 105 to 109.
    _nextSequence = std::max(_nextSequence, list.firstSequence);
    _queue.clear();
    for (qint64 seq = _nextSequence; seq <= last; ++seq)
        _queue << qMakePair(seq, list.segments[int(seq - list.firstSequence)]);
    if (!_queue.isEmpty()) {
        _nextSegment();
        return;
    }
    if (list.endList) {
        stop();
        return;
    }
    // Nothing new yet: waits half the target duration, so 6 seconds give 3000 ms, but not less
    // than hlsReloadMin.
    _reloadTimer.start(std::max<std::chrono::milliseconds>(
        _options.hlsReloadMin, std::chrono::milliseconds(list.targetSeconds * 500)));
}

void StreamRecorder::_nextSegment() {
    if (_queue.isEmpty()) {
        _reloadTimer.start(_options.hlsReloadMin);
        return;
    }
    // Counted as taken only once written: a failed one is fetched again after the reload.
    _get(_queue.first().second, Fetch::Segment);
}

bool StreamRecorder::_write(const QByteArray& data) {
    if (data.isEmpty())
        return true;
    // Asked before every write: a live stream writes a few times a second at most.
    const qint64 free = _options.freeSpace(_folder.folder());
    // Refused when the write would eat into the reserve: with 1000 bytes free, 300 to write and a
    // minimum of 800, only 700 would be left.
    if (free >= 0 && free - data.size() < _options.minFreeBytes) {
        qCWarning(lcRecorder) << "disk nearly full:" << free << "bytes left";
        _finish(RecordingState::Failed, QStringLiteral("recordingDiskFull"));
        return false;
    }
    const qint64 written = _file.write(data);
    // A short write still counts what reached the file, so _finish() keeps the part instead of
    // removing it.
    if (written > 0)
        _bytes += written;
    if (written != data.size()) {
        qCWarning(lcRecorder) << "write failed:" << _file.errorString();
        _finish(RecordingState::Failed, QStringLiteral("recordingDiskFull"));
        return false;
    }
    if (_fetch == Fetch::Segment && !_queue.isEmpty())
        _nextSequence = _queue.first().first + 1;
    emit progressed();
    return true;
}

void StreamRecorder::_retry() {
    if (_ended)
        return;
    ++_attempts;
    // Failures in a row wait 1, 2, 4, 8 times retryDelay and so on, up to retryMax; the shift
    // stops at 16 to bound the factor.
    const auto delay = std::min<std::chrono::milliseconds>(
        _options.retryMax, _options.retryDelay * (1LL << std::min(_attempts - 1, 16)));
    emit reconnecting();
    _retryTimer.start(delay);
}

void StreamRecorder::_dropReply() {
    if (!_reply)
        return;
    QNetworkReply* reply = _reply;
    // Cleared and disconnected before abort(), whose finished() signal would otherwise reach
    // _onFinished() as a dropped connection. deleteLater() is needed because this can run inside
    // the reply's own signal.
    _reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void StreamRecorder::_finish(RecordingState state, const QString& error) {
    if (_ended)
        return;
    // Set before anything else, so finished() goes out once. The file is closed before its rename,
    // and the signal comes last, when that is done.
    _ended = true;
    _retryTimer.stop();
    _stallTimer.stop();
    _reloadTimer.stop();
    _dropReply();
    _file.close();
    if (_bytes > 0) {
        if (!_folder.rename(_file.fileName(), _path))
            qCWarning(lcRecorder) << "could not rename" << _file.fileName();
    } else {
        _folder.remove(_file.fileName());
    }
    emit finished(state, error);
}
