#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>

#include <optional>

#include "models/match_item.h"

// One answer of the panel's matches feed.
struct MatchDay {
    bool on = false;    // the service is on
    bool error = false; // the panel could not get the matches
    QList<MatchItem> matches;
    std::optional<QDateTime> updated; // UTC

    static MatchDay fromJson(const QJsonObject& json);

    bool operator==(const MatchDay&) const = default;
};

Q_DECLARE_METATYPE(MatchDay)
