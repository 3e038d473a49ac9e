#pragma once

#include "player/playback_engine.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <chrono>

// The stream information panel's state: open or closed, and while open the engine's stream
// information read again on every tick, as rows and a verdict ready to draw.
class InfoPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged FINAL)
    // Each {labelKey, value}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY infoChanged FINAL)
    Q_PROPERTY(QString verdictKey READ verdictKey NOTIFY infoChanged FINAL)
    // "loading", "warning" or "good": the verdict's colour.
    Q_PROPERTY(QString verdictTone READ verdictTone NOTIFY infoChanged FINAL)

public:
    InfoPanel(PlaybackEngine* engine, std::chrono::milliseconds pollEvery,
              QObject* parent = nullptr);

    bool visible() const { return _visible; }
    QVariantMap info() const { return _info; }
    QVariantList rows() const;
    QString verdictKey() const;
    QString verdictTone() const;

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void close();

signals:
    void visibleChanged();
    void infoChanged();

private:
    void _poll();

    QPointer<PlaybackEngine> _engine;
    QTimer _timer;
    bool _visible = false;
    QVariantMap _info;
    bool _buffering = false;
};
