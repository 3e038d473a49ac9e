#pragma once

#include "controllers/screen_options.h"
#include "l10n/play_error_message.h"
#include "l10n/translator.h"
#include "player/info_panel.h"
#include "player/mpv_engine.h"
#include "player/overlay_controller.h"
#include "player/player_session.h"
#include "player/track_chooser.h"
#include "services/accounts/account_session.h"
#include "services/faults/fault_reporter.h"
#include "services/panel/panel_sync.h"
#include "services/settings/settings.h"
#include "services/update/update_gate.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantList>
#include <QWindow>
#include <memory>

struct EngineOptions;

class BackgroundWatch;
class LockedCategories;
Q_MOC_INCLUDE("services/parental/locked_categories.h")
class MprisService;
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
    // The services the player works with, handed in by the screen. The engine is made with the
    // viewer's settings the moment they arrive, before the session.
    Q_PROPERTY(Settings* settings READ settings WRITE setSettings NOTIFY servicesChanged FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY servicesChanged FINAL)
    Q_PROPERTY(AccountSession* accountSession READ accountSession WRITE setAccountSession NOTIFY
                   servicesChanged FINAL)
    Q_PROPERTY(PanelSync* panelSync READ panelSync WRITE setPanelSync NOTIFY servicesChanged FINAL)
    Q_PROPERTY(FaultReporter* faults READ faults WRITE setFaults NOTIFY servicesChanged FINAL)
    Q_PROPERTY(
        UpdateGate* updateGate READ updateGate WRITE setUpdateGate NOTIFY servicesChanged FINAL)
    Q_PROPERTY(ScreenOptions* options READ options WRITE setOptions NOTIFY servicesChanged FINAL)
    // Zapping skips the channels of locked categories.
    Q_PROPERTY(LockedCategories* locked MEMBER _locked NOTIFY servicesChanged FINAL)
    Q_PROPERTY(MpvEngine* engine READ engine NOTIFY engineChanged FINAL)
    // Made once QML has set the parameters.
    Q_PROPERTY(PlayerSession* session READ session NOTIFY sessionChanged FINAL)
    // Video is moving: the display must stay awake.
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged FINAL)
    // Made with the session.
    Q_PROPERTY(OverlayController* overlay READ overlay NOTIFY sessionChanged FINAL)
    Q_PROPERTY(InfoPanel* info READ info NOTIFY sessionChanged FINAL)
    Q_PROPERTY(TrackChooser* tracks READ tracks NOTIFY sessionChanged FINAL)
    // The error view's text in the viewer's language, and the support number its chat button
    // is for (empty: no button).
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged FINAL)
    Q_PROPERTY(QString errorSupport READ errorSupport NOTIFY errorChanged FINAL)
    // The screen's window: playback pauses when it is minimised or hidden.
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged FINAL)

public:
    explicit PlayerController(QObject* parent = nullptr);
    ~PlayerController() override;

    Settings* settings() const { return _settings; }
    void setSettings(Settings* settings);
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator);
    AccountSession* accountSession() const { return _accountSession; }
    void setAccountSession(AccountSession* session);
    PanelSync* panelSync() const { return _panelSync; }
    void setPanelSync(PanelSync* panel);
    FaultReporter* faults() const { return _faults; }
    void setFaults(FaultReporter* faults);
    UpdateGate* updateGate() const { return _updateGate; }
    void setUpdateGate(UpdateGate* gate);
    ScreenOptions* options() const { return _options; }
    void setOptions(ScreenOptions* options);

    MpvEngine* engine() const { return _engine.get(); }
    PlayerSession* session() const { return _session; }
    bool playing() const { return _playing; }
    OverlayController* overlay() const { return _overlay; }
    InfoPanel* info() const { return _info; }
    TrackChooser* tracks() const { return _tracks; }
    QString errorText() const { return _error.text; }
    QString errorSupport() const { return _error.support; }
    QWindow* window() const { return _window; }
    void setWindow(QWindow* window);

    // Moves the focus among row's controls by step in screen order, left to right whatever
    // the language; stays at either end. False when no control of the row has the focus.
    Q_INVOKABLE bool moveInRow(QQuickItem* row, int step) const;

    // Ends playback now (the screen is closing); the resume position is saved after it.
    Q_INVOKABLE void close();

    void classBegin() override;
    void componentComplete() override;

signals:
    void paramsChanged();
    void servicesChanged();
    void engineChanged();
    void sessionChanged();
    void playingChanged();
    void errorChanged();
    void windowChanged();
    // The desktop's media controls asked to stop: the screen closes.
    void stopRequested();

private:
    void _makeEngine(const EngineOptions& options);
    void _onEngineChanged();
    void _updateError();

    QVariantList _items;
    int _index = 0;
    bool _live = false;
    qint64 _start = -1;
    bool _playing = false;
    PlayError::Message _error;

    QPointer<Settings> _settings;
    QPointer<Translator> _translator;
    QPointer<AccountSession> _accountSession;
    QPointer<PanelSync> _panelSync;
    QPointer<FaultReporter> _faults;
    QPointer<UpdateGate> _updateGate;
    QPointer<ScreenOptions> _options;
    LockedCategories* _locked = nullptr;

    std::unique_ptr<MpvEngine> _engine;
    PlayerContext* _context = nullptr;
    PlayerSession* _session = nullptr;
    InfoPanel* _info = nullptr;
    TrackChooser* _tracks = nullptr;
    OverlayController* _overlay = nullptr;
    MprisService* _mpris = nullptr;
    QPointer<QWindow> _window;
    BackgroundWatch* _background = nullptr;
};

// The player's parts as property types in QML, and the key outcomes as
// `OverlayController.FocusPlay`.
struct OverlayControllerForeign {
    Q_GADGET
    QML_FOREIGN(OverlayController)
    QML_NAMED_ELEMENT(OverlayController)
    QML_UNCREATABLE("made by PlayerController")
};

struct InfoPanelForeign {
    Q_GADGET
    QML_FOREIGN(InfoPanel)
    QML_NAMED_ELEMENT(InfoPanel)
    QML_UNCREATABLE("made by PlayerController")
};

struct TrackChooserForeign {
    Q_GADGET
    QML_FOREIGN(TrackChooser)
    QML_NAMED_ELEMENT(TrackChooser)
    QML_UNCREATABLE("made by PlayerController")
};
