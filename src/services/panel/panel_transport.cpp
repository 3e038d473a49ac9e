#include "services/panel/panel_transport.h"

#include "models/json_read.h"
#include "services/async.h"
#include "services/settings/preferences.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

Q_LOGGING_CATEGORY(lcPanel, "ombrix.panel")

namespace {

const QString kExtraKey = QStringLiteral("panel_extra");
const QString kLastKey = QStringLiteral("panel_last");
const QString kIndexKey = QStringLiteral("panel_idx");
const QString kSwitchKey = QStringLiteral("panel_idx_at");
constexpr int kMaxLearned = 5;
constexpr int kMaxAddressLength = 200;

// Bases are compared as text, so one written with and without a final slash must become the same
// string. Slashes alone become an empty string, which callers treat as no base.
QString withoutTrailingSlashes(QString s) {
    while (s.endsWith('/'))
        s.chop(1);
    return s;
}

// Encodes as UTF-8 with percent signs, a space as %20 and not "+": title "a b" is sent as
// title=a%20b.
QByteArray encodeForm(const PanelFields& fields) {
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

template <typename T> QFuture<T> readyFuture(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

} // namespace

// One request's walk over the bases.
struct PanelTransport::Rotation {
    // Copied when the walk begins, so a list learned meanwhile does not shift the indexes.
    QStringList bases;
    int start = 0;
    int limitMs = 0;
    qint64 now = 0;
    PanelFields fields;
    QPromise<std::optional<QJsonObject>> promise;
};

// QJsonDocument alone refuses bare scalars, so a scalar is recognised by wrapping it in a list.
std::optional<QJsonValue> PanelTransport::answerOf(const QByteArray& body) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return std::nullopt;
    const QByteArray bytes = JsonRead::withoutLoneSurrogates(text.toUtf8());
    QJsonParseError error;
    const QJsonDocument doc = JsonRead::documentOf(bytes, &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    // A body of true becomes [true] and yields true. The size check refuses an empty body, which
    // turns into an empty list, and "1,2", which parses once wrapped but holds two values.
    const QJsonDocument wrapped = JsonRead::documentOf("[" + bytes + "]", &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return std::nullopt;
    return wrapped.array().first();
}

PanelTransport::PanelTransport(PanelTransportConfig config, Preferences* store,
                               QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), _config(std::move(config)), _store(store), _network(network) {}

bool PanelTransport::configured() const {
    for (const QString& url : _config.panelUrls)
        if (!withoutTrailingSlashes(url).isEmpty())
            return true;
    return false;
}

qint64 PanelTransport::_now() const {
    return _config.now ? _config.now() : QDateTime::currentMSecsSinceEpoch();
}

QStringList PanelTransport::_bases() {
    _load();
    QStringList bases;
    // Built-in bases come first, so index 0 is a built-in one whenever one is configured, and a
    // learned repeat of it adds no second attempt.
    for (const QString& url : _config.panelUrls + _extra) {
        const QString base = withoutTrailingSlashes(url);
        if (!base.isEmpty() && !bases.contains(base))
            bases << base;
    }
    return bases;
}

void PanelTransport::_load() {
    if (_loaded)
        return;
    // Set before anything is read, because the fallback below calls _bases, which calls _load
    // again; set later, the two would recurse without end.
    _loaded = true;
    if (!_store)
        return;
    bool ok = false;
    const qint64 at = _store->value(kSwitchKey).toLongLong(&ok);
    // A missing or unreadable time becomes 0, so far back that _post begins at the first base
    // again.
    _switchTime = ok ? at : 0;
    const QString extra = _store->value(kExtraKey).toString();
    if (!extra.isEmpty()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(extra.toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && doc.isArray())
            _extra = cleanPanels(doc.array());
    }
    _lastBase = _store->value(kLastKey).toString();
    if (_lastBase.isEmpty()) {
        // An older store kept only the position of the last base.
        const int index = _store->value(kIndexKey).toInt(&ok);
        // Needs _extra already read, since the saved position counts over built-in and learned
        // bases together. Position 0 is not looked up: without a last base _post starts there
        // anyway.
        const QStringList bases = _bases();
        if (ok && index > 0 && index < bases.size())
            _lastBase = bases.at(index);
    }
}

// Replaces the learned list instead of adding to it; a value that is not a list, or holds no
// usable address, empties it. An unchanged list is not written again.
void PanelTransport::_learn(const QJsonValue& value) {
    _load();
    const QStringList cleaned = cleanPanels(value);
    if (cleaned == _extra)
        return;
    _extra = cleaned;
    if (_store)
        _store->setValue(
            kExtraKey,
            QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(_extra)).toJson(QJsonDocument::Compact)));
}

// Keeps bare https origins: a host with a dot, a port if given, but no path, query, fragment or
// user info. A refused element is skipped and does not use up one of the five places.
QStringList PanelTransport::cleanPanels(const QJsonValue& value) {
    QStringList result;
    if (!value.isArray())
        return result;
    for (const QJsonValue& element : value.toArray()) {
        if (result.size() >= kMaxLearned)
            break;
        if (!element.isString())
            continue;
        const QString s = withoutTrailingSlashes(element.toString().trimmed()).toLower();
        if (s.size() >= kMaxAddressLength ||
            std::any_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); }))
            continue;
        const QUrl url(s, QUrl::StrictMode);
        if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.host().contains('.') ||
            !url.path().isEmpty() || url.hasQuery() || url.hasFragment() ||
            !url.userInfo().isEmpty())
            continue;
        if (!result.contains(s))
            result << s;
    }
    return result;
}

