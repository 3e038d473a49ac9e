// A panel answer as every panel operation reads it, and the configuration as kept between runs.
#include "models/match_day.h"
#include "models/panel_config.h"
#include "models/panel_host.h"
#include "models/reseller_info.h"
#include "services/panel/panel_api.h"
#include "services/panel/panel_transport.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto answer =
        PanelTransport::answerOf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!answer || !answer->isObject())
        return 0;
    const QJsonObject object = answer->toObject();
    const QString version = QStringLiteral("1.0");
    const PanelConfig config = PanelConfig::fromJson(object);
    const QByteArray stored =
        QJsonDocument(config.toStored(version)).toJson(QJsonDocument::Compact);
    // What is kept must read back as it was, and a kept form someone changed must read at all.
    if (!(PanelConfig::fromStored(QJsonDocument::fromJson(stored).object(), version) == config))
        __builtin_trap();
    (void)PanelConfig::fromStored(object, version);
    (void)PanelApi::accountsFromJson(object);
    (void)PanelApi::cleanPanels(object.value("panels"));
    (void)PanelHost::listFromJson(object.value("hosts"));
    (void)MatchDay::fromJson(object);
    const QJsonObject resellers = object.value("resellers").toObject();
    for (auto it = resellers.begin(); it != resellers.end(); ++it)
        (void)ResellerInfo::fromJson(it.value().toObject());
    return 0;
}
