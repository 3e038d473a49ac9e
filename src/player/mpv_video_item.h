#pragma once

#include "player/fit_mode.h"
#include "player/mpv_engine.h"
#include "player/screen_saver_inhibitor.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

class FrameSignal;

// The engine's picture in the scene. It only renders and styles the view; what plays is the
// engine's business. Keeps mpv alive until its render context is gone.
class MpvVideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MpvVideo)
    Q_PROPERTY(MpvEngine* player READ player WRITE setPlayer NOTIFY playerChanged REQUIRED FINAL)
    Q_PROPERTY(VideoFit::FitMode fit READ fit WRITE setFit NOTIFY fitChanged FINAL)
    Q_PROPERTY(qreal subtitleScale READ subtitleScale WRITE setSubtitleScale NOTIFY
                   subtitleScaleChanged FINAL)
    // Holds off the screen saver while true; the screen decides when (playing, not buffering).
    Q_PROPERTY(bool keepAwake READ keepAwake WRITE setKeepAwake NOTIFY keepAwakeChanged FINAL)

public:
    explicit MpvVideoItem(QQuickItem* parent = nullptr);
    ~MpvVideoItem() override;

    MpvEngine* player() const { return _player; }
    void setPlayer(MpvEngine* player);
    FitMode fit() const { return _fit; }
    void setFit(FitMode fit);
    qreal subtitleScale() const { return _subtitleScale; }
    void setSubtitleScale(qreal scale);
    bool keepAwake() const { return _inhibitor.active(); }
    void setKeepAwake(bool keepAwake);

    // Read by the renderer while this item waits for it.
    MpvEngine::Handle handle() const { return _handle; }
    ViewStyle viewStyle() const;

    Renderer* createRenderer() const override;
    // From the renderer, once mpv has somewhere to draw.
    void renderAttached();

signals:
    void playerChanged();
    void fitChanged();
    void subtitleScaleChanged();
    void keepAwakeChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void _applyView();

    QPointer<MpvEngine> _player;
    MpvEngine::Handle _handle;
    std::shared_ptr<FrameSignal> _frames;
    FitMode _fit = FitMode::Contain;
    qreal _subtitleScale = 1.0;
    ScreenSaverInhibitor _inhibitor;
};

// The engine as a property type and the fit modes as `FitMode.Cover` in QML.
struct MpvEngineForeign {
    Q_GADGET
    QML_FOREIGN(MpvEngine)
    QML_ANONYMOUS
};

namespace VideoFitForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(VideoFit)
QML_NAMED_ELEMENT(FitMode)
} // namespace VideoFitForeign
