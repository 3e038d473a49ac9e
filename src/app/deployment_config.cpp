/*
 * Turns a deployment's JSON file into the struct the program reads its endpoints from. locate()
 * picks one path, fromFile() reads it and hands the bytes to fromJson(), and panelTransport()
 * copies out the part the panel's transport takes. Nothing is merged between places: one file
 * supplies every value.
 */
#include "app/deployment_config.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

DeploymentConfig DeploymentConfig::fromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Covers two failures: text that does not parse leaves a null document, while valid JSON such
    // as [1] parses without error but is no object, hence the fixed message.
    if (!doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not an object");
        return {};
    }
    const QJsonObject o = doc.object();
    DeploymentConfig c;
    // A missing key or a value that is no array gives no entries; an entry that is not a string
    // turns empty and is dropped.
    for (const QJsonValue& v : o.value("panelUrls").toArray()) {
        const QString url = v.toString().trimmed();
        // One trailing slash goes: "host/api/" becomes "host/api".
        if (!url.isEmpty())
            c.panelUrls << (url.endsWith('/') ? url.chopped(1) : url);
    }
    c.panelAppKey = o.value("panelAppKey").toString();
    c.connectivityCheckUrl = o.value("connectivityCheckUrl").toString();
    c.speedTestHost = o.value("speedTestHost").toString();
    c.speedTestSite = o.value("speedTestSite").toString();
    c.supportUrl = o.value("supportUrl").toString();
    c.storeUrl = o.value("storeUrl").toString();
    return c;
}

DeploymentConfig DeploymentConfig::fromFile(const QString& path, QString* error) {
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return fromJson(file.readAll(), error);
}

QString DeploymentConfig::locate(const QString& commandLineValue) {
    // An explicit path is taken without checking that it exists: a mistyped one ends as an empty
    // configuration in fromFile(), not in the next place.
    if (!commandLineValue.isEmpty())
        return commandLineValue;
    const QString fromEnv = qEnvironmentVariable("OMBRIX_DEPLOYMENT");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         "/ombrix/deployment.json";
    if (QFileInfo::exists(user))
        return user;
    return QStringLiteral("/etc/ombrix/deployment.json");
}

PanelTransportConfig DeploymentConfig::panelTransport() const {
    PanelTransportConfig config;
    config.panelUrls = panelUrls;
    config.panelAppKey = panelAppKey;
    config.connectivityCheckUrl = connectivityCheckUrl;
    return config;
}