QFuture<std::optional<QJsonObject>> PanelTransport::_post(const PanelFields& fields) {
    _load();
    auto rotation = std::make_shared<Rotation>();
    rotation->bases = _bases();
    // Learned bases alone do not make a panel: without a built-in one nothing is sent.
    if (!configured() || rotation->bases.isEmpty())
        return readyFuture<std::optional<QJsonObject>>(std::nullopt);
    rotation->now = _now();
    // indexOf gives -1 when the last base is empty or has left the list; max turns that into the
    // first base.
    rotation->start = std::max<int>(0, rotation->bases.indexOf(_lastBase));
    if (rotation->start != 0 && rotation->now - _switchTime > _config.returnToFirstAfterMs)
        rotation->start = 0; // after a while on a fallback base the first one gets another chance
    rotation->limitMs =
        rotation->bases.size() == 1 ? _config.singleBaseLimitMs : _config.severalBasesLimitMs;
    rotation->fields = fields;
    rotation->promise.start();
    _attempt(rotation, 0);
    return rotation->promise.future();
}

// Tries the base i steps after the start and goes on with i + 1 from the completion handler. With
// three bases and start 2 the order is 2, 0, 1; at i = 3 all have failed and the caller gets an
// empty answer.
void PanelTransport::_attempt(std::shared_ptr<Rotation> rotation, int i) {
    const int count = rotation->bases.size();
    if (i >= count) {
        rotation->promise.addResult(std::nullopt);
        rotation->promise.finish();
        return;
    }
    const int c = (rotation->start + i) % count;
    const QFuture<PanelAttempt> sent =
        _postOnce(QUrl(rotation->bases.at(c) + "/api.php"), rotation->fields, rotation->limitMs);
    // A transport destroyed first drops the rotation, which cancels the caller's future.
    whenFinished(this, sent, [this, rotation, i, c](QFuture<PanelAttempt> done) {
        // An attempt cancelled without a result has nothing to read and counts as unanswered.
        const PanelAttempt attempt = done.resultCount() > 0 ? done.result() : PanelAttempt{};
        if (!attempt.answered) {
            _attempt(rotation, i + 1);
            return;
        }
        const QString& base = rotation->bases.at(c);
        // While fallback 2 keeps answering from start 2 nothing is written, so the wait before
        // returning counts from the switch and not from the latest request. After the wait start
        // is 0: if base 0 answers it is recorded as the new base, and if base 2 answers again, c =
        // 2 differs from start 0 and a new wait begins.
        if (base != _lastBase || c != rotation->start)
            _record(base, c, rotation->now);
        rotation->promise.addResult(attempt.data);
        rotation->promise.finish();
    });
}

