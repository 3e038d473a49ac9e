#include "player/mpv_engine.h"

#include "player/mpv_names.h"
#include "player/stream_info.h"
#include "services/async.h"
#include "services/logging/log_scrubber.h"

#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <mpv/client.h>

Q_LOGGING_CATEGORY(lcMpv, "ombrix.mpv")

namespace {

using namespace mpv_names;

QString nodeString(const mpv_node& node) {
    switch (node.format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_INT64:
        return QString::number(node.u.int64);
    default:
        return {};
    }
}

struct Observed {
    const char* name;
    mpv_format format;
};

constexpr Observed kObserved[] = {
    {kTimePos, MPV_FORMAT_DOUBLE},
    {kDuration, MPV_FORMAT_DOUBLE},
    {kPause, MPV_FORMAT_FLAG},
    {kPausedForCache, MPV_FORMAT_FLAG},
    {kCoreIdle, MPV_FORMAT_FLAG},
    {kIdleActive, MPV_FORMAT_FLAG},
    {kTrackList, MPV_FORMAT_NODE},
    {kAid, MPV_FORMAT_STRING},
    {kSid, MPV_FORMAT_STRING},
    {kWidth, MPV_FORMAT_INT64},
    {kHeight, MPV_FORMAT_INT64},
    {kSeekable, MPV_FORMAT_FLAG},
    {kPartiallySeekable, MPV_FORMAT_FLAG},
};

// Read as text so that streamInfo answers from the last reported values without asking mpv.
constexpr const char* kInfoProperties[] = {
    kContainerFps,      kEstimatedVfFps, kVideoCodec,           kVideoBitrate,   kAudioCodecName,
    kAudioChannelCount, kCacheSpeed,     kDemuxerCacheDuration, kFrameDropCount, kHwdecCurrent,
};

// Replies to observed properties carry 0; our own commands carry their promise's number.
constexpr quint64 kObservation = 0;

PlaybackEngine::Duration fromSeconds(double seconds) {
    return PlaybackEngine::Duration(std::llround(seconds * 1000.0));
}

QByteArray secondsText(PlaybackEngine::Duration d) {
    return QByteArray::number(double(d.count()) / 1000.0, 'f', 3);
}

// mpv sizes subtitles in pixels of a window this tall, scaled to the real one.
constexpr double kMpvReferenceHeight = 720;
// The ranges mpv accepts for the subtitle size and margins.
constexpr double kMaxFontSize = 9000;
constexpr int kMaxMarginX = 300;
constexpr int kMaxMarginY = 600;

QByteArray colourText(quint32 argb) {
    return "#" + QByteArray::number(argb, 16).rightJustified(8, '0').toUpper();
}

} // namespace

MpvEngine::MpvEngine(const EngineOptions& options, QObject* parent) : PlaybackEngine(parent) {
    mpv_handle* raw = mpv_create();
    if (!raw) {
        qCCritical(lcMpv) << "mpv could not be created";
        return;
    }
    _handle = Handle(raw, [](mpv_handle* h) { mpv_terminate_destroy(h); });

    mpv_set_option_string(raw, kVo, options.videoOutput.toUtf8().constData());
    _videoAttached = options.videoOutput != QLatin1String(kVoLibmpv);
    if (!options.audioOutput.isEmpty())
        mpv_set_option_string(raw, kAo, options.audioOutput.toUtf8().constData());
    mpv_set_option_string(raw, kHwdec, options.hardwareDecoding ? kHwdecAuto : kNo);
    // Every request mpv makes for any media of this engine carries our agent.
    mpv_set_option_string(raw, kUserAgent, kOmbrixAgent);
    // Otherwise every failed network open also starts youtube-dl, delaying the error.
    mpv_set_option_string(raw, kYtdl, kNo);
    if (!options.audioLanguage.isEmpty())
        mpv_set_option_string(raw, kAlang, options.audioLanguage.toUtf8().constData());
    if (!options.subtitleLanguage.isEmpty())
        mpv_set_option_string(raw, kSlang, options.subtitleLanguage.toUtf8().constData());

    if (const int status = mpv_initialize(raw); status < 0) {
        qCCritical(lcMpv) << "mpv could not start:" << mpv_error_string(status);
        _handle.reset();
        return;
    }
    mpv_request_log_messages(raw, kLogLevelWarn);
    for (const Observed& o : kObserved)
        mpv_observe_property(raw, kObservation, o.name, o.format);
    for (const char* name : kInfoProperties)
        mpv_observe_property(raw, kObservation, name, MPV_FORMAT_STRING);

    // Called on one of mpv's threads: only queue the drain, never touch mpv from here.
    mpv_set_wakeup_callback(
        raw,
        [](void* self) {
            QMetaObject::invokeMethod(static_cast<MpvEngine*>(self), &MpvEngine::_drain,
                                      Qt::QueuedConnection);
        },
        this);
}

