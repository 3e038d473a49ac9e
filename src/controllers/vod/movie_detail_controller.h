#pragma once

#include "models/vod_info.h"
#include "models/vod_stream.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>

class AccountSession;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// The page of one movie: its details asked of the server once per opening, the fields the page
// shows (each empty when the answer lacks it), the saved position, the favourite, and the play
// item. Follows the library, so a position saved by the player or a favourite changed anywhere
// shows at once. An answer for a page already closed, or for another account, is dropped.
class MovieDetailController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    // The VodStream of the list the page was opened from.
    Q_PROPERTY(QVariant movie READ movie WRITE setMovie NOTIFY movieChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadChanged FINAL)
    // A translation key; empty without an error.
    Q_PROPERTY(QString error READ error NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString movieId READ movieId NOTIFY movieChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY movieChanged FINAL)
    Q_PROPERTY(QString poster READ poster NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString backdrop READ backdrop NOTIFY loadChanged FINAL)
    // Release date, duration and "★ 8.8", each only when known.
    Q_PROPERTY(QStringList chips READ chips NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString genre READ genre NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString director READ director NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString cast READ cast NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString plot READ plot NOTIFY loadChanged FINAL)
    // The extension the movie is played with: the details', else the list's, else "mp4".
    Q_PROPERTY(QString ext READ ext NOTIFY loadChanged FINAL)
    // The saved position in milliseconds, -1 without one; positionText is it as a clock.
    Q_PROPERTY(qint64 savedPosition READ savedPosition NOTIFY libraryChanged FINAL)
    Q_PROPERTY(QString positionText READ positionText NOTIFY libraryChanged FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY libraryChanged FINAL)
    // What the download button asks for: a DownloadRequest's fields by name.
    Q_PROPERTY(QVariantMap downloadRequest READ downloadRequest NOTIFY loadChanged FINAL)

public:
    explicit MovieDetailController(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    QVariant movie() const { return QVariant::fromValue(_movie); }
    void setMovie(const QVariant& movie);

    bool loading() const { return !_info && _error.isEmpty(); }
    QString error() const { return _error; }
    QString movieId() const { return _movie.id; }
    QString title() const { return _movie.name; }
    QString poster() const;
    QString backdrop() const { return _info ? _info->backdrop : QString(); }
    QStringList chips() const;
    QString genre() const { return _info ? _info->genre : QString(); }
    QString director() const { return _info ? _info->director : QString(); }
    QString cast() const { return _info ? _info->cast : QString(); }
    QString plot() const { return _info ? _info->plot : QString(); }
    QString ext() const;
    qint64 savedPosition() const;
    QString positionText() const;
    bool favorite() const;
    QVariantMap downloadRequest() const;

    // Asks for the details; QML does this once the page is complete.
    void start();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggleFavorite();
    // The movie as the player's one item (a PlayItem map); empty without an account.
    Q_INVOKABLE QVariantList playItems() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void sessionChanged();
    void movieChanged();
    void loadChanged();
    void libraryChanged();

private:
    void _load();
    QString _progressKey() const { return QStringLiteral("movie:") + _movie.id; }

    QPointer<AccountSession> _session;
    VodStream _movie;
    bool _started = false;
    // Each request's number; only the answer to the latest one is kept.
    quint64 _request = 0;
    std::optional<VodInfo> _info;
    QString _error;
};
