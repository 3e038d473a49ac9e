#pragma once

#include "models/epg_entry.h"

#include <QMetaType>
#include <QString>
#include <QTypeInfo>

// One programme of a full TV guide (XMLTV). Times are seconds since 1970, UTC.
struct GuideProgramme {
    QString channelId;
    qint64 start = 0;
    qint64 stop = 0;
    QString title;
    QString subTitle;
    QString description;
    QString category; // the first one
    QString icon;
    QString catchupId;

    // As the short guide of an Xtream channel shows it: local times.
    EpgEntry toEpgEntry() const;

    bool operator==(const GuideProgramme&) const = default;
};

// Made of implicitly shared texts and plain values: lists move it with memmove.
Q_DECLARE_TYPEINFO(GuideProgramme, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(GuideProgramme)
