#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

#include "models/account.h"
#include "models/match_day.h"
#include "models/panel_config.h"
#include "models/panel_host.h"
#include "models/reseller_info.h"
#include "services/panel/device_identity.h"
#include "services/panel/panel_transport.h"

// The provider panel's operations for one device. Cheap to make (one per use); every instance
// posts through the one shared PanelTransport. No operation fails because of the network: an
// absent answer gives the operation's "no answer" result — except codeHosts, which fails with
// an XtreamException.
class PanelApi {
public:
    // What a host code resolves to.
    struct CodeHosts {
        QList<PanelHost> hosts;
        QString logo;
        qint64 rid = 0;
        QString support;
    };
    // A QR pairing session the panel opened.
    struct Pairing {
        QString code;
        QString page;
        qint64 seconds = 600;
        QString url;
    };

    // The transport is not owned and must outlive the futures; a transport without bases makes
    // every operation answer at once with its "no answer" result.
    PanelApi(PanelTransport* transport, DeviceIdentity identity);

    const DeviceIdentity& identity() const { return _identity; }
    // The platform name, "-" and the program version.
    const QString& version() const { return _version; }

    QFuture<std::optional<PanelConfig>> config(std::optional<qint64> rid = std::nullopt) const;
    QFuture<std::optional<QList<Account>>> assigned() const;
    // The numbers are sent in the given order.
    QFuture<std::optional<QMap<qint64, ResellerInfo>>> resellers(const QList<qint64>& rids) const;
    // Fails with XtreamException: connectionError, codeRequired, codeInvalid, codeUnavailable.
    QFuture<CodeHosts> codeHosts(const QString& code) const;
    QFuture<std::optional<Pairing>> pairStart() const;
    // The answer object as sent; the pair card reads it.
    QFuture<std::optional<QJsonObject>> pairPoll(const QString& code) const;
    QFuture<std::optional<QJsonObject>> report(const Account& account) const;
    QFuture<std::optional<QJsonObject>> active(const Account& account) const;
    QFuture<std::optional<QJsonObject>> removed(const Account& account) const;
    QFuture<std::optional<QJsonObject>> fault(const PanelFields& fields) const;
    // Whether the network is usable: the panel answers, else the connectivity check does.
    QFuture<bool> online() const;
    QFuture<std::optional<MatchDay>> matches() const;

    // "k", "mac", "key", "version": who is asking.
    PanelFields _deviceFields() const;
    QFuture<std::optional<QJsonObject>> _post(const PanelFields& fields) const;
    static QStringList cleanPanels(const QJsonValue& value) {
        return PanelTransport::cleanPanels(value);
    }

    // The playlists of a "device" answer as accounts.
    static QList<Account> accountsFromJson(const QJsonObject& answer);

private:
    PanelFields _deviceForm(const QString& action) const;
    QString _appKey() const;

    PanelTransport* _transport;
    DeviceIdentity _identity;
    QString _version;
};
