#pragma once

#include "models/epg_entry.h"
#include "models/playlist_entry.h"
#include "services/guide/guide_channel_match.h"
#include "services/guide/guide_store.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

struct PlaylistGuideOptions {
    // A guide read this recently (from the same address) is not fetched again.
    std::chrono::seconds maxAge = std::chrono::hours(6);
    std::chrono::milliseconds limit{300'000}; // the whole download
    qint64 maxBytes = 1024LL * 1024 * 1024;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
};

// The XMLTV guide of one playlist source, kept in a folder of its own: fetched in the background
// (from the web or a local file) at most every `maxAge`, and asked for a channel's coming
// programmes. A guide that cannot be fetched leaves the one in place; the card shows none.
class PlaylistGuide : public QObject {
    Q_OBJECT
public:
    PlaylistGuide(QString folder, QNetworkAccessManager* network, PlaylistGuideOptions options = {},
                  QObject* parent = nullptr);

    GuideStore* store() { return &_store; }

    // Brings the guide up to date from `address` unless it is recent enough; `force` fetches it
    // anyway. Never fails; one refresh at a time (a second call gets the running one).
    QFuture<void> refresh(const QString& address, bool force = false);
    // The programme on now and the next ones of the entry's guide channel, at most `limit`; none
    // when the guide has no such channel. Waits for a refresh that is running.
    QFuture<QList<EpgEntry>> shortGuide(const PlaylistEntry& entry,
                                        std::optional<double> playlistShiftHours, int limit);

    // When the guide in place was fetched; invalid without one.
    QDateTime fetchedAt() const;

private:
    friend struct PlaylistGuideSteps;
    QString _stampPath() const;
    // The stamp file: when the guide in place was fetched, and the address it came from (it may
    // carry credentials: never logged).
    std::pair<QDateTime, QString> _stamp() const;

    QString _folder;
    QNetworkAccessManager* _network;
    PlaylistGuideOptions _options;
    GuideStore _store;
    std::optional<QFuture<void>> _refreshing;
    // The guide's channels, matched once per guide in place.
    std::shared_ptr<const GuideChannelMatch> _match;
};
