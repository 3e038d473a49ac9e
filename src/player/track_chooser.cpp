/*
 * Copies the engine's tracks into lists for a chooser and passes the picks back to the engine.
 * Engine changes only update whether there is a choice; the lists change on refresh() alone. An
 * index given to a choose method therefore counts into the lists of the last refresh(), not into
 * what the engine holds now.
 */
#include "player/track_chooser.h"

#include "services/async.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTracks, "ombrix.tracks")

namespace {

QVariantList toList(const EngineTracks& tracks) {
    QVariantList list;
    for (const EngineTrack& track : tracks)
        list.append(QVariantMap{{QStringLiteral("id"), track.id},
                                {QStringLiteral("label"), track.label},
                                {QStringLiteral("selected"), track.selected}});
    return list;
}

// A refused switch is only worth a line in the log: the chooser has closed already.
void logFailure(QFuture<void> future, QObject* context) {
    whenFinished(context, future, [](QFuture<void> done) {
        try {
            // The future has already finished, so this does not block; it is here to rethrow a
            // stored exception.
            done.waitForFinished();
        } catch (const std::exception& e) {
            qCWarning(lcTracks) << "track switch refused:" << e.what();
        }
    });
}

} // namespace

TrackChooser::TrackChooser(PlaybackEngine* engine, QObject* parent)
    : QObject(parent), _engine(engine) {
    if (_engine)
        connect(_engine, &PlaybackEngine::changed, this, &TrackChooser::_onEngineChanged);
    // Run once by hand, so tracks the engine already has count before its first signal.
    _onEngineChanged();
}

QVariantList TrackChooser::audio() const {
    return toList(_audio);
}

QVariantList TrackChooser::subtitles() const {
    return toList(_subtitles);
}

void TrackChooser::_onEngineChanged() {
    const bool choice = _engine && hasChoice(_engine->audioTracks(), _engine->subtitleTracks());
    if (choice == _hasChoice)
        return;
    _hasChoice = choice;
    emit hasChoiceChanged();
}

void TrackChooser::refresh() {
    if (!_engine)
        return;
    _audio = _engine->audioTracks();
    _subtitles = _engine->subtitleTracks();
    _subtitlesOff = _engine->subtitlesOff();
    emit tracksChanged();
}

void TrackChooser::chooseAudio(int index) {
    if (_engine && index >= 0 && index < _audio.size())
        logFailure(_engine->selectAudio(_audio.at(index)), this);
}

void TrackChooser::chooseSubtitle(int index) {
    if (!_engine)
        return;
    // Any negative index means off; one past the end matches neither branch and is ignored.
    if (index < 0)
        logFailure(_engine->selectSubtitle(std::nullopt), this);
    else if (index < _subtitles.size())
        logFailure(_engine->selectSubtitle(_subtitles.at(index)), this);
}
