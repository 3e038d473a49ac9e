/*
 * Reads a reseller's details and writes them back without the hosts, so an object restored from
 * toJson has an empty host list.
 */
#include "models/reseller_info.h"

#include "models/json_read.h"

ResellerInfo ResellerInfo::fromJson(const QJsonObject& json) {
    using JsonRead::textOf;
    return {textOf(json.value("status")), PanelHost::listFromJson(json.value("hosts")),
            textOf(json.value("support")), textOf(json.value("logo"))};
}

QJsonObject ResellerInfo::toJson() const {
    return {{"status", status}, {"support", support}, {"logo", logo}};
}
