/*
 * Turns each panel operation into a form of named fields, posts it through the shared transport
 * and reads the JSON answer into the program's own types. Device operations start from the same
 * identity fields and add an "action"; config, online and matches send the app key without the
 * device's MAC and key. The reading happens in a continuation on the transport's future, where a
 * missing answer mostly becomes an empty optional. config also hands the panel addresses in its
 * answer back to the transport, for later requests to try.
 */
#include "services/panel/panel_api.h"

#include "models/json_read.h"
#include "services/xtream/xtream_exception.h"

#include <QJsonArray>
#include <QPromise>
#include <QStringList>

namespace {

using Answer = std::optional<QJsonObject>;

template <typename T> QFuture<T> ready(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// A word not listed here falls to connectionError, so a new panel error shows as a failed
// connection until it gets its own line.
QString codeError(const QString& error) {
    if (error == QLatin1String("code_required"))
        return XtreamException::codeRequired;
    if (error == QLatin1String("code_invalid"))
        return XtreamException::codeInvalid;
    if (error == QLatin1String("code_unavailable"))
        return XtreamException::codeUnavailable;
    return XtreamException::connectionError;
}

} // namespace

PanelApi::PanelApi(PanelTransport* transport, DeviceIdentity identity)
    : _transport(transport), _identity(std::move(identity)),
      _version(DeviceIdentity::platformName() + "-" + QStringLiteral(OMBRIX_VERSION)) {
    Q_ASSERT(_transport);
}

QString PanelApi::_appKey() const {
    return _transport->config().panelAppKey;
}

PanelFields PanelApi::_deviceFields() const {
    return {{"k", _appKey()},
            {"mac", _identity.mac()},
            {"key", _identity.key()},
            {"version", _version}};
}

// The action follows the identity fields and operations append their own fields behind it; the
// transport sends them in that order.
PanelFields PanelApi::_deviceForm(const QString& action) const {
    PanelFields fields = _deviceFields();
    fields.append({"action", action});
    return fields;
}

QFuture<Answer> PanelApi::_post(const PanelFields& fields) const {
    return _transport->_post(fields);
}

QFuture<std::optional<PanelConfig>> PanelApi::config(std::optional<qint64> rid) const {
    PanelFields fields{{"k", _appKey()}, {"action", "config"}, {"version", _version}};
    if (rid && *rid > 0)
        fields.append({"rid", QString::number(*rid)});
    // The continuation captures the transport and not this, because a PanelApi made for one use
    // may be gone before the answer comes.
    PanelTransport* transport = _transport;
    // Continuations carry no context object: the transport settles these futures itself (on its
    // thread) and cancels them when it goes, and Qt 6.4 asserts on a context that went first.
    return _post(fields).then([transport](const Answer& answer) {
        if (!answer)
            return std::optional<PanelConfig>();
        // Present but not a list clears the learned bases; missing leaves them alone.
        if (answer->contains("panels"))
            transport->_learn(answer->value("panels"));
        return std::optional<PanelConfig>(PanelConfig::fromJson(*answer));
    });
}

// A "playlists" list wins even when it is empty; "assigned" is read only when there is no such
// list. Entries that are not objects, or lack a server, username or password, are dropped and the
// others keep their order.
QList<Account> PanelApi::accountsFromJson(const QJsonObject& answer) {
    QJsonArray entries;
    if (answer.value("playlists").isArray())
        entries = answer.value("playlists").toArray();
    else if (answer.value("assigned").isObject())
        entries = QJsonArray{answer.value("assigned")};

    using JsonRead::textOf;
    QList<Account> accounts;
    for (const QJsonValue& entry : entries) {
        if (!entry.isObject())
            continue;
        const QJsonObject o = entry.toObject();
        const QString server = textOf(o.value("server"));
        const QString username = textOf(o.value("username"));
        const QString password = textOf(o.value("password"));
        if (server.isEmpty() || username.isEmpty() || password.isEmpty())
            continue;
        const auto id = QLatin1StringView("id"), title = QLatin1StringView("title"),
                   user = QLatin1StringView("username");
        // The username is the second choice for both the id and the name, and "panel-" goes in
        // front of whichever id is taken.
        accounts << Account({.id = "panel-" + textOf(JsonRead::either(o, id, user)),
                             .name = textOf(JsonRead::either(o, title, user)),
                             .server = server,
                             .username = username,
                             .password = password,
                             .dnsId = JsonRead::intOf(o.value("dns_id")),
                             .fromPanel = true,
                             .rid = JsonRead::intOf(o.value("rid")),
                             .backups = PanelHost::backupsFromJson(o.value("backups"))});
    }
    return accounts;
}

// Keeps two cases apart: an empty optional means the panel gave no answer, an empty list that it
// answered without a usable playlist.
QFuture<std::optional<QList<Account>>> PanelApi::assigned() const {
    return _post(_deviceForm("device")).then([](const Answer& answer) {
        if (!answer)
            return std::optional<QList<Account>>();
        return std::optional<QList<Account>>(accountsFromJson(*answer));
    });
}

// Rids 12 and 7 go out as "12,7". The answer is an object keyed by rid: a key that is not a whole
// number or a value that is not an object is skipped, while an answer without a "resellers" object
// counts as no answer.
QFuture<std::optional<QMap<qint64, ResellerInfo>>>
PanelApi::resellers(const QList<qint64>& rids) const {
    QStringList numbers;
    for (qint64 rid : rids)
        numbers << QString::number(rid);
    PanelFields fields = _deviceForm("resellers");
    fields.append({"rids", numbers.join(',')});
    using Result = std::optional<QMap<qint64, ResellerInfo>>;
    return _post(fields).then([](const Answer& answer) {
        if (!answer || !answer->value("resellers").isObject())
            return Result();
        QMap<qint64, ResellerInfo> infos;
        const QJsonObject entries = answer->value("resellers").toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const auto rid = JsonRead::wholeNumber(QStringView(it.key()));
            if (rid && it.value().isObject())
                infos.insert(*rid, ResellerInfo::fromJson(it.value().toObject()));
        }
        return Result(infos);
    });
}

