/*
 * Asks an Xtream server's player_api.php on behalf of one account and hands the answers out as
 * futures. Lists and details pass through _shared(), which joins equal requests and keeps their
 * decoded answers; sign-in, the short programme guide and probe() go straight to _fetch(). From
 * there the account's addresses are tried in turn, and one that gives a usable answer becomes the
 * current address through _switchTo(), which later URLs are built on. check() stands apart: it
 * asks the current address once and reports what went wrong as a word instead of an exception.
 */
#include "services/xtream/xtream_api.h"

#include "models/json_read.h"
#include "services/faults/crash_guard.h"
#include "services/xtream/stream_address.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcXtream, "ombrix.xtream")

using namespace JsonRead;

namespace {

// The "user_info" of a sign-in answer when the server accepts the account.
std::optional<QJsonObject> acceptedUserInfo(const QJsonValue& answer) {
    const QJsonValue userInfo = answer.toObject().value(QLatin1String("user_info"));
    if (!answer.isObject() || !userInfo.isObject())
        return std::nullopt;
    const QJsonObject info = userInfo.toObject();
    // Only an "auth" that reads as "0" is a refusal; any other reading accepts the account.
    if (textOf(info.value(QLatin1String("auth"))) == QLatin1String("0"))
        return std::nullopt;
    return info;
}

// Filters on the end of a programme, not its start, so the one under way stays: at 20:10 an entry
// from 19:00 to 20:00 is dropped and one from 20:00 to 21:00 is kept. Elements that are no objects
// or do not parse are skipped without failing the rest.
QList<EpgEntry> upcomingEntries(const QJsonValue& answer) {
    const QJsonValue listings = answer.toObject().value(QLatin1String("epg_listings"));
    QList<EpgEntry> entries;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonValue& element : listOf(listings)) {
        if (!element.isObject())
            continue;
        if (auto entry = EpgEntry::fromJson(element.toObject()); entry && entry->stop > now)
            entries.append(*entry);
    }
    // Stable, so entries with the same start keep the server's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const EpgEntry& a, const EpgEntry& b) { return a.start < b.start; });
    return entries;
}

// The sign-in answer's server facts (its time zone); a malformed one reads as none.
QJsonObject serverInfoOf(const QJsonValue& answer) {
    return JsonRead::objectOf(answer.toObject().value(QLatin1String("server_info")));
}

// Judges from the outside in: no answer, then the status, then the decoded body, then the raw
// bytes. The order matters, because `decoded` is also empty when check() skipped decoding, and
// those cases must have returned before the body is looked at.
XtreamCheck checkOf(const XtreamReply& reply, const std::optional<XtreamDecoded>& decoded) {
    if (!reply.answered)
        return {std::nullopt, QStringLiteral("noanswer")};
    if (reply.status == 401 || reply.status == 403)
        return {std::nullopt, QStringLiteral("auth")};
    if (reply.status >= 500 || reply.tooLarge)
        return {std::nullopt, QStringLiteral("server")};
    if (decoded) {
        // std::get throws on another alternative, so only an answer decoded as plain JSON may be
        // passed in here.
        const QJsonValue answer = std::get<QJsonValue>(*decoded);
        const QJsonValue userInfo = answer.toObject().value(QLatin1String("user_info"));
        if (answer.isObject() && userInfo.isObject()) {
            if (auto info = acceptedUserInfo(answer))
                return {UserInfo::fromJson(*info, serverInfoOf(answer)), QStringLiteral("ok")};
            return {std::nullopt, QStringLiteral("auth")};
        }
        return {std::nullopt, QStringLiteral("server")};
    }
    // The body did not decode. Its first non-blank byte tells a web page from other text, and it
    // may lie in a later part: "\n " followed by "<html>" gives "html". A body that is empty or
    // all blanks falls through to "server".
    for (const QByteArray& part : reply.parts) {
        const auto first = std::find_if(part.cbegin(), part.cend(),
                                        [](char c) { return !QChar::isSpace(uchar(c)); });
        if (first != part.cend())
            return {std::nullopt,
                    *first == '<' ? QStringLiteral("html") : QStringLiteral("server")};
    }
    return {std::nullopt, QStringLiteral("server")};
}

} // namespace

