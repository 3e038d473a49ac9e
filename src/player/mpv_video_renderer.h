#pragma once

#include "player/mpv_engine.h"

#include <QMutex>
#include <QQuickFramebufferObject>

struct mpv_render_context;
class QQuickItem;

// Hands mpv's "new frame" calls, made on mpv's own threads, to the item as a queued update.
// The item detaches itself when it goes; the renderer keeps this alive until mpv can no longer
// call it.
class FrameSignal {
public:
    explicit FrameSignal(QQuickItem* item) : _item(item) {}
    void ring();
    // The render context exists: the engine may open videos now.
    void attached();
    void detach();

private:
    QMutex _lock;
    QQuickItem* _item;
};

// Draws mpv's picture into the item's framebuffer, on the render thread. It owns the render
// context and a share of the mpv handle, so mpv outlives the context whichever of the item and
// the engine goes first.
class MpvVideoRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvVideoRenderer(std::shared_ptr<FrameSignal> frames);
    ~MpvVideoRenderer() override;

protected:
    void synchronize(QQuickFramebufferObject* item) override;
    void render() override;

private:
    void _create();
    void _free();

    std::shared_ptr<FrameSignal> _frames;
    MpvEngine::Handle _wanted; // the item's handle, copied while the item waits
    MpvEngine::Handle _handle; // the one the context was made for
    mpv_render_context* _context = nullptr;
};
