#pragma once

#include "player/mpv_engine.h"
#include "player/player_session.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantList>
#include <memory>

class PlayerContext;

// The player screen's C++ side: builds the engine from the settings and the playback session
// from the screen's parameters once QML has set them, and ends both when the screen closes.
// The screen reads the session's state and the engine's playing flag; it decides nothing.
class PlayerController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Each a PlayItem's map form; at least one.
    Q_PROPERTY(QVariantList items MEMBER _items NOTIFY paramsChanged FINAL)
    Q_PROPERTY(int index MEMBER _index NOTIFY paramsChanged FINAL)
    Q_PROPERTY(bool live MEMBER _live NOTIFY paramsChanged FINAL)
    // Resume position of the first item in milliseconds; below zero: from the beginning.
    Q_PROPERTY(qint64 start MEMBER _start NOTIFY paramsChanged FINAL)
    Q_PROPERTY(MpvEngine* engine READ engine CONSTANT FINAL)
    // Made once QML has set the parameters.
    Q_PROPERTY(PlayerSession* session READ session NOTIFY sessionChanged FINAL)
    // Video is moving: the display must stay awake.
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged FINAL)

public:
    explicit PlayerController(QObject* parent = nullptr);
    ~PlayerController() override;

    MpvEngine* engine() const { return _engine.get(); }
    PlayerSession* session() const { return _session; }
    bool playing() const { return _playing; }

    // Ends playback now (the screen is closing); the resume position is saved after it.
    Q_INVOKABLE void close();

    void classBegin() override;
    void componentComplete() override;

signals:
    void paramsChanged();
    void sessionChanged();
    void playingChanged();

private:
    void _onEngineChanged();

    QVariantList _items;
    int _index = 0;
    bool _live = false;
    qint64 _start = -1;
    bool _playing = false;

    // Made before any binding runs, so that the video item finds it at once.
    std::unique_ptr<MpvEngine> _engine;
    PlayerContext* _context = nullptr;
    PlayerSession* _session = nullptr;
};