MpvEngine::~MpvEngine() {
    dispose();
}

std::unique_ptr<MpvEngine> MpvEngine::create(const EngineOptions& options) {
    return std::make_unique<MpvEngine>(options);
}

void MpvEngine::dispose() {
    if (!_handle)
        return;
    // Once this returns mpv calls us no more: it takes the same lock as the callback.
    mpv_set_wakeup_callback(_handle.get(), nullptr, nullptr);
    const char* stop[] = {kStop, nullptr};
    mpv_command_async(_handle.get(), kObservation, stop);
    _handle.reset();
    for (const auto& promise : std::as_const(_pending)) {
        promise->setException(EngineError(QStringLiteral("engine disposed")));
        promise->finish();
    }
    _pending.clear();
    if (_heldPromise) {
        _heldPromise->setException(EngineError(QStringLiteral("engine disposed")));
        _heldPromise->finish();
        _heldPromise.reset();
    }
}

void MpvEngine::attachVideo() {
    if (_videoAttached)
        return;
    _videoAttached = true;
    if (!_heldPromise)
        return;
    const auto held = std::exchange(_heldPromise, nullptr);
    whenFinished(this, QFuture<void>(_load(std::exchange(_heldOpen, {}))), [held](QFuture<void> f) {
        try {
            f.waitForFinished();
        } catch (const EngineError& e) {
            held->setException(e);
        }
        held->finish();
    });
    emit changed();
}

void MpvEngine::_drain() {
    while (_handle) {
        const mpv_event* event = mpv_wait_event(_handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        _dispatch(*event);
    }
}

void MpvEngine::_dispatch(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        _onProperty(*static_cast<const mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (event.reply_userdata != kObservation)
            _onReply(event.reply_userdata, event.error);
        break;
    case MPV_EVENT_START_FILE:
        _file = {};
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // Without a sound device mpv plays the picture alone and still names the failed audio
        // output as the reason the file ended: the end itself is judged as a normal one.
        const bool soundOnly = end->error == MPV_ERROR_AO_INIT_FAILED;
        if (end->reason == MPV_END_FILE_REASON_ERROR && !soundOnly) {
            qCWarning(lcMpv) << "playback ended with an error:" << mpv_error_string(end->error);
            emit error();
        } else if (end->reason == MPV_END_FILE_REASON_EOF || soundOnly) {
            if (_endedEarly()) {
                // Stopping short of a known length: the server closed the stream.
                qCWarning(lcMpv) << "the stream ended before its end";
                emit error();
            } else {
                emit ended();
            }
        }
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* log = static_cast<const mpv_event_log_message*>(event.data);
        // "Failed to open http://host/movie/USER/PASS/7.mkv": mpv names what it opens in full.
        const QString text = LogScrubber::scrub(QString::fromUtf8(log->text).trimmed());
        // Only logged: error and even fatal lines also come from failures mpv recovers from by
        // itself (the hardware decoder probe, each audio output tried in turn on a machine
        // without sound). A lost stream shows as the end of the file.
        if (log->log_level <= MPV_LOG_LEVEL_ERROR)
            qCWarning(lcMpv).noquote() << log->prefix << text;
        else
            qCInfo(lcMpv).noquote() << log->prefix << text;
        break;
    }
    case MPV_EVENT_SHUTDOWN:
        // mpv went away under us (it is never asked to quit): answer as a stopped player.
        qCWarning(lcMpv) << "mpv shut down";
        mpv_set_wakeup_callback(_handle.get(), nullptr, nullptr);
        _handle.reset();
        emit error();
        break;
    default:
        break;
    }
}

