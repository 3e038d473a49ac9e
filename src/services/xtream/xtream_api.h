#pragma once

#include "models/account.h"
#include "models/category.h"
#include "models/epg_entry.h"
#include "models/live_stream.h"
#include "models/series.h"
#include "models/series_info.h"
#include "models/user_info.h"
#include "models/vod_info.h"
#include "models/vod_stream.h"
#include "services/catalogue/catalogue_provider.h"
#include "services/xtream/xtream_decoder.h"
#include "services/xtream/xtream_exception.h"
#include "services/xtream/xtream_transport.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Time limits of requests to IPTV servers. Tests pass scaled-down ones.
struct XtreamTimeLimits {
    using ms = std::chrono::milliseconds;
    ms single{25'000};      // an account with one address: any request but a catalogue list
    ms singleLong{180'000}; // an account with one address: a catalogue list
    ms first{20'000};       // several addresses: the first one tried
    ms later{12'000};       // several addresses: every later one
    ms firstLong{180'000};  // several addresses, catalogue list: the first one
    ms laterLong{120'000};  // several addresses, catalogue list: every later one
    ms check{12'000};       // the diagnosis of the current address

    XtreamTimeLimits scaled(double factor) const;
};

// The diagnosis of the current address (XtreamApi::check). `kind` is "ok", "auth", "server",
// "html" or "noanswer"; `info` is set only with "ok".
struct XtreamCheck {
    std::optional<UserInfo> info;
    QString kind;
};

// The largest body each kind of request takes. Tests pass small ones.
struct XtreamBodyCaps {
    qint64 answer = XtreamTransport::answerCap; // sign-in, film details, guide, check
    qint64 list = XtreamTransport::listCap;     // catalogue lists
    qint64 seriesDetails = XtreamTransport::seriesDetailsCap;
};

struct XtreamApiOptions {
    // Told the new account after every switch of address.
    std::function<void(const Account&)> onSwitch;
    // The HTTP client; when null the client makes its own.
    QNetworkAccessManager* network = nullptr;
    XtreamTimeLimits limits;
    XtreamBodyCaps caps;
    qsizetype workerThreshold = XtreamTransport::workerThreshold;
};

// The client of one account's IPTV server (the Xtream Codes player API). It fails over between
// the account's addresses, follows the address that answers (reporting each switch), shares
// catalogue answers through a cache, and builds the stream addresses the players open.
//
// Every operation answers through a QFuture finished on the calling (UI) thread; failures are
// XtreamException with "connectionError" or "invalidLogin". Destroying the client cancels the
// answers still pending, so an owner that wants them keeps the client until they finish.
class XtreamApi : public QObject, public CatalogueProvider {
    Q_OBJECT
public:
    explicit XtreamApi(const Account& account, XtreamApiOptions options = {},
                       QObject* parent = nullptr);
    ~XtreamApi() override;

    const Account& account() const { return _account; }

    QFuture<UserInfo> authenticate();
    QFuture<QList<Category>> liveCategories() override;
    QFuture<QList<Category>> vodCategories() override;
    QFuture<QList<Category>> seriesCategories() override;
    QFuture<QList<LiveStream>> liveStreams(const QString& categoryId = {});
    QFuture<QList<VodStream>> vodStreams(const QString& categoryId = {});
    QFuture<QList<Series>> series(const QString& categoryId = {});
    // The whole lists with their index: the same cached answers as the lists without a category.
    QFuture<LiveCatalogue> liveCatalogue() override;
    QFuture<VodCatalogue> vodCatalogue() override;
    QFuture<SeriesCatalogue> seriesCatalogue() override;
    QFuture<SeriesInfo> seriesInfo(const QString& seriesId) override;
    QFuture<VodInfo> vodInfo(const QString& vodId) override;
    // Programmes that have not ended, by start time. Never fails: any failure gives none.
    QFuture<QList<EpgEntry>> shortEpg(const QString& streamId, int limit) override;
    // One try of the current address only, without failover. Never fails.
    QFuture<XtreamCheck> check();
    // With backups: one sign-in round through the addresses, for its switch only. Never fails.
    QFuture<void> probe();

    void clearCache();

    // A stream address built on another address of this account, moved to the current one;
    // any other address is returned unchanged.
    QString rebase(const QString& url) const;
    QString liveUrl(const QString& streamId, const QString& format) const override;
    QString movieUrl(const QString& streamId, const QString& ext) const override;
    QString episodeUrl(const QString& episodeId, const QString& ext) const override;

signals:
    // After every switch of address, with the new account (as told to onSwitch).
    void switched(const Account& account);

private:
    using Outcome = std::variant<XtreamDecoded, XtreamException>;
    using Done = std::function<void(Outcome)>;
    struct FetchOptions {
        bool homeFirst = false;
        bool isLong = false;
        XtreamParser parser = XtreamParser::Json;
    };
    using Deliver = std::function<void(const Outcome&)>;
    // A pending or finished shared answer. Qt futures take one continuation each, so every
    // caller waits with its own promise.
    struct CacheEntry {
        std::optional<XtreamDecoded> value;
        QList<Deliver> waiting;
    };

    // "user/password" for stream addresses, each percent-encoded as a path segment.
    QUrl _uri(const QString& action, const QList<std::pair<QString, QString>>& params = {}) const;
    QStringList _candidates(bool homeFirst) const;
    void _fetch(const QUrl& url, FetchOptions options, Done done);
    void _tryCandidate(const QUrl& url, const QStringList& candidates, int index,
                       FetchOptions options, Done done);
    void _fetchOnce(const QUrl& url, std::chrono::milliseconds limit, FetchOptions options,
                    Done done);
    void _switchTo(const QString& address);
    static void _dropOnWorker(QHash<QString, std::shared_ptr<CacheEntry>> cache);
    void _shared(const QString& key, const QUrl& url, FetchOptions options, Deliver deliver);
    template <typename T, typename Start> static QFuture<T> _promised(Start start);
    // A cached list answer as R: a list of records, or a catalogue.
    template <typename R>
    QFuture<R> _getList(const QString& action, const QString& categoryId, XtreamParser parser);
    template <typename T>
    QFuture<T> _getDetails(const QString& action, const QString& idKey, const QString& id,
                           XtreamParser parser);

    Account _account;
    std::function<void(const Account&)> _onSwitch;
    QNetworkAccessManager* _network;
    XtreamTimeLimits _limits;
    XtreamBodyCaps _caps;
    qsizetype _workerThreshold;
    QHash<QString, std::shared_ptr<CacheEntry>> _cache;
};
