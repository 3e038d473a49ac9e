/*
 * Keeps the guide of the session's current account up to date in the background, one fetch at a
 * time. refresh() first tries the server's whole XMLTV file; when that does not come in or brings
 * no programmes, the channels are asked one by one and their answers written to an XMLTV file that
 * is imported the same way. _finish() ends a fetch, noting the time when it succeeded. _follow()
 * raises _run when the client changes, and answers that come back with an older number are
 * ignored.
 */
#include "services/guide/xtream_guide.h"

#include "models/epg_entry.h"
#include "models/live_stream.h"
#include "services/accounts/account_session.h"
#include "services/async.h"
#include "services/files/private_files.h"
#include "services/files/safe_file_name.h"
#include "services/guide/guide_store.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_decoder.h"
#include "services/xtream/xtream_transport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Keys and values are encoded one by one, so a separator inside a password cannot split the query:
// a&b becomes a%26b.
QString queryOf(const QList<std::pair<QString, QString>>& items) {
    QString out;
    for (const auto& [key, value] : items) {
        if (!out.isEmpty())
            out += QLatin1Char('&');
        out += QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' +
                                   QUrl::toPercentEncoding(value));
    }
    return out;
}

QUrl serverUrl(const Account& account, const QString& path,
               QList<std::pair<QString, QString>> params) {
    // Prepended in reverse, so the username comes first, then the password, then the caller's
    // items.
    params.prepend({QStringLiteral("password"), account.password()});
    params.prepend({QStringLiteral("username"), account.username()});
    QUrl url(account.server() + path);
    url.setQuery(queryOf(params), QUrl::StrictMode);
    return url;
}

// Converted to UTC first, which makes the fixed +0000 right for a time in any zone.
QString xmltvTime(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1String(" +0000");
}

// Escapes markup characters and double quotes, so the result fits both a quoted attribute and
// element text.
QByteArray attribute(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// Streams a GET into a file, within a time limit and a size cap; `done(ok)` is called once on
// the context's thread: ok when a 200 came in whole.
void download(QNetworkAccessManager* network, const QUrl& url, const QString& path,
              std::chrono::milliseconds limit, qint64 cap, QObject* context,
              std::function<void(bool)> done) {
    // Shared by the handlers below, which run after this function has returned.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Reported from the event loop and not from inside this call, so the caller sees a failed
        // open the way it sees a failed download.
        QTimer::singleShot(0, context, [done] { done(false); });
        return;
    }
    // Done while the file is still empty, before any of the guide is in it.
    PrivateFiles::restrict(path);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, XtreamTransport::userAgent);
    QNetworkReply* reply = network->get(request);
    reply->setReadBufferSize(XtreamTransport::readBufferSize);
    auto failed = std::make_shared<bool>(false);
    // A child of the reply, so it goes away with it. It is started once and not restarted by
    // arriving data, so it limits the whole transfer and not just a pause.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, failed] {
        *failed = true;
        // The flag is set before abort(), because aborting brings on finished(), whose handler
        // reads it.
        reply->abort();
    });
    timer->start(limit);
    auto take = [reply, file, failed, cap] {
        // The abort() below can lead back here through finished(); the flag makes that second call
        // return at once.
        if (*failed)
            return;
        const QByteArray bytes = reply->readAll();
        // A short write, as on a full disk, ends the download just as passing the cap does.
        if (file->write(bytes) != bytes.size() || file->size() > cap) {
            *failed = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, failed, cap] {
        // Refuses a file announced as too large before its body is read. Without a length, the
        // check in take() still holds.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap) {
            *failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    // Tied to the reply itself and not to the context, so the reply is freed even when the context
    // is gone.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QObject::connect(
        reply, &QNetworkReply::finished, context,
        [reply, file, failed, take, done = std::move(done)] {
            // Picks up bytes still waiting in the reply. It comes before the result is worked out,
            // since it can itself set the failure flag.
            take();
            file->close();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            done(!*failed && reply->error() == QNetworkReply::NoError && status == 200);
        });
}

} // namespace

// The channels still to ask for their table, and the XMLTV file their answers go into.
struct XtreamGuide::Tables {
    QList<LiveStream> channels;
    int next = 0;
    // Programmes written so far; while it is 0 the file is not worth importing.
    qint64 programmes = 0;
    QFile file;
};

