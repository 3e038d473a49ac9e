#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include "models/panel_host.h"

// What the panel says of one reseller (a sub-provider; accounts carry its number as `rid`).
struct ResellerInfo {
    QString status;         // as sent; "ok" for entries made from a host code
    QList<PanelHost> hosts; // not persisted
    QString support;        // the reseller's support phone number
    QString logo;           // the reseller's logo address

    static ResellerInfo fromJson(const QJsonObject& json);
    // Without the hosts, which are fetched afresh each time.
    QJsonObject toJson() const;

    bool operator==(const ResellerInfo&) const = default;
};

Q_DECLARE_METATYPE(ResellerInfo)
