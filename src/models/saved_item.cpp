/*
 * Turns channels, movies and series into one common library form and back. The factories put the
 * shared fields in id, name and image and the rest in `data`, and the rebuilding methods read the
 * same keys from there, so a key must be changed on both sides together. The rebuilding methods do
 * not look at `kind`; the caller has to choose the one that matches.
 */
#include "models/saved_item.h"

#include "models/json_read.h"

using namespace JsonRead;

namespace {

// An unknown rating is written as an explicit null, so the key is present in `data` either way.
QJsonValue optionalReal(const std::optional<double>& r) {
    return r ? QJsonValue(*r) : QJsonValue(QJsonValue::Null);
}

// Gives a movie rebuilt from an entry without an extension a usable one.
QString extOr(const QString& ext) {
    return ext.isEmpty() ? QStringLiteral("mp4") : ext;
}

} // namespace

SavedItem SavedItem::live(const LiveStream& channel) {
    return {QStringLiteral("live"), channel.id, channel.name, channel.icon,
            QJsonObject{{QLatin1String("categoryId"), channel.categoryId},
                        {QLatin1String("num"), channel.num}}};
}

SavedItem SavedItem::movie(const VodStream& movie) {
    return {QStringLiteral("movie"), movie.id, movie.name, movie.icon,
            QJsonObject{{QLatin1String("categoryId"), movie.categoryId},
                        {QLatin1String("rating"), optionalReal(movie.rating)},
                        {QLatin1String("ext"), movie.ext}}};
}

SavedItem SavedItem::series(const Series& series, const std::optional<Episode>& episode,
                            std::optional<qint64> season) {
    QJsonObject data{{QLatin1String("categoryId"), series.categoryId},
                     {QLatin1String("rating"), optionalReal(series.rating)},
                     {QLatin1String("plot"), series.plot}};
    // A season passed without an episode is not recorded. The episode does not enter the id
    // either, so different episodes of one series share the same key().
    if (episode) {
        data.insert(QLatin1String("episodeId"), episode->id);
        data.insert(QLatin1String("episodeNum"), episode->episodeNum);
        data.insert(QLatin1String("season"),
                    season ? QJsonValue(*season) : QJsonValue(QJsonValue::Null));
    }
    return {QStringLiteral("series"), series.id, series.name, series.cover, data};
}

LiveStream SavedItem::toLive() const {
    return {id, name, image, textOf(data.value(QLatin1String("categoryId"))),
            intOr(data.value(QLatin1String("num")))};
}

VodStream SavedItem::toMovie() const {
    // The closing 0 is the `added` stamp, which is not kept in `data`, so a rebuilt movie can
    // differ from the original in that field.
    return {id,
            name,
            image,
            textOf(data.value(QLatin1String("categoryId"))),
            realOf(data.value(QLatin1String("rating"))),
            extOr(textOf(data.value(QLatin1String("ext")))),
            0};
}

Series SavedItem::toSeries() const {
    // Here plot comes before categoryId, following the field order of Series. Both are strings, so
    // swapping them would still compile. The closing 0 is lastModified, which is not kept.
    return {id,
            name,
            image,
            textOf(data.value(QLatin1String("plot"))),
            textOf(data.value(QLatin1String("categoryId"))),
            realOf(data.value(QLatin1String("rating"))),
            0};
}

std::optional<qint64> SavedItem::season() const {
    return intOf(data.value(QLatin1String("season")));
}

SavedItem SavedItem::fromJson(const QJsonObject& json) {
    return {textOf(json.value(QLatin1String("kind"))), textOf(json.value(QLatin1String("id"))),
            textOf(json.value(QLatin1String("name"))), textOf(json.value(QLatin1String("image"))),
            objectOf(json.value(QLatin1String("data")))};
}

QJsonObject SavedItem::toJson() const {
    return {{QLatin1String("kind"), kind},
            {QLatin1String("id"), id},
            {QLatin1String("name"), name},
            {QLatin1String("image"), image},
            {QLatin1String("data"), data}};
}