XtreamGuide::XtreamGuide(AccountSession* session, QString guidesRoot, XtreamGuideOptions options,
                         QObject* parent)
    : QObject(parent), _session(session), _guidesRoot(std::move(guidesRoot)),
      _options(std::move(options)),
      _network(_options.network ? _options.network : new QNetworkAccessManager(this)) {
    _pace.setInterval(_options.checkEvery);
    // Ticks more often than guides are fetched: a tick returns early while the last guide is
    // recent enough or a fetch is running.
    connect(&_pace, &QTimer::timeout, this, [this] { refresh(false); });
    _pace.start();
    if (_session) {
        connect(_session, &AccountSession::clientChanged, this, &XtreamGuide::_follow);
        // Loading the stored accounts gives the current one its client without that notice.
        connect(_session, &AccountSession::currentChanged, this, &XtreamGuide::_follow);
    }
    _follow();
}

// Defined here, where Tables is a complete type and can be deleted.
XtreamGuide::~XtreamGuide() = default;

QString XtreamGuide::folderFor(const QString& guidesRoot, const QString& accountId) {
    return guidesRoot + QLatin1Char('/') + SafeFileName::fromId(accountId);
}

qint64 XtreamGuide::_now() const {
    return _options.clock ? _options.clock() : QDateTime::currentSecsSinceEpoch();
}

// Needs a store in place; callers check _store first.
QString XtreamGuide::_stampPath() const {
    return _store->folder() + QLatin1String("/fetched");
}

void XtreamGuide::_follow() {
    if (_session && _api && _session->api() == _api)
        return; // the same client: the fetch under way goes on
    // Comes first, so callbacks still under way for the old client find another number and leave
    // the new state alone.
    ++_run;
    _tables.reset();
    _setFetching(false);
    const std::optional<Account> account = _session ? _session->current() : std::nullopt;
    _api = _session ? _session->api() : nullptr;
    const QString folder = account ? folderFor(_guidesRoot, account->id()) : QString();
    // A new client for the same account gives the same folder and keeps its store.
    if (!_store || _store->folder() != folder) {
        // The old store lives until the end of this block, so listeners to storeChanged can let go
        // of it before it is deleted.
        std::unique_ptr<GuideStore> old = std::move(_store);
        if (!folder.isEmpty())
            _store = std::make_unique<GuideStore>(folder);
        emit storeChanged();
    }
    if (!_store || !_api)
        return;
    _account = _api->account();
    const int run = _run;
    QTimer::singleShot(_options.startDelay, this, [this, run] {
        // If the client changes during the delay, this timer does nothing and the later one does
        // the refresh.
        if (run == _run)
            refresh(false);
    });
}

void XtreamGuide::refresh(bool force) {
    // The fetching flag also serves as the lock, and `force` does not get past it; it only skips
    // the age check.
    if (!_store || !_api || _fetching)
        return;
    if (!force) {
        // When the last guide came in, as this service's clock told it.
        QFile stamp(_stampPath());
        bool known = false;
        const qint64 fetched =
            stamp.open(QIODevice::ReadOnly) ? stamp.readAll().trimmed().toLongLong(&known) : 0;
        // A stamp that is missing or not a number leaves `known` false, and the fetch goes ahead.
        // With a refresh age of 3,600 seconds, a guide 3,599 seconds old is kept and one of 3,600
        // is fetched again.
        if (known && _now() - fetched < _options.refreshAge.count())
            return;
    }
    // Made only when a guide is fetched: a session that never waits for one leaves no folder.
    if (!PrivateFiles::makeFolder(_store->folder()))
        return;
    _setFetching(true);
    _fetchGuide();
}

void XtreamGuide::_fetchGuide() {
    const int run = _run;
    const QString path = _store->folder() + QLatin1String("/xmltv.part");
    download(_network, serverUrl(_account, QStringLiteral("/xmltv.php"), {}), path,
             _options.guideLimit, _options.guideCap, this, [this, run, path](bool ok) {
                 if (run != _run)
                     return;
                 if (!ok) {
                     QFile::remove(path);
                     _fetchTables();
                     return;
                 }
                 // The import finishes later, and the fetching flag stays set until then, so no
                 // second refresh can start meanwhile.
                 whenFinished(this, _store->replaceFrom(path),
                              [this, run, path](QFuture<GuideImportResult> result) {
                                  QFile::remove(path);
                                  if (run != _run)
                                      return;
                                  const GuideImportResult r = result.result();
                                  _guideRead(r.replaced, r.reading.programmes);
                              });
             });
}

