/*
 * Reads server addresses out of the panel's JSON. The list reader hands each element to the
 * single-entry reader and keeps what that accepts, so one unusable entry does not cost the others.
 */
#include "models/panel_host.h"

#include "models/json_read.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<PanelHost> PanelHost::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto id = JsonRead::intOf(o.value("id"));
    const QString url = JsonRead::textOf(o.value("url"));
    // The id is tested for presence, not for value, so an id of 0 is kept.
    if (!id || url.isEmpty())
        return std::nullopt;
    return PanelHost{*id, url, backupsFromJson(o.value("backups"))};
}

QList<PanelHost> PanelHost::listFromJson(const QJsonValue& value) {
    QList<PanelHost> hosts;
    for (const QJsonValue& element : value.toArray())
        if (auto host = fromJson(element))
            hosts << *host;
    return hosts;
}

QStringList PanelHost::backupsFromJson(const QJsonValue& value) {
    QStringList backups;
    for (const QJsonValue& element : value.toArray()) {
        // Trimming comes before the empty test, so an entry of blanks alone is dropped too.
        const QString backup = JsonRead::textOf(element).trimmed();
        if (!backup.isEmpty())
            backups << backup;
    }
    return backups;
}
