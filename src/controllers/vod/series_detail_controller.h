#pragma once

#include "controllers/vod/episode_list_model.h"
#include "l10n/translator.h"
#include "models/series.h"
#include "models/series_info.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AccountSession;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// The page of one series: its details asked of the server once per opening, the seasons in
// number order, the episodes of the shown season, "Continue" with the last watched episode when
// the details still hold it, the favourite, and the play requests. A play request hands the
// whole season to the player, so the following episodes come next. Follows the library, so
// positions and the last watched episode show at once after the player closes. An answer for
// a page already closed, or for another account, is dropped.
class SeriesDetailController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY translatorChanged FINAL)
    // The Series of the list the page was opened from.
    Q_PROPERTY(QVariant series READ series WRITE setSeries NOTIFY seriesChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadChanged FINAL)
    // A translation key; empty without an error.
    Q_PROPERTY(QString error READ error NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY seriesChanged FINAL)
    Q_PROPERTY(QString poster READ poster NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString backdrop READ backdrop NOTIFY loadChanged FINAL)
    // "★ 8.7" when rated, then the number of seasons.
    Q_PROPERTY(QStringList chips READ chips NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString genre READ genre NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString plot READ plot NOTIFY loadChanged FINAL)
    // Season numbers in ascending order.
    Q_PROPERTY(QVariantList seasons READ seasons NOTIFY loadChanged FINAL)
    // The season of the episode list; -1 for none.
    Q_PROPERTY(
        int shownSeason READ shownSeason WRITE setShownSeason NOTIFY shownSeasonChanged FINAL)
    Q_PROPERTY(EpisodeListModel* episodes READ episodes CONSTANT FINAL)
    // "Continue Season 2 · Episode 3 (12:00)"; empty when the last watched episode is not
    // among the details.
    Q_PROPERTY(QString continueLabel READ continueLabel NOTIFY libraryChanged FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY libraryChanged FINAL)

public:
    explicit SeriesDetailController(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    QVariant series() const { return QVariant::fromValue(_series); }
    void setSeries(const QVariant& series);
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator);

    bool loading() const { return !_info && _error.isEmpty(); }
    QString error() const { return _error; }
    QString title() const { return _series.name; }
    QString poster() const;
    QString backdrop() const { return _info ? _info->backdrop : QString(); }
    QStringList chips() const;
    QString genre() const { return _info ? _info->genre : QString(); }
    QString plot() const;
    QVariantList seasons() const;
    int shownSeason() const { return _shownSeason; }
    void setShownSeason(int season);
    EpisodeListModel* episodes() { return &_episodes; }
    QString continueLabel() const;
    bool favorite() const;

    // Asks for the details; QML does this once the page is complete.
    void start();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggleFavorite();

    // Play requests, each a map with "items" (PlayItem maps of the whole season), "index" and
    // "start" (milliseconds, -1 from the beginning); empty when there is nothing to play.
    // The last watched episode from its saved position.
    Q_INVOKABLE QVariantMap continueRequest();
    // The first episode of the shown season from the beginning.
    Q_INVOKABLE QVariantMap playRequest();
    // An episode of the shown season, from its saved position.
    Q_INVOKABLE QVariantMap episodeRequest(int row);
    // What an episode's download button asks for: a DownloadRequest's fields by name.
    Q_INVOKABLE QVariantMap episodeDownload(int row) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void sessionChanged();
    void translatorChanged();
    void seriesChanged();
    void loadChanged();
    void shownSeasonChanged();
    void libraryChanged();

private:
    struct LastEpisode {
        qint64 season = 0;
        int index = 0;
        Episode episode;
    };
    void _load();
    void _correctSeason();
    void _showEpisodes();
    std::optional<LastEpisode> _lastEpisode() const;
    qint64 _positionOf(const Episode& episode) const;
    QVariantMap _request(qint64 season, int index, qint64 start);
    QString _tr(const QString& key) const;

    QPointer<AccountSession> _session;
    QPointer<Translator> _translator;
    Series _series;
    bool _started = false;
    quint64 _requestNumber = 0; // only the answer to the latest request is kept
    std::optional<SeriesInfo> _info;
    QString _error;
    int _shownSeason = -1;
    EpisodeListModel _episodes;
};