void XtreamGuide::_guideRead(bool replaced, qint64 programmes) {
    // A file can be imported and still hold no programmes; that too falls back to the tables.
    if (replaced && programmes > 0)
        _finish(QStringLiteral("xmltv"));
    else
        _fetchTables();
}

void XtreamGuide::_fetchTables() {
    const int run = _run;
    whenFinished(this, _api->liveStreams(), [this, run](QFuture<QList<LiveStream>> answer) {
        if (run != _run)
            return;
        QList<LiveStream> channels;
        try {
            // result() throws again what the request failed with. The fetch then ends without a
            // source, so no stamp is written and a later tick tries again.
            channels = answer.result();
        } catch (...) {
            _finish({});
            return;
        }
        _tables = std::make_unique<Tables>();
        _tables->channels = channels.mid(0, _options.tableChannels);
        _tables->file.setFileName(_store->folder() + QLatin1String("/tables.part"));
        if (_tables->channels.isEmpty() ||
            !_tables->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            _tables.reset();
            _finish({});
            return;
        }
        PrivateFiles::restrict(_tables->file.fileName());
        // Opens the document; _nextTable() adds the channels and writes the closing tag after the
        // last one.
        _tables->file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n");
        _nextTable();
    });
}

// One step of a loop that each answer continues, so there is a single table request at a time.
// Needs _tables set and its file open.
void XtreamGuide::_nextTable() {
    Tables& tables = *_tables;
    if (tables.next >= tables.channels.size()) {
        tables.file.write("</tv>\n");
        tables.file.close();
        // Path and count are copied out first, because the reset destroys what `tables` refers to.
        const QString path = tables.file.fileName();
        const bool any = tables.programmes > 0;
        _tables.reset();
        // Without a single programme nothing is imported, so the guide in place stays.
        if (!any) {
            QFile::remove(path);
            _finish({});
            return;
        }
        const int run = _run;
        whenFinished(
            this, _store->replaceFrom(path), [this, run, path](QFuture<GuideImportResult> result) {
                QFile::remove(path);
                if (run == _run)
                    _finish(result.result().replaced ? QStringLiteral("table") : QString());
            });
        return;
    }
    // Moves on before asking, so a channel whose request fails is passed over and not asked again.
    const LiveStream channel = tables.channels.at(tables.next++);
    const QUrl url = serverUrl(_account, QStringLiteral("/player_api.php"),
                               {{QStringLiteral("action"), QStringLiteral("get_simple_data_table")},
                                {QStringLiteral("stream_id"), channel.id}});
    const int run = _run;
    XtreamTransport::get(
        _network, url, _options.tableLimit, _options.tableCap, this,
        [this, run, channel](XtreamReply reply) {
            if (run != _run || !_tables)
                return;
            // A failed answer adds nothing to the file, and the loop still goes on to the next
            // channel.
            if (reply.answered && reply.status == 200) {
                const auto json = XtreamDecoder::json(reply.body());
                const QJsonArray listings =
                    json ? json->toObject().value(QLatin1String("epg_listings")).toArray()
                         : QJsonArray();
                // The channel is written even when it has no listings.
                QByteArray out = "<channel id=\"" + attribute(channel.id) + "\"><display-name>" +
                                 attribute(channel.name) + "</display-name></channel>\n";
                for (const QJsonValue& item : listings) {
                    const auto entry = EpgEntry::fromJson(item.toObject());
                    if (!entry)
                        continue;
                    out += "<programme start=\"" + attribute(xmltvTime(entry->start)) +
                           "\" stop=\"" + attribute(xmltvTime(entry->stop)) + "\" channel=\"" +
                           attribute(channel.id) + "\"><title>" + attribute(entry->title) +
                           "</title></programme>\n";
                    ++_tables->programmes;
                }
                _tables->file.write(out);
            }
            _nextTable();
        });
}

void XtreamGuide::_finish(const QString& source) {
    // Only a success is stamped, so after a failure the next check tries again without waiting for
    // the refresh age.
    if (!source.isEmpty() && _store) {
        QFile stamp(_stampPath());
        if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            stamp.write(QByteArray::number(_now()));
    }
    // Cleared before the signal, so a listener to fetched() can start a new refresh at once.
    _setFetching(false);
    emit fetched(source);
}

void XtreamGuide::_setFetching(bool fetching) {
    // Repeated calls with the same value send no signal, which lets _follow() clear the flag
    // without checking it.
    if (_fetching == fetching)
        return;
    _fetching = fetching;
    emit fetchingChanged();
}
