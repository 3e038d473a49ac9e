#pragma once

#include "models/account.h"
#include "services/catalogue/catalogue_provider.h"
#include "services/guide/playlist_guide.h"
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
    // Where the sources keep their guides, each in a folder of its own; empty: no guide.
    QString guidesRoot;
    PlaylistGuideOptions guide;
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
    // From the source's guide (the account's guide link, else the playlist's x-tvg-url), which
    // is brought up to date in the background once the playlist is read.
    QFuture<QList<EpgEntry>> shortEpg(const QString& streamId, int limit) override;
    // The source's guide; null without a guides folder.
    PlaylistGuide* guide() { return _guide; }
    // The guide's address: the account's guide link, else the playlist's first; empty before the
    // playlist is read when the account names none.
    QString guideAddress() const;
    // Fetches the guide again now, however recent it is.
    QFuture<void> refreshGuide();

private:
    QFuture<std::shared_ptr<const PlaylistRead>> _read();
    template <class T, class Pick> QFuture<T> _from(Pick pick);

    Account _account;
    PlaylistClientOptions _options;
    QNetworkAccessManager* _network;
    PlaylistGuide* _guide = nullptr;
    std::optional<QFuture<std::shared_ptr<const PlaylistRead>>> _pending;
};