QFuture<PanelApi::CodeHosts> PanelApi::codeHosts(const QString& code) const {
    PanelFields fields = _deviceForm("code");
    fields.append({"code", code});
    return _post(fields).then([](const Answer& answer) {
        // Thrown inside the continuation, the exception is kept in the returned future and
        // surfaces when the caller takes the result.
        if (!answer)
            throw XtreamException(XtreamException::connectionError);
        const QString error = JsonRead::textOf(answer->value("error"));
        if (!error.isEmpty())
            throw XtreamException(codeError(error));
        return CodeHosts{PanelHost::listFromJson(answer->value("hosts")),
                         JsonRead::textOf(answer->value("logo")),
                         JsonRead::intOr(answer->value("rid"), 0),
                         JsonRead::textOf(answer->value("support"))};
    });
}

QFuture<std::optional<PanelApi::Pairing>> PanelApi::pairStart() const {
    return _post(_deviceForm("pair_start")).then([](const Answer& answer) {
        // pairPoll has to send this code back, so a session without one is of no use and counts as
        // no answer.
        const QString code = answer ? JsonRead::textOf(answer->value("code")) : QString();
        if (code.isEmpty())
            return std::optional<Pairing>();
        // The fallback of 600 is also the default of Pairing::seconds; change the two together.
        return std::optional<Pairing>(Pairing{code, JsonRead::textOf(answer->value("page")),
                                              JsonRead::intOr(answer->value("expires"), 600),
                                              JsonRead::textOf(answer->value("url"))});
    });
}

QFuture<Answer> PanelApi::pairPoll(const QString& code) const {
    PanelFields fields = _deviceForm("pair_poll");
    fields.append({"code", code});
    return _post(fields);
}

// Names the main server even while the account runs on a backup; active is what tells the panel
// about the backup.
QFuture<Answer> PanelApi::report(const Account& account) const {
    PanelFields fields = _deviceForm("report");
    fields.append({{"username", account.username()},
                   {"password", account.password()},
                   {"title", account.name()},
                   {"server", account.mainServer()}});
    if (account.dnsId())
        fields.append({"dns_id", QString::number(*account.dnsId())});
    if (account.rid())
        fields.append({"rid", QString::number(*account.rid())});
    return _post(fields);
}

QFuture<Answer> PanelApi::active(const Account& account) const {
    PanelFields fields = _deviceForm("active");
    // A backup is named by its address, and an empty "active" stands for the main server.
    const bool onBackup = account.server() != account.mainServer();
    fields.append(
        {{"username", account.username()}, {"active", onBackup ? account.server() : QString()}});
    return _post(fields);
}

QFuture<Answer> PanelApi::removed(const Account& account) const {
    PanelFields fields = _deviceForm("remove");
    fields.append({"username", account.username()});
    return _post(fields);
}

// The given fields are appended without a check for repeated names, and a repeated name is sent
// twice, so callers should keep clear of the device fields and "action".
QFuture<Answer> PanelApi::fault(const PanelFields& given) const {
    PanelFields fields = _deviceForm("fault");
    fields.append(given);
    return _post(fields);
}

// An object from the panel is proof enough that the network works; with no such answer the
// connectivity address decides. Without a built-in panel the post could only come back empty, so
// it is skipped.
QFuture<bool> PanelApi::online() const {
    PanelTransport* transport = _transport;
    auto connectivity = [transport] { return transport->_checkConnectivity(); };
    if (!transport->configured())
        return connectivity();
    // The continuation itself returns a future, hence ready(true) for the known case and unwrap to
    // flatten the two levels into one.
    return _post({{"k", _appKey()}, {"action", "matches"}})
        .then(
            [connectivity](const Answer& answer) { return answer ? ready(true) : connectivity(); })
        .unwrap();
}

QFuture<std::optional<MatchDay>> PanelApi::matches() const {
    return _post({{"k", _appKey()}, {"action", "matches"}}).then([](const Answer& answer) {
        if (!answer)
            return std::optional<MatchDay>();
        return std::optional<MatchDay>(MatchDay::fromJson(*answer));
    });
}
