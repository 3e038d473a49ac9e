#pragma once

#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// One server address a reseller or a host code offers, with its backup addresses.
struct PanelHost {
    qint64 id = 0;
    QString url;
    QStringList backups;

    // Absent for an entry that is not an object, has no whole-number id, or no url.
    static std::optional<PanelHost> fromJson(const QJsonValue& value);
    // The usable entries of a list, in order; anything but a list gives none.
    static QList<PanelHost> listFromJson(const QJsonValue& value);
    // Backup addresses as the panel sends them: the text of each element of a list, trimmed,
    // empty ones dropped. (Playlists assigned by the panel use the same rule.)
    static QStringList backupsFromJson(const QJsonValue& value);

    bool operator==(const PanelHost&) const = default;
};

Q_DECLARE_METATYPE(PanelHost)
