#pragma once

#include "controllers/matches/match_list_model.h"
#include "l10n/translator.h"
#include "models/match_day.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <optional>

class PanelSync;
Q_MOC_INCLUDE("services/panel/panel_sync.h")

// The matches screen's feed: fetched from the panel when the screen opens and every minute
// while it stays open. A failed refresh keeps the last good feed; the panel's own "error"
// replaces it.
class MatchesController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(PanelSync* panelSync READ panelSync WRITE setPanelSync NOTIFY panelSyncChanged
                   REQUIRED FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY translatorChanged FINAL)
    Q_PROPERTY(MatchListModel* matches READ matches CONSTANT FINAL)
    // "loading" (nothing fetched yet), "error", "off", "empty" or "list".
    Q_PROPERTY(QString state READ state NOTIFY changed FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    // The feed's update time in its zone ("9:05 PM"); empty when it has none.
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY changed FINAL)

public:
    explicit MatchesController(QObject* parent = nullptr);

    PanelSync* panelSync() const { return _panelSync; }
    void setPanelSync(PanelSync* panelSync);
    // Where the interface language comes from; QML finds it through start-up.
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator);
    // Tests shorten the minute between refreshes.
    void setRefreshInterval(std::chrono::milliseconds interval) { _timer.setInterval(interval); }
    bool refreshing() const { return _timer.isActive(); }

    MatchListModel* matches() { return &_matches; }
    QString state() const;
    bool loading() const { return _loading; }
    QString updatedText() const;

    // Fetches the feed unless a fetch is already running.
    Q_INVOKABLE void load();
    // Opening: the first fetch and the refresh timer.
    void start();
    // Leaving: no more refreshes; a fetch on its way still lands.
    Q_INVOKABLE void stop() { _timer.stop(); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void panelSyncChanged();
    void translatorChanged();
    void changed();

private:
    QString _lang() const;
    void _present();

    QPointer<PanelSync> _panelSync;
    QPointer<Translator> _translator;
    MatchListModel _matches;
    QTimer _timer;
    std::optional<MatchDay> _day;
    bool _loaded = false;
    bool _loading = false;
};
