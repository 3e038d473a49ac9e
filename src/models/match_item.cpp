/*
 * Decodes football matches and switches their wording between Arabic and English. Numbers go
 * through textOf and wholeNumber, so they may arrive as numbers or texts.
 */
#include "models/match_item.h"

#include "models/json_read.h"

namespace {

// Absent stays distinct from zero: "hg": 0 gives 0 goals, while a missing key, null or 7.5 gives
// no value.
std::optional<qint64> wholeOf(const QJsonObject& json, QLatin1StringView key) {
    if (!json.contains(key))
        return std::nullopt;
    return JsonRead::wholeNumber(QStringView(JsonRead::textOf(json.value(key))));
}

} // namespace

std::optional<QDateTime> MatchItem::timeOf(const QJsonValue& value) {
    if (value.isUndefined())
        return std::nullopt;
    const auto seconds = JsonRead::wholeNumber(QStringView(JsonRead::textOf(value)));
    // Zero and negative seconds count as no time, not as a date in 1970 or before.
    if (!seconds || *seconds < 1)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

MatchItem MatchItem::fromJson(const QJsonObject& json) {
    using JsonRead::textOf;
    MatchItem m;
    m.league = textOf(json.value("league"));
    m.home = textOf(json.value("home"));
    m.away = textOf(json.value("away"));
    m.status = textOf(json.value("status"));
    m.st = textOf(json.value("st"));
    m.leagueEn = textOf(json.value("league_en"));
    m.homeEn = textOf(json.value("home_en"));
    m.awayEn = textOf(json.value("away_en"));
    m.statusEn = textOf(json.value("status_en"));
    m.note = textOf(json.value("note")).trimmed();
    m.homeGoals = wholeOf(json, QLatin1StringView("hg"));
    m.awayGoals = wholeOf(json, QLatin1StringView("ag"));
    m.minute = wholeOf(json, QLatin1StringView("min"));
    m.live = JsonRead::isTrue(json.value("live"));
    m.kickoff = timeOf(json.value("ts"));
    return m;
}

// The short code st is never translated, so notStarted gives the same answer in either language.
MatchItem MatchItem::inLanguage(const MatchItem& item, const QString& lang) {
    if (lang == QLatin1String("ar"))
        return item;
    MatchItem m = item;
    // Each field falls back by itself, so one match can mix English and Arabic names.
    m.league = item.leagueEn.isEmpty() ? item.league : item.leagueEn;
    m.home = item.homeEn.isEmpty() ? item.home : item.homeEn;
    m.away = item.awayEn.isEmpty() ? item.away : item.awayEn;
    m.status = item.statusEn.isEmpty() ? item.status : item.statusEn;
    // With these emptied, a second call for English changes nothing. The replaced Arabic names are
    // gone from the result, so switching back needs the original item.
    m.leagueEn.clear();
    m.homeEn.clear();
    m.awayEn.clear();
    m.statusEn.clear();
    return m;
}
