/*
 * Answers D-Bus calls and property reads by passing them on to the service and its overlay. The
 * overlay is fetched anew on each call and may be null, in which case controls do nothing and
 * getters fall back to zero or false. D-Bus counts time in microseconds and the player in
 * milliseconds, so the conversion happens here, in both directions.
 */
#include "player/mpris_adaptors.h"

#include "player/mpris_service.h"
#include "player/overlay_controller.h"
#include "player/player_session.h"

namespace {

constexpr qlonglong kMicrosPerMs = 1000;

} // namespace

MprisRootAdaptor::MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service) {}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), _service(service) {}

QString MprisPlayerAdaptor::playbackStatus() const {
    return _service->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return _service->metadata();
}

qlonglong MprisPlayerAdaptor::position() const {
    const OverlayController* overlay = _service->overlay();
    // An engine at 1500 ms is reported as 1500000.
    return overlay && overlay->engine() ? overlay->engine()->position().count() * kMicrosPerMs : 0;
}

bool MprisPlayerAdaptor::canStep() const {
    const OverlayController* overlay = _service->overlay();
    return overlay && overlay->canStep();
}

bool MprisPlayerAdaptor::canSeek() const {
    const OverlayController* overlay = _service->overlay();
    return overlay && !overlay->live() && overlay->seekEnabled();
}

void MprisPlayerAdaptor::Next() {
    if (OverlayController* overlay = _service->overlay())
        overlay->step(1);
}

void MprisPlayerAdaptor::Previous() {
    if (OverlayController* overlay = _service->overlay())
        overlay->step(-1);
}

void MprisPlayerAdaptor::Pause() {
    if (OverlayController* overlay = _service->overlay())
        overlay->pause();
}

void MprisPlayerAdaptor::PlayPause() {
    if (OverlayController* overlay = _service->overlay())
        overlay->togglePlay();
}

void MprisPlayerAdaptor::Stop() {
    _service->requestStop();
}

void MprisPlayerAdaptor::Play() {
    if (OverlayController* overlay = _service->overlay())
        overlay->play();
}

void MprisPlayerAdaptor::Seek(qlonglong offset) {
    OverlayController* overlay = _service->overlay();
    if (!overlay || overlay->live())
        return;
    // The division drops the fraction toward zero: an offset of -2500900 seeks back by 2500 ms.
    overlay->seekBy(offset / kMicrosPerMs);
    // Clients work out the position themselves between reads, so a jump has to be announced.
    emit Seeked(position());
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    OverlayController* overlay = _service->overlay();
    // A position meant for an item that is no longer playing is ignored, as MPRIS asks.
    if (!overlay || !canSeek() ||
        trackId.path() != metadata().value("mpris:trackid").value<QDBusObjectPath>().path())
        return;
    // MPRIS wants a position outside the track ignored, not clamped. With a seekMax of 60000,
    // 60000000 is accepted and 61000000 is dropped.
    if (position < 0 || position / kMicrosPerMs > qlonglong(overlay->seekMax()))
        return;
    overlay->seekTo(double(position / kMicrosPerMs));
    emit Seeked(this->position());
}
