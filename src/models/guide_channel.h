#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTypeInfo>

// A channel of a full TV guide (XMLTV): its id and the names it is shown under.
struct GuideChannel {
    QString id;
    QStringList displayNames;
    QString icon;

    bool operator==(const GuideChannel&) const = default;
};

// Made of implicitly shared texts and plain values: lists move it with memmove.
Q_DECLARE_TYPEINFO(GuideChannel, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(GuideChannel)
