/*
 * Finds the guide channel for a playlist entry through two tables filled in the constructor, one
 * of exact ids and one of folded names. The entry's id is tried first, then its tvgName, then its
 * title; an empty result means no match.
 */
#include "services/guide/guide_channel_match.h"

#include "services/guide/guide_names.h"

#include <cmath>

GuideChannelMatch::GuideChannelMatch(const QList<GuideChannel>& channels) {
    for (const GuideChannel& c : channels) {
        _ids.insert(c.id, c.id);
        for (const QString& name : c.displayNames) {
            const QString folded = GuideNames::fold(name);
            // The first channel to claim a folded name keeps it.
            if (!folded.isEmpty() && !_names.contains(folded))
                _names.insert(folded, c.id);
        }
    }
}

QString GuideChannelMatch::channelFor(const PlaylistEntry& entry) const {
    const QString byName = channelFor(entry.tvgId, entry.tvgName);
    return byName.isEmpty() ? channelFor(QString(), entry.title) : byName;
}

QString GuideChannelMatch::channelFor(const QString& tvgId, const QString& name) const {
    if (!tvgId.isEmpty())
        if (const auto found = _ids.constFind(tvgId); found != _ids.cend())
            return *found;
    if (name.isEmpty())
        return {};
    return _names.value(GuideNames::fold(name));
}

qint64 GuideChannelMatch::shiftSeconds(const PlaylistEntry& entry,
                                       std::optional<double> playlistHours) {
    // The entry's own shift wins even when it is 0. 5.5 hours gives 19800 seconds, -1.5 gives
    // -5400.
    const std::optional<double> hours = entry.tvgShiftHours ? entry.tvgShiftHours : playlistHours;
    return hours ? qint64(std::llround(*hours * 3600)) : 0;
}