void PanelTransport::_record(const QString& base, int index, qint64 now) {
    _lastBase = base;
    _switchTime = now;
    if (!_store)
        return;
    _store->setValue(kLastKey, base);
    _store->setValue(kIndexKey, index);
    _store->setValue(kSwitchKey, now);
}

// The future is settled in the finished handler alone. An aborted reply emits finished too, so the
// timer and the size checks need only abort.
QFuture<PanelAttempt> PanelTransport::_postOnce(const QUrl& address, const PanelFields& fields,
                                                int limitMs) {
    emit attemptStarted(address, limitMs);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = _network->post(request, encodeForm(fields));

    auto promise = std::make_shared<QPromise<PanelAttempt>>();
    promise->start();
    // A total bound, not a stall bound: a base that trickles bytes still runs out of time.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply] { reply->abort(); });
    timer->start(limitMs);
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 cap = _config.maxAnswerBytes;
    auto drop = [reply, tooLarge] {
        *tooLarge = true;
        // The flag is set first, because abort can emit finished before it returns and that
        // handler reads the flag.
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, drop] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Judges the declared length before the body has come; an answer that declares none is
        // caught as it grows by the readyRead check.
        if (length.isValid() && length.toLongLong() > cap)
            drop();
    });
    // The body waits in the reply until it has all come.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, tooLarge, cap, drop] {
        if (reply->bytesAvailable() > cap && !*tooLarge)
            drop();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, promise, address, tooLarge, cap] {
        reply->deleteLater();
        PanelAttempt attempt;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Size is judged before status, because a reply cut for its size may well carry status
        // 200.
        if (*tooLarge || reply->bytesAvailable() > cap) {
            qCDebug(lcPanel) << address.host() << "answered more than an answer can be";
        } else if (!status.isValid()) {
            qCDebug(lcPanel) << "no answer from" << address.host() << reply->errorString();
        } else if (status.toInt() >= 500) {
            qCDebug(lcPanel) << address.host() << "answered" << status.toInt();
        } else if (const auto json = answerOf(reply->readAll()); !json) {
            qCDebug(lcPanel) << address.host() << "answered something that is not JSON";
        } else {
            // JSON with a status below 500 counts as the panel speaking, and ends the walk in
            // _attempt. Only a 200 with an object carries data, so a 404 with a JSON body gives
            // the caller an empty answer and no other base is asked.
            attempt.answered = true;
            if (status.toInt() == 200 && json->isObject())
                attempt.data = json->toObject();
        }
        promise->addResult(attempt);
        promise->finish();
    });
    return promise->future();
}

QFuture<bool> PanelTransport::_checkConnectivity() {
    const QUrl url(_config.connectivityCheckUrl);
    if (_config.connectivityCheckUrl.isEmpty() || !url.isValid())
        return readyFuture(false);
    QNetworkReply* reply = _network->get(QNetworkRequest(url));
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply] { reply->abort(); });
    timer->start(_config.connectivityLimitMs);
    // Only the status counts: the body is thrown away as it comes, and one that goes on past the
    // answer cap (a captive portal's stream) is cut there, its status already known.
    auto received = std::make_shared<qint64>(0);
    connect(reply, &QNetworkReply::readyRead, reply,
            [reply, received, cap = _config.maxAnswerBytes] {
                *received += reply->skip(reply->bytesAvailable());
                if (*received > cap)
                    reply->abort();
            });
    connect(reply, &QNetworkReply::finished, this, [reply, promise] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A 404 still shows that the network carries requests. A timeout before the headers leaves
        // no status and gives false, while a body cut at the cap keeps the status it came with.
        promise->addResult(status.isValid() && status.toInt() < 500);
        promise->finish();
    });
    return promise->future();
}
