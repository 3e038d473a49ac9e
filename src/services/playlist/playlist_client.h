#pragma once

#include "models/account.h"
#include "services/catalogue/catalogue_provider.h"
#include "services/playlist/playlist_read.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

struct PlaylistClientOptions {
    // The HTTP client; when null the client makes its own.
    QNetworkAccessManager* network = nullptr;
    std::chrono::milliseconds limit{180'000}; // the whole download
    qint64 maxBytes = 512LL * 1024 * 1024;
};

// The source of an M3U playlist account: reads the playlist once (from the web or a local
// file), keeps it, and answers the browse sections from it. A failed read is not kept: the next
// question reads again. Failures are XtreamException with one of the codes below.
class PlaylistClient : public QObject, public CatalogueProvider {
    Q_OBJECT
public:
    static inline const QString unreachable = QStringLiteral("playlistUnreachable");
    static inline const QString notPlaylist = QStringLiteral("playlistInvalid");
    static inline const QString empty = QStringLiteral("playlistEmpty");
    static inline const QString tooLarge = QStringLiteral("playlistTooLarge");

    explicit PlaylistClient(Account account, PlaylistClientOptions options = {},
                            QObject* parent = nullptr);
    ~PlaylistClient() override;

    const Account& account() const { return _account; }

    // The playlist, read once; every caller gets the same.
    QFuture<std::shared_ptr<const PlaylistRead>> playlist();
    // The playlist when it has been read, else null.
    std::shared_ptr<const PlaylistRead> loaded() const;
    // Forgets the read playlist: the next question reads it again.
    void clearCache();

    QFuture<QList<Category>> liveCategories() override;
    QFuture<QList<Category>> vodCategories() override;
    QFuture<QList<Category>> seriesCategories() override;
    QFuture<LiveCatalogue> liveCatalogue() override;
    QFuture<VodCatalogue> vodCatalogue() override;
    QFuture<SeriesCatalogue> seriesCatalogue() override;
    // The entries' own addresses: neither the format nor the container has a say.
    QString liveUrl(const QString& streamId, const QString& format) const override;
    QString movieUrl(const QString& streamId, const QString& ext) const override;
    QString episodeUrl(const QString& episodeId, const QString& ext) const override;
    // What a playlist knows of a film: its picture.
    QFuture<VodInfo> vodInfo(const QString& vodId) override;
    // The episodes grouped under the series when the playlist was read.
    QFuture<SeriesInfo> seriesInfo(const QString& seriesId) override;
    // The address of any entry; empty for an unknown one or before the playlist is read.
    QString entryUrl(const QString& entryId) const;

private:
    QFuture<std::shared_ptr<const PlaylistRead>> _read();
    template <class T, class Pick> QFuture<T> _from(Pick pick);

    Account _account;
    PlaylistClientOptions _options;
    QNetworkAccessManager* _network;
    std::optional<QFuture<std::shared_ptr<const PlaylistRead>>> _pending;
};
