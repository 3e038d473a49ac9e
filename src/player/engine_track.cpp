/*
 * Builds the text shown for a track from what is known about it.
 */
#include "player/engine_track.h"

#include <QStringList>

QString EngineTrack::labelFor(const QString& id, const QString& title, const QString& language) {
    QStringList parts;
    if (!title.isEmpty())
        parts << title;
    // The comparison is exact: "eng" twice gives "eng", "English" and "eng" give "English · eng".
    if (!language.isEmpty() && language != title)
        parts << language;
    if (parts.isEmpty())
        return QStringLiteral("#") + id;
    return parts.join(QStringLiteral(" · "));
}
