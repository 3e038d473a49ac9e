#pragma once

#include "controllers/home/poster_strip_model.h"
#include "controllers/screen_options.h"
#include "l10n/translator.h"
#include "models/series.h"
#include "models/vod_stream.h"
#include "services/panel/panel_sync.h"
#include "services/settings/settings.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>
#include <chrono>
#include <functional>

class AccountSession;
class LockedCategories;
Q_MOC_INCLUDE("services/accounts/account_session.h")
Q_MOC_INCLUDE("services/parental/locked_categories.h")

// What the home tab shows: the greeting, the favourites count, the panel's notice, "Last
// watched" from the personal library and "Recently added" from the catalogue. Follows the session
// and the library; "Recently added" is worked out once for the life of the tab.
class HomeTabController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    Q_PROPERTY(PanelSync* panelSync READ panelSync WRITE setPanelSync NOTIFY panelSyncChanged FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY translatorChanged FINAL)
    // The live stream format of the last channels' addresses.
    Q_PROPERTY(Settings* settings READ settings WRITE setSettings NOTIFY settingsChanged FINAL)
    // Where the wait before "Recently added" comes from.
    Q_PROPERTY(ScreenOptions* options READ options WRITE setOptions NOTIFY optionsChanged FINAL)
    // The strips leave out the titles of what the parental lock keeps closed.
    Q_PROPERTY(LockedCategories* locked READ locked WRITE setLocked NOTIFY lockedChanged FINAL)
    Q_PROPERTY(QString greetingTitle READ greetingTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString greetingText READ greetingText NOTIFY changed FINAL)
    Q_PROPERTY(QString version READ version CONSTANT FINAL)
    Q_PROPERTY(int favoriteCount READ favoriteCount NOTIFY changed FINAL)
    Q_PROPERTY(bool hasNotice READ hasNotice NOTIFY changed FINAL)
    Q_PROPERTY(QString noticeTitle READ noticeTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed FINAL)
    Q_PROPERTY(PosterStripModel* lastChannels READ lastChannels CONSTANT FINAL)
    Q_PROPERTY(PosterStripModel* lastWatched READ lastWatched CONSTANT FINAL)
    Q_PROPERTY(PosterStripModel* recentlyAdded READ recentlyAdded CONSTANT FINAL)

public:
    static constexpr int kNewArrivals = 20;
    static constexpr int kLastChannels = 2;

    explicit HomeTabController(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    PanelSync* panelSync() const { return _panelSync; }
    void setPanelSync(PanelSync* panelSync);
    // The local clock of the greeting (tests fix it).
    void setClock(std::function<QDateTime()> now);
    // The wait before "Recently added" is loaded, so opening home stays smooth.
    void setArrivalsDelay(std::chrono::milliseconds delay) { _arrivalsDelay = delay; }
    // Where the built-in greetings are translated.
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator);
    Settings* settings() const { return _settings; }
    void setSettings(Settings* settings);
    ScreenOptions* options() const { return _options; }
    void setOptions(ScreenOptions* options);
    LockedCategories* locked() const;
    void setLocked(LockedCategories* locked);

    // Shown as they are: the panel's texts as sent (only "{name}" filled in), else the built-in
    // greetings in the interface's language.
    QString greetingTitle() const;
    QString greetingText() const;
    static QString version() { return QStringLiteral(OMBRIX_VERSION); }
    int favoriteCount() const;
    bool hasNotice() const;
    QString noticeTitle() const;
    QString noticeText() const;
    PosterStripModel* lastChannels() { return &_lastChannels; }
    PosterStripModel* lastWatched() { return &_lastWatched; }
    PosterStripModel* recentlyAdded() { return &_recentlyAdded; }
    // The channels of "Last watched" as the player's zapping list, in the strip's order.
    Q_INVOKABLE QVariantList channelItems() const;
    // Takes a tile of "Last watched" off the viewer's recents: a channel (kind "live", its row
    // among the channels) or a film or series (its row among the posters).
    Q_INVOKABLE void removeLastWatched(const QString& kind, int row);

    // Starts the wait for "Recently added"; QML does this once the tab is complete.
    void start();

    // The newest items of both lists by their time stamps, newest first.
    static QList<PosterStripEntry>
    newArrivals(const QList<VodStream>& movies, const QList<Series>& series,
                std::function<std::optional<double>(QString)> progressOf, int limit = kNewArrivals);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void sessionChanged();
    void panelSyncChanged();
    void translatorChanged();
    void settingsChanged();
    void optionsChanged();
    void lockedChanged();
    void changed();

private:
    void _refresh();
    void _loadArrivals();
    void _clientChanged();
    std::optional<double> _fraction(const QString& key) const;

    QString _tr(const QString& key) const;

    AccountSession* _session = nullptr;
    QPointer<PanelSync> _panelSync;
    QPointer<Translator> _translator;
    QPointer<Settings> _settings;
    QPointer<ScreenOptions> _options;
    QPointer<LockedCategories> _locked;
    std::function<QDateTime()> _now;
    std::chrono::milliseconds _arrivalsDelay{2000};
    QTimer _arrivalsTimer;
    // The greeting turns at noon without any other change.
    QTimer _clockTimer;
    bool _arrivalsAsked = false;
    bool _arrivalsShown = false; // worked out once, from the client current at the time
    PosterStripModel _lastChannels;
    PosterStripModel _lastWatched;
    PosterStripModel _recentlyAdded;
    QList<PosterStripEntry> _arrivals; // before the lock leaves any out
};
