#include "player/mpv_video_renderer.h"

#include "player/mpv_video_item.h"

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <mpv/render_gl.h>

Q_LOGGING_CATEGORY(lcVideo, "ombrix.video")

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* gl = QOpenGLContext::currentContext();
    return gl ? reinterpret_cast<void*>(gl->getProcAddress(name)) : nullptr;
}

} // namespace

void FrameSignal::ring() {
    QMutexLocker locked(&_lock);
    if (_item)
        QMetaObject::invokeMethod(_item, &QQuickItem::update, Qt::QueuedConnection);
}

void FrameSignal::attached() {
    QMutexLocker locked(&_lock);
    // Posted to the item, so it is dropped if the item goes first.
    if (auto* item = static_cast<MpvVideoItem*>(_item))
        QMetaObject::invokeMethod(
            item, [item] { item->renderAttached(); }, Qt::QueuedConnection);
}

void FrameSignal::detach() {
    QMutexLocker locked(&_lock);
    _item = nullptr;
}

MpvVideoRenderer::MpvVideoRenderer(std::shared_ptr<FrameSignal> frames)
    : _frames(std::move(frames)) {}

MpvVideoRenderer::~MpvVideoRenderer() {
    _free();
}

void MpvVideoRenderer::synchronize(QQuickFramebufferObject* item) {
    _wanted = static_cast<MpvVideoItem*>(item)->handle();
}

void MpvVideoRenderer::_create() {
    _handle = _wanted;
    if (!_handle)
        return;
    mpv_opengl_init_params gl{procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int status = mpv_render_context_create(&_context, _handle.get(), params);
        status < 0) {
        qCWarning(lcVideo) << "no video: mpv's render context failed:" << mpv_error_string(status);
        _context = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(
        _context, [](void* frames) { static_cast<FrameSignal*>(frames)->ring(); }, _frames.get());
    _frames->attached();
}

void MpvVideoRenderer::_free() {
    // Once this returns mpv makes no more calls to the frame signal; only then may the handle
    // (perhaps the last share of mpv) go.
    if (_context)
        mpv_render_context_free(_context);
    _context = nullptr;
    _handle.reset();
}

void MpvVideoRenderer::render() {
    if (_wanted != _handle) {
        _free();
        _create();
    }
    if (!_context)
        return;
    QOpenGLFramebufferObject* target = framebufferObject();
    mpv_opengl_fbo fbo{int(target->handle()), target->width(), target->height(), 0};
    // Qt's framebuffer is already the right way up for the scene graph.
    int flipY = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(_context, params);
    // mpv leaves its own GL state behind; the scene graph expects its own.
    QQuickOpenGLUtils::resetOpenGLState();
}
