#include "player/mpv_video_item.h"

#include "player/mpv_video_renderer.h"
#include "services/faults/crash_guard.h"

MpvVideoItem::MpvVideoItem(QQuickItem* parent)
    : QQuickFramebufferObject(parent), _frames(std::make_shared<FrameSignal>(this)) {}

MpvVideoItem::~MpvVideoItem() {
    // The renderer, and with it mpv's frame calls, may outlive us on the render thread.
    _frames->detach();
}

void MpvVideoItem::setPlayer(MpvEngine* player) {
    if (_player == player)
        return;
    _player = player;
    _handle = player ? player->handle() : nullptr;
    _applyView();
    update();
    emit playerChanged();
}

void MpvVideoItem::setFit(FitMode fit) {
    if (_fit == fit)
        return;
    _fit = fit;
    _applyView();
    emit fitChanged();
}

void MpvVideoItem::setSubtitleScale(qreal scale) {
    if (qFuzzyCompare(_subtitleScale, scale))
        return;
    _subtitleScale = scale;
    _applyView();
    emit subtitleScaleChanged();
}

void MpvVideoItem::setKeepAwake(bool keepAwake) {
    if (_inhibitor.active() == keepAwake)
        return;
    _inhibitor.setActive(keepAwake);
    emit keepAwakeChanged();
}

ViewStyle MpvVideoItem::viewStyle() const {
    ViewStyle style = ViewStyle::withSubtitleScale(_subtitleScale, _fit);
    if (height() > 0)
        style.viewHeight = height();
    return style;
}

void MpvVideoItem::renderAttached() {
    if (_player)
        _player->attachVideo();
}

void MpvVideoItem::_applyView() {
    if (_player)
        _player->applyView(viewStyle());
}

void MpvVideoItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickFramebufferObject::geometryChange(newGeometry, oldGeometry);
    // Subtitle sizes are given to mpv relative to the view's height.
    if (newGeometry.height() != oldGeometry.height())
        _applyView();
}

QQuickFramebufferObject::Renderer* MpvVideoItem::createRenderer() const {
    // Runs on the scene graph's render thread, which then draws the frames through our code.
    CrashGuard::guardThisThread();
    return new MpvVideoRenderer(_frames);
}