void MpvEngine::_onProperty(const mpv_event_property& p) {
    const QByteArray name(p.name);
    const bool none = p.format == MPV_FORMAT_NONE || !p.data;
    auto flag = [&] { return !none && *static_cast<int*>(p.data) != 0; };
    auto real = [&] { return none ? 0.0 : *static_cast<double*>(p.data); };
    auto integer = [&] { return none ? qint64(0) : *static_cast<int64_t*>(p.data); };
    auto text = [&] { return none ? QString() : QString::fromUtf8(*static_cast<char**>(p.data)); };

    if (name == kTimePos) {
        const Duration position = fromSeconds(real());
        if (position == _position)
            return;
        _position = position;
        _file.furthest = std::max(_file.furthest, position);
    } else if (name == kDuration) {
        const Duration duration = fromSeconds(real());
        if (duration == _duration)
            return;
        _duration = duration;
    } else if (name == kPause) {
        _paused = flag();
    } else if (name == kPausedForCache) {
        _pausedForCache = flag();
    } else if (name == kCoreIdle) {
        _coreIdle = flag();
    } else if (name == kIdleActive) {
        _idleActive = flag();
    } else if (name == kSeekable) {
        _seekable = flag();
    } else if (name == kPartiallySeekable) {
        _partiallySeekable = flag();
    } else if (name == kAid) {
        _aid = text();
    } else if (name == kSid) {
        _sid = text();
    } else if (name == kWidth) {
        _width = integer();
        return;
    } else if (name == kHeight) {
        _height = integer();
        return;
    } else if (name == kTrackList) {
        _tracks.clear();
        const auto* list = none ? nullptr : static_cast<const mpv_node*>(p.data);
        if (list && list->format == MPV_FORMAT_NODE_ARRAY) {
            for (int i = 0; i < list->u.list->num; ++i) {
                const mpv_node& entry = list->u.list->values[i];
                if (entry.format != MPV_FORMAT_NODE_MAP)
                    continue;
                Track track;
                const mpv_node_list* map = entry.u.list;
                for (int k = 0; k < map->num; ++k) {
                    const QByteArray key(map->keys[k]);
                    const mpv_node& value = map->values[k];
                    if (key == kTrackId)
                        track.id = nodeString(value);
                    else if (key == kTrackType)
                        track.type = nodeString(value);
                    else if (key == kTrackTitle)
                        track.title = nodeString(value);
                    else if (key == kTrackLang)
                        track.language = nodeString(value);
                    else if (key == kTrackSelected)
                        track.selected = value.format == MPV_FORMAT_FLAG && value.u.flag;
                }
                _tracks.append(track);
            }
        }
    } else {
        if (none)
            _info.remove(name);
        else
            _info.insert(name, text());
        return; // stream information is read on demand, not announced
    }
    // The length as mpv knows it, sought through or not: a film served without byte ranges
    // has one too.
    if (_duration > Duration(0))
        _file.length = _duration;
    emit changed();
}

PlaybackEngine::Duration MpvEngine::duration() const {
    // On a live stream mpv reports the end of what it has cached, which grows as it plays;
    // only a stream that can be sought as a whole has a length.
    return _seekable && !_partiallySeekable ? _duration : Duration(0);
}

