#pragma once

#include "services/panel/panel_transport.h"

#include <QString>
#include <QStringList>

// Values that belong to a deployment rather than to the source: the provider panel's bases and
// key, and the outside endpoints. Read from a JSON file at start. An empty panel list means the
// panel is not configured and every panel step is skipped.
struct DeploymentConfig {
    QStringList panelUrls;
    QString panelAppKey;
    QString connectivityCheckUrl;
    QString speedTestHost;
    QString speedTestSite;
    QString supportUrl;
    QString storeUrl;

    bool panelConfigured() const { return !panelUrls.isEmpty(); }
    QString panelUrl() const { return panelUrls.value(0); }
    // The panel's part of it, with the transport's default durations.
    PanelTransportConfig panelTransport() const;

    // Missing file → an empty configuration; unreadable or malformed → empty, with *error set.
    static DeploymentConfig fromFile(const QString& path, QString* error = nullptr);
    static DeploymentConfig fromJson(const QByteArray& json, QString* error = nullptr);

    // The file to read: the command-line value, else OMBRIX_DEPLOYMENT, else deployment.json in
    // the user's config folder, else the system-wide one.
    static QString locate(const QString& commandLineValue);
};
