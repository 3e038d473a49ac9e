/*
 * Reads the series-details answer. The episodes, whether an object or a list, are first flattened
 * into key and value pairs, which seasonsOf then turns into sorted seasons. A decoder with its own
 * pairs calls the two-argument fromJson and skips the flattening.
 */
#include "models/series_info.h"

#include "models/json_read.h"

#include <QJsonArray>

#include <algorithm>

using namespace JsonRead;

namespace {

SeriesInfo::EpisodePairs offeredPairs(const QJsonValue& episodes) {
    SeriesInfo::EpisodePairs pairs;
    if (episodes.isObject()) {
        const QJsonObject o = episodes.toObject();
        // Keys come in string order, "10" before "2"; the final map sorts by number, so numeric
        // seasons still end up in order.
        for (auto it = o.begin(); it != o.end(); ++it)
            pairs.append({it.key(), it.value()});
    } else if (episodes.isArray()) {
        const QJsonArray list = episodes.toArray();
        // A list has no keys, so its first element becomes season "1".
        for (qsizetype i = 0; i < list.size(); ++i)
            pairs.append({QString::number(i + 1), list.at(i)});
    }
    return pairs;
}

} // namespace

QMap<qint64, QList<Episode>> SeriesInfo::seasonsOf(const EpisodePairs& offered) {
    QMap<qint64, QList<Episode>> seasons;
    for (const auto& [key, value] : offered) {
        // A skipped value does not count towards the fallback number below.
        if (!value.isArray())
            continue;
        QList<Episode> episodes;
        for (const QJsonValue& element : value.toArray())
            if (element.isObject())
                episodes.append(Episode::fromJson(element.toObject()));
        // The stable sort leaves episodes with equal numbers in the order sent.
        std::stable_sort(episodes.begin(), episodes.end(), [](const Episode& a, const Episode& b) {
            return a.episodeNum < b.episodeNum;
        });
        // A key that is not a number takes the count so far plus one: after seasons 1 and 2,
        // "Specials" becomes 3. When two pairs get the same number, the later one stays.
        const qint64 number = wholeNumber(QStringView(key)).value_or(seasons.size() + 1);
        seasons.insert(number, episodes);
    }
    return seasons;
}

SeriesInfo SeriesInfo::fromJson(const QJsonObject& json) {
    return fromJson(json, offeredPairs(json.value(QLatin1String("episodes"))));
}

SeriesInfo SeriesInfo::fromJson(const QJsonObject& json, const EpisodePairs& episodesInOrder) {
    const QJsonObject info = objectOf(json.value(QLatin1String("info")));
    SeriesInfo s;
    s.plot = textOf(info.value(QLatin1String("plot")));
    s.genre = textOf(info.value(QLatin1String("genre")));
    s.cover = textOf(info.value(QLatin1String("cover")));
    s.backdrop = firstTextOf(info.value(QLatin1String("backdrop_path")));
    s.seasons = seasonsOf(episodesInOrder);
    return s;
}