bool MpvEngine::buffering() const {
    if (!_handle)
        return false;
    if (_heldPromise)
        return true;
    // Between loadfile and the first frame the core idles without being paused or stopped.
    return _pausedForCache || (_coreIdle && !_paused && !_idleActive);
}

bool MpvEngine::_endedEarly() const {
    // Within this much of its length a film counts as played to the end.
    constexpr Duration kEndSlack{3000};
    return _file.length > Duration(0) && _file.furthest < _file.length - kEndSlack;
}

quint64 MpvEngine::_track(QPromise<void>&& promise) {
    const quint64 id = _nextReply++;
    _pending.insert(id, std::make_shared<QPromise<void>>(std::move(promise)));
    return id;
}

void MpvEngine::_onReply(quint64 id, int status) {
    const auto promise = _pending.take(id);
    if (!promise)
        return;
    if (status < 0) {
        qCWarning(lcMpv) << "mpv refused a request:" << mpv_error_string(status);
        promise->setException(EngineError(QString::fromUtf8(mpv_error_string(status))));
    }
    promise->finish();
}

QFuture<void> MpvEngine::_failed(const QString& message) {
    QPromise<void> promise;
    promise.start();
    promise.setException(EngineError(message));
    promise.finish();
    return promise.future();
}

QFuture<void> MpvEngine::_command(const QList<QByteArray>& args) {
    if (!_handle)
        return _failed(QStringLiteral("engine disposed"));
    QPromise<void> promise;
    promise.start();
    QFuture<void> future = promise.future();
    const quint64 id = _track(std::move(promise));
    std::vector<const char*> argv;
    for (const QByteArray& arg : args)
        argv.push_back(arg.constData());
    argv.push_back(nullptr);
    // mpv copies the arguments before returning.
    if (const int status = mpv_command_async(_handle.get(), id, argv.data()); status < 0)
        _onReply(id, status);
    return future;
}

QFuture<void> MpvEngine::_setString(const char* name, const QByteArray& value) {
    if (!_handle)
        return _failed(QStringLiteral("engine disposed"));
    QPromise<void> promise;
    promise.start();
    QFuture<void> future = promise.future();
    const quint64 id = _track(std::move(promise));
    const char* data = value.constData();
    if (const int status =
            mpv_set_property_async(_handle.get(), id, name, MPV_FORMAT_STRING, &data);
        status < 0)
        _onReply(id, status);
    return future;
}

void MpvEngine::_setView(const char* name, const QByteArray& value) {
    whenFinished(this, _setString(name, value), [name, value](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (const EngineError& e) {
            qCWarning(lcMpv) << "view setting" << name << value << "not taken:" << e.message();
        }
    });
}

void MpvEngine::applyView(const ViewStyle& style) {
    const double scale = style.viewHeight > 0 ? kMpvReferenceHeight / style.viewHeight : 1.0;
    // Cover keeps the proportions and crops to fill; fill stretches.
    _setView(kKeepaspect, style.fit == FitMode::Fill ? kNo : kYes);
    _setView(kPanscan, style.fit == FitMode::Cover ? "1.0" : "0.0");
    _setView(kSubFont, style.fontFamily.toUtf8());
    _setView(kSubFontSize,
             QByteArray::number(std::clamp(style.fontSize * scale, 1.0, kMaxFontSize), 'f', 2));
    _setView(kSubColor, colourText(style.textColour));
    _setView(kSubBackColor, colourText(style.background));
    // Plain text on its box: mpv would otherwise outline every letter in black.
    _setView(kSubBorderSize, "0");
    _setView(kSubMarginX, QByteArray::number(
                              std::clamp(int(std::lround(style.marginX * scale)), 0, kMaxMarginX)));
    _setView(kSubMarginY, QByteArray::number(std::clamp(
                              int(std::lround(style.marginBottom * scale)), 0, kMaxMarginY)));
    _setView(kSubAlignX, kCenter);
}