// The values are given by position, so their order has to match the order of the struct's fields.
// The conversion cuts fractions off: 15 ms scaled by 0.5 is 7 ms.
XtreamTimeLimits XtreamTimeLimits::scaled(double factor) const {
    auto scale = [factor](ms limit) { return ms(qint64(double(limit.count()) * factor)); };
    return {scale(single),    scale(singleLong), scale(first), scale(later),
            scale(firstLong), scale(laterLong),  scale(check)};
}

// A network manager from the options is used but not owned; without one, a manager is created as a
// child and goes with this object.
XtreamApi::XtreamApi(const Account& account, XtreamApiOptions options, QObject* parent)
    : QObject(parent), _account(account), _onSwitch(std::move(options.onSwitch)),
      _network(options.network ? options.network : new QNetworkAccessManager(this)),
      _limits(options.limits), _caps(options.caps), _workerThreshold(options.workerThreshold) {}

XtreamApi::~XtreamApi() {
    _dropOnWorker(std::exchange(_cache, {}));
}

// ---- addresses ------------------------------------------------------------------------------

QUrl XtreamApi::_uri(const QString& action,
                     const QList<std::pair<QString, QString>>& params) const {
    QList<std::pair<QString, QString>> query{{QStringLiteral("username"), _account.username()},
                                             {QStringLiteral("password"), _account.password()}};
    if (!action.isEmpty())
        query.append({QStringLiteral("action"), action});
    query.append(params);
    QByteArray encoded;
    for (const auto& [key, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        // Key and value are encoded before they are joined, so a password "a&b" travels as "a%26b"
        // and does not start a new parameter.
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QUrl url(_account.server() + QLatin1String("/player_api.php"));
    // The query is encoded already; strict mode takes it as it stands instead of repairing it.
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

// Moves a URL made on another of the account's addresses to the current one. A URL on the current
// address, or on none of the account's, comes back unchanged.
QString XtreamApi::rebase(const QString& url) const {
    for (const QString& address : _account.servers()) {
        if (address == _account.server())
            continue;
        // The slash ends the compared address, so one ending in ":80" does not match a URL on port
        // 8080.
        if (url.startsWith(address + QLatin1Char('/')))
            return _account.server() + url.mid(address.size());
    }
    return url;
}

// Built on the address that is current at the call. A URL held across a switch still names the old
// address until it goes through rebase().
QString XtreamApi::liveUrl(const QString& streamId, const QString& format) const {
    return StreamAddress::build(_account, QStringLiteral("live"), streamId + '.' + format);
}

QString XtreamApi::movieUrl(const QString& streamId, const QString& ext) const {
    return StreamAddress::build(_account, QStringLiteral("movie"), streamId + '.' + ext);
}

// The path segment is "series", although the id is that of an episode.
QString XtreamApi::episodeUrl(const QString& episodeId, const QString& ext) const {
    return StreamAddress::build(_account, QStringLiteral("series"), episodeId + '.' + ext);
}

// ---- failover -------------------------------------------------------------------------------

QStringList XtreamApi::_candidates(bool homeFirst) const {
    // With servers A, B and C, A the main one and B current, the order is B, A, C; with homeFirst
    // it is A, B, C. Duplicates go at the end, where the first occurrence stays, so an address is
    // tried once even when main and current are the same.
    QStringList others = _account.servers();
    others.removeAll(_account.server());
    QStringList candidates;
    if (homeFirst)
        candidates.append(_account.mainServer());
    candidates.append(_account.server());
    candidates.append(others);
    candidates.removeDuplicates();
    return candidates;
}

void XtreamApi::_fetch(const QUrl& url, FetchOptions options, Done done) {
    const QStringList candidates = _candidates(options.homeFirst);
    // With nowhere else to go, the single limits apply, and the result reaches the caller without
    // a switch.
    if (candidates.size() == 1) {
        _fetchOnce(url, options.isLong ? _limits.singleLong : _limits.single, options,
                   std::move(done));
        return;
    }
    _tryCandidate(url, candidates, 0, options, std::move(done));
}

void XtreamApi::_tryCandidate(const QUrl& url, const QStringList& candidates, int index,
                              FetchOptions options, Done done) {
    QUrl attempt(candidates.at(index));
    attempt.setPath(url.path());
    // The query is carried over in its encoded form, so an escaped "&" in the credentials cannot
    // turn into a separator.
    attempt.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    // The first address has a limit of its own and the following ones share another, so three
    // silent addresses take up to first + later + later before the caller hears of a failure.
    const auto limit = index == 0 ? (options.isLong ? _limits.firstLong : _limits.first)
                                  : (options.isLong ? _limits.laterLong : _limits.later);
    _fetchOnce(attempt, limit, options,
               [this, url, candidates, index, options, done = std::move(done)](Outcome outcome) {
                   const auto* error = std::get_if<XtreamException>(&outcome);
                   if (!error) {
                       // Switches before the caller is told, so URLs the caller builds in its
                       // callback are already on the address that answered.
                       _switchTo(candidates.at(index));
                       done(std::move(outcome));
                   } else if (error->code() == XtreamException::connectionError &&
                              index + 1 < candidates.size()) {
                       qCDebug(lcXtream) << "no answer from" << QUrl(candidates.at(index)).host()
                                         << "- trying the next address";
                       // Only a connectionError leads here, which in _fetchOnce() also covers a
                       // bad status, an oversized body and one that does not decode.
                       _tryCandidate(url, candidates, index + 1, options, done);
                   } else {
                       // Either the last address failed or the login was refused. A refusal is an
                       // answer, so the search ends there and the current address stays.
                       done(std::move(outcome));
                   }
               });
}

void XtreamApi::_fetchOnce(const QUrl& url, std::chrono::milliseconds limit, FetchOptions options,
                           Done done) {
    // The size allowed follows the kind of request: lists come with isLong, series details are
    // told by their parser, and the rest, film details and sign-in among them, share the general
    // cap.
    const qint64 cap = options.isLong                               ? _caps.list
                       : options.parser == XtreamParser::SeriesInfo ? _caps.seriesDetails
                                                                    : _caps.answer;
    XtreamTransport::get(
        _network, url, limit, cap, this,
        [this, parser = options.parser, done = std::move(done)](XtreamReply reply) mutable {
            if (!reply.answered) {
                done(XtreamException(XtreamException::connectionError));
                return;
            }
            // Has to come before the general status test: as a connectionError, a refused login
            // would send the account's credentials on to the remaining addresses.
            if (reply.status == 401 || reply.status == 403) {
                done(XtreamException(XtreamException::invalidLogin));
                return;
            }
            // Anything but a complete 200 counts as no connection, so a 404 or a 502 makes
            // _tryCandidate() move on.
            if (reply.status != 200 || reply.tooLarge) {
                done(XtreamException(XtreamException::connectionError));
                return;
            }
            XtreamTransport::decode(std::move(reply.parts), parser, _workerThreshold, this,
                                    [done](std::optional<XtreamDecoded> decoded) {
                                        // An answer that does not decode, such as a web page sent
                                        // with status 200, is treated like a dead address.
                                        if (decoded)
                                            done(std::move(*decoded));
                                        else
                                            done(XtreamException(XtreamException::connectionError));
                                    });
        });
}

void XtreamApi::_switchTo(const QString& address) {
    // The usual case: the address that answered is the current one, and nobody is notified.
    if (address == _account.server())
        return;
    const QString main = _account.mainServer();
    // The first argument names the main address while a backup is in use and is empty once the
    // main one is current again. `main` is read beforehand because this line replaces the account.
    _account = _account.copyWith(address == main ? QString() : main, address);
    qCInfo(lcXtream) << "switched to" << QUrl(address).host() << QUrl(address).port();
    if (_onSwitch)
        _onSwitch(_account);
    emit switched(_account);
}

// ---- answers as futures, and the cache ---------------------------------------------------------

// A future of T finished by `start`, which is handed a function that takes the outcome and a
// conversion from the decoded answer to T (the conversion may throw XtreamException).
template <typename T, typename Start> QFuture<T> XtreamApi::_promised(Start start) {
    // QPromise can be moved but not copied, while the callbacks that hold it are copied, hence the
    // shared pointer. If they are all destroyed without being called, its destructor cancels the
    // future, so a caller does not wait for ever.
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    start([promise](const Outcome& outcome, auto convert) {
        try {
            // A failed request is thrown here, so it takes the same path into the future as an
            // exception from the conversion.
            if (const auto* error = std::get_if<XtreamException>(&outcome))
                throw *error;
            promise->addResult(convert(std::get<XtreamDecoded>(outcome)));
        } catch (const XtreamException& error) {
            promise->setException(error);
        }
        // Needed after a result and after an exception alike; without it the future would not
        // complete.
        promise->finish();
    });
    return future;
}

// A key is in one of three states: answered, where the caller is served at once, before this
// returns; under way, where the caller joins the waiting list; or unknown, where a request starts.
// Two equal calls in a row therefore cost one request.
void XtreamApi::_shared(const QString& key, const QUrl& url, FetchOptions options,
                        Deliver deliver) {
    if (const auto it = _cache.constFind(key); it != _cache.constEnd()) {
        CacheEntry& entry = **it;
        if (entry.value)
            deliver(Outcome(*entry.value));
        else
            entry.waiting.append(std::move(deliver));
        return;
    }
    auto entry = std::make_shared<CacheEntry>();
    entry->waiting.append(std::move(deliver));
    // Stored before the request starts, so that an equal call made meanwhile finds the entry and
    // waits on it.
    _cache.insert(key, entry);
    _fetch(url, options, [this, key, entry](Outcome outcome) {
        // The entry may have been cleared meanwhile; its callers still get the answer.
        const bool current = _cache.value(key) == entry;
        if (std::holds_alternative<XtreamException>(outcome)) {
            // After a clear, the key may belong to a newer request; removing it then would cut
            // that one off from later callers.
            if (current)
                _cache.remove(key); // failures are not kept: the next caller asks again
        } else {
            // Set before the callers run, so one that asks for the same key from its callback is
            // served from the entry.
            entry->value = std::get<XtreamDecoded>(outcome);
        }
        // Taken out of the entry first, so the loop walks a list that callbacks cannot change, and
        // a cached entry does not keep its callers' callbacks alive.
        const QList<Deliver> waiting = std::move(entry->waiting);
        entry->waiting.clear();
        for (const Deliver& d : waiting)
            d(outcome);
    });
}

// Callers of requests under way are still served, because the request's callback holds its entry
// itself. A call made after this sends a new request.
void XtreamApi::clearCache() {
    _dropOnWorker(std::exchange(_cache, {}));
}

void XtreamApi::_dropOnWorker(QHash<QString, std::shared_ptr<CacheEntry>> cache) {
    // Freeing a catalogue of tens of thousands of records takes longer than a frame.
    if (!cache.isEmpty())
        QThreadPool::globalInstance()->start([cache = std::move(cache)]() mutable {
            CrashGuard::guardThisThread();
            // Frees what nobody else holds; an entry still held by a request, or records shared
            // with a caller's list, live on.
            cache.clear();
        });
}

namespace {

// What a caller of a list takes from a cached answer; an answer of another shape (which the
// list parsers never give) reads as an empty list.
template <typename R> struct ListOf {
    // Serves the whole-catalogue results, where the requested type is itself what the cache holds.
    static R from(const XtreamDecoded& decoded) {
        const auto* list = std::get_if<R>(&decoded);
        return list ? *list : R();
    }
};

// The records of a catalogue answer: the cached list itself, shared, not copied.
template <typename T> struct ListOf<QList<T>> {
    static QList<T> from(const XtreamDecoded& decoded) {
        // Categories are cached as a bare list, while streams and series lie inside a Catalogue,
        // so the two are unpacked differently.
        if constexpr (std::is_same_v<T, Category>) {
            const auto* list = std::get_if<QList<T>>(&decoded);
            return list ? *list : QList<T>();
        } else {
            const auto* catalogue = std::get_if<Catalogue<T>>(&decoded);
            return catalogue ? catalogue->items : QList<T>();
        }
    }
};

} // namespace

template <typename R>
QFuture<R> XtreamApi::_getList(const QString& action, const QString& categoryId,
                               XtreamParser parser) {
    QList<std::pair<QString, QString>> params;
    // An empty id leaves the parameter out, which asks for the list across categories.
    if (!categoryId.isEmpty())
        params.append({QStringLiteral("category_id"), categoryId});
    const QUrl url = _uri(action, params);
    // Capturing by reference is sound here because _promised() calls this before it returns; what
    // outlives the call, `finish`, is copied into the inner callback.
    return _promised<R>([&](auto finish) {
        // The full URL is the key, so another category or another current address is a separate
        // entry.
        _shared(QLatin1String("list:") + url.toString(QUrl::FullyEncoded), url,
                {.homeFirst = false, .isLong = true, .parser = parser},
                [finish](const Outcome& outcome) {
                    finish(outcome,
                           [](const XtreamDecoded& decoded) { return ListOf<R>::from(decoded); });
                });
    });
}

// Shares the cache with the lists but runs under the ordinary time limits, as isLong stays unset.
template <typename T>
QFuture<T> XtreamApi::_getDetails(const QString& action, const QString& idKey, const QString& id,
                                  XtreamParser parser) {
    const QUrl url = _uri(action, {{idKey, id}});
    return _promised<T>([&](auto finish) {
        _shared(url.toString(QUrl::FullyEncoded), url, {.parser = parser},
                [finish](const Outcome& outcome) {
                    finish(outcome, [](const XtreamDecoded& decoded) {
                        // An answer of another type gives an empty T rather than a failed future.
                        const auto* details = std::get_if<T>(&decoded);
                        return details ? *details : T();
                    });
                });
    });
}

// ---- operations -----------------------------------------------------------------------------

QFuture<UserInfo> XtreamApi::authenticate() {
    const QUrl url = _uri(QString());
    return _promised<UserInfo>([&](auto finish) {
        // Trying the main address first is what brings an account on a backup back home once the
        // main one answers again. The cache is not involved, so a sign-in asks the server anew.
        _fetch(url, {.homeFirst = true}, [finish](const Outcome& outcome) {
            finish(outcome, [](const XtreamDecoded& d) {
                const QJsonValue& answer = std::get<QJsonValue>(d);
                const auto info = acceptedUserInfo(answer);
                // A server can refuse in the body of a 200 answer. This throw is caught in
                // _promised() and reaches the caller as the same invalidLogin that a 401 gives.
                if (!info)
                    throw XtreamException(XtreamException::invalidLogin);
                return UserInfo::fromJson(*info, serverInfoOf(answer));
            });
        });
    });
}

QFuture<QList<Category>> XtreamApi::liveCategories() {
    return _getList<QList<Category>>(QStringLiteral("get_live_categories"), {},
                                     XtreamParser::Categories);
}

QFuture<QList<Category>> XtreamApi::vodCategories() {
    return _getList<QList<Category>>(QStringLiteral("get_vod_categories"), {},
                                     XtreamParser::Categories);
}

QFuture<QList<Category>> XtreamApi::seriesCategories() {
    return _getList<QList<Category>>(QStringLiteral("get_series_categories"), {},
                                     XtreamParser::Categories);
}

QFuture<QList<LiveStream>> XtreamApi::liveStreams(const QString& categoryId) {
    return _getList<QList<LiveStream>>(QStringLiteral("get_live_streams"), categoryId,
                                       XtreamParser::LiveStreams);
}

// Sends the same request as liveStreams() without a category and shares its cache entry: whichever
// comes second is served from the first one's answer, each taking its own part of it.
QFuture<LiveCatalogue> XtreamApi::liveCatalogue() {
    return _getList<LiveCatalogue>(QStringLiteral("get_live_streams"), {},
                                   XtreamParser::LiveStreams);
}

QFuture<QList<VodStream>> XtreamApi::vodStreams(const QString& categoryId) {
    return _getList<QList<VodStream>>(QStringLiteral("get_vod_streams"), categoryId,
                                      XtreamParser::VodStreams);
}

QFuture<VodCatalogue> XtreamApi::vodCatalogue() {
    return _getList<VodCatalogue>(QStringLiteral("get_vod_streams"), {}, XtreamParser::VodStreams);
}

QFuture<QList<Series>> XtreamApi::series(const QString& categoryId) {
    return _getList<QList<Series>>(QStringLiteral("get_series"), categoryId, XtreamParser::Series);
}

QFuture<SeriesCatalogue> XtreamApi::seriesCatalogue() {
    return _getList<SeriesCatalogue>(QStringLiteral("get_series"), {}, XtreamParser::Series);
}

QFuture<SeriesInfo> XtreamApi::seriesInfo(const QString& seriesId) {
    return _getDetails<SeriesInfo>(QStringLiteral("get_series_info"), QStringLiteral("series_id"),
                                   seriesId, XtreamParser::SeriesInfo);
}

QFuture<VodInfo> XtreamApi::vodInfo(const QString& vodId) {
    return _getDetails<VodInfo>(QStringLiteral("get_vod_info"), QStringLiteral("vod_id"), vodId,
                                XtreamParser::VodInfo);
}

// Asks the server at each call, past the cache, and the entries are held against the clock when
// the answer arrives. Programmes that have ended are dropped after the server applied `limit`, so
// fewer may come back.
QFuture<QList<EpgEntry>> XtreamApi::shortEpg(const QString& streamId, int limit) {
    const QUrl url = _uri(QStringLiteral("get_short_epg"),
                          {{"stream_id", streamId}, {"limit", QString::number(limit)}});
    return _promised<QList<EpgEntry>>([&](auto finish) {
        _fetch(url, {}, [finish](const Outcome& outcome) {
            // Never fails: a failure gives no programmes.
            if (std::holds_alternative<XtreamException>(outcome))
                finish(Outcome(XtreamDecoded(QJsonValue())),
                       [](const XtreamDecoded&) { return QList<EpgEntry>(); });
            else
                finish(outcome, [](const XtreamDecoded& d) {
                    return upcomingEntries(std::get<QJsonValue>(d));
                });
        });
    });
}

// Does not go through _fetch(), so no other address is tried and the account does not switch.
// Server trouble arrives as a word in the result, not as an exception.
QFuture<XtreamCheck> XtreamApi::check() {
    auto promise = std::make_shared<QPromise<XtreamCheck>>();
    promise->start();
    QFuture<XtreamCheck> answer = promise->future();
    XtreamTransport::get(_network, _uri(QString()), _limits.check, _caps.answer, this,
                         [this, promise](XtreamReply reply) {
                             // Keeps a copy of the whole reply, because checkOf() goes back to the
                             // raw bytes when decoding gives nothing.
                             auto finish = [promise, reply](std::optional<XtreamDecoded> d) {
                                 promise->addResult(checkOf(reply, d));
                                 promise->finish();
                             };
                             // These are the cases checkOf() settles without the body, so decoding
                             // is skipped. Other statuses go on: a 404 is judged by what its body
                             // holds.
                             if (!reply.answered || reply.status == 401 || reply.status == 403 ||
                                 reply.status >= 500 || reply.tooLarge) {
                                 finish(std::nullopt);
                                 return;
                             }
                             // The parts are copied, not moved as in _fetchOnce(), since `finish`
                             // still needs them.
                             XtreamTransport::decode(reply.parts, XtreamParser::Json,
                                                     _workerThreshold, this, finish);
                         });
    return answer;
}

// Run for its side effect: the failover behind _fetch() moves the account to an address that
// answers. The future carries no result and finishes the same way when every address fails, so it
// tells when the probe is over, not how it went.
QFuture<void> XtreamApi::probe() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> answer = promise->future();
    // Without backups there is nothing to switch to, and the future is finished before it is
    // returned.
    if (_account.backups().isEmpty()) {
        promise->finish();
        return answer;
    }
    // homeFirst stays unset, so a current backup that answers is kept; going back to the main
    // address is left to authenticate().
    _fetch(_uri(QString()), {}, [promise](Outcome) { promise->finish(); });
    return answer;
}
