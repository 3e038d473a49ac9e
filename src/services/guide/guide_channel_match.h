#pragma once

#include "models/guide_channel.h"
#include "models/playlist_entry.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Finds a playlist channel's guide channel: by tvg-id when the guide has that id, else by name
// (the entry's tvg-name, then its title) folded as GuideNames folds names. Of guide channels
// sharing a folded name the first keeps it.
class GuideChannelMatch {
public:
    explicit GuideChannelMatch(const QList<GuideChannel>& channels);

    // The guide channel's id; empty when none matches.
    QString channelFor(const PlaylistEntry& entry) const;
    QString channelFor(const QString& tvgId, const QString& name) const;

    // The guide's times are moved by this for the entry: its own tvg-shift, else the
    // playlist's, in hours.
    static qint64 shiftSeconds(const PlaylistEntry& entry, std::optional<double> playlistHours);

private:
    QHash<QString, QString> _ids;   // the guide's ids as they are
    QHash<QString, QString> _names; // folded display name -> id
};