QFuture<void> MpvEngine::open(const QString& address, std::optional<Duration> start) {
    Opening opening{address.toUtf8(), start};
    if (_videoAttached || !_handle)
        return _load(std::move(opening));
    // A newer opening replaces the one still waiting for the picture's render context.
    if (_heldPromise)
        _heldPromise->finish();
    _heldOpen = std::move(opening);
    _heldPromise = std::make_shared<QPromise<void>>();
    _heldPromise->start();
    QFuture<void> future = _heldPromise->future();
    emit changed();
    return future;
}

Async<void> MpvEngine::_load(Opening opening) {
    // The start goes through its property, not loadfile's per-file options: libmpv 0.38 put
    // an index before those, where older versions read the options. Requests may be reordered,
    // so the file loads once mpv has taken its start.
    const quint64 load = ++_loads;
    const QByteArray start = opening.start ? secondsText(*opening.start) : QByteArray(kNone);
    const QList<QByteArray> loadfile{QByteArray(kLoadfile), opening.address, QByteArray(kReplace)};
    co_await _setString(kStart, start);
    if (load != _loads)
        co_return; // a later opening replaced this one
    co_await _command(loadfile);
}

QFuture<void> MpvEngine::playOrPause() {
    return _command({kCycle, kPause});
}

QFuture<void> MpvEngine::pause() {
    return _setString(kPause, kYes);
}

QFuture<void> MpvEngine::seek(Duration position) {
    // A seek to the end reaches it as surely as playing there: the end that follows is no cut.
    _file.furthest = std::max(_file.furthest, position);
    return _command({kSeek, secondsText(position), kAbsolute});
}

EngineTracks MpvEngine::_tracksOf(const QString& type, const QString& current) const {
    EngineTracks tracks;
    for (const Track& t : _tracks) {
        if (t.type != type || t.id == QLatin1String(kAuto) || t.id == QLatin1String(kNo))
            continue;
        tracks.append({t.id, EngineTrack::labelFor(t.id, t.title, t.language),
                       t.selected || t.id == current});
    }
    return tracks;
}

bool MpvEngine::_hasTrack(const QString& type, const QString& id) const {
    return std::any_of(_tracks.cbegin(), _tracks.cend(),
                       [&](const Track& t) { return t.type == type && t.id == id; });
}

EngineTracks MpvEngine::audioTracks() const {
    return _tracksOf(QLatin1String(kTypeAudio), _aid);
}

EngineTracks MpvEngine::subtitleTracks() const {
    return _tracksOf(QLatin1String(kTypeSub), _sid);
}

QFuture<void> MpvEngine::selectAudio(const EngineTrack& track) {
    if (!_hasTrack(QLatin1String(kTypeAudio), track.id))
        return _failed(QStringLiteral("no audio track ") + track.id);
    const Duration at = _position;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> future = done->future();
    _setString(kAid, track.id.toUtf8());
    // The new track's decoder starts behind; seeking back lines it up with the picture.
    QTimer::singleShot(_reseekDelay, this, [this, at, done] {
        whenFinished(this, _command({kSeek, secondsText(at), kAbsolute}), [done](QFuture<void> f) {
            try {
                f.waitForFinished();
            } catch (const EngineError& e) {
                done->setException(e);
            }
            done->finish();
        });
    });
    return future;
}

QFuture<void> MpvEngine::selectSubtitle(const std::optional<EngineTrack>& track) {
    if (!track)
        return _setString(kSid, kNo);
    if (!_hasTrack(QLatin1String(kTypeSub), track->id))
        return _failed(QStringLiteral("no subtitle track ") + track->id);
    return _setString(kSid, track->id.toUtf8());
}

QVariantMap MpvEngine::streamInfo() const {
    return streamInfoFrom(_width, _height, _info);
}
