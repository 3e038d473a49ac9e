/*
 * Keeps a resume position as JSON and works out how much has been played.
 */
#include "models/progress.h"

#include "models/json_read.h"

#include <algorithm>

double Progress::fraction() const {
    if (d <= 0)
        return 0;
    // A position of 90000 in a duration of 60000 gives 1.5, which becomes 1; a negative position
    // becomes 0.
    return std::clamp(double(p) / double(d), 0.0, 1.0);
}

Progress Progress::fromJson(const QJsonObject& json) {
    return {JsonRead::intOr(json.value(QLatin1String("p"))),
            JsonRead::intOr(json.value(QLatin1String("d")))};
}

QJsonObject Progress::toJson() const {
    return {{QLatin1String("p"), p}, {QLatin1String("d"), d}};
}
