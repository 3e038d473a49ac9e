/*
 * Invents a repeatable programme guide for the channels of a catalogue. channels() flattens the
 * live streams into records with a guide id, category, language and archive length; programmes()
 * takes such a record and builds whole days with day(), keeping what overlaps the asked window.
 * Nothing is stored between calls: each day is drawn from a generator seeded by guide id and day
 * number, so overlapping windows agree on the programmes they share.
 */
#include "fakes/programme_guide.h"

#include "fakes/fake_xtream_server.h"

#include <QHash>
#include <QJsonObject>
#include <QRandomGenerator>

#include <iterator>
#include <span>
#include <utility>

namespace {

// Texts are UTF-8 and must be read with fromUtf8(). `kind` is compared with what kindOf() returns,
// so a new kind needs a row in kKinds too.
struct Show {
    const char* title;
    const char* description;
    const char* kind; // "" for any channel
};

// This table and the Arabic one must each keep at least one show of kind "", because day() picks
// from the matching shows and cannot draw from an empty list.
const Show kShows[] = {
    {"Morning Show", "News, guests and the weather to start the day.", ""},
    {"City Kitchen", "Chefs cook the dishes of the city, step by step.", ""},
    {"World Report", "The day's main stories from around the world.", "news"},
    {"Business Today", "Markets, companies and the money behind the news.", "news"},
    {"Match Day", "Live coverage, goals and analysis from the stadium.", "sport"},
    {"Goals of the Week", "Every goal of the week's matches, and the best saves.", "sport"},
    {"Cartoon Club", "Animated adventures for the young ones.", "kids"},
    {"Story Time", "Tales read aloud, with pictures.", "kids"},
    {"Late Movie", "A film chosen for the evening.", "film"},
    {"Classic Cinema", "A great film of the past, restored.", "film"},
    {"Top Hits", "The most played songs of the week, one after another.", "music"},
    {"Live Session", "A band plays in the studio.", "music"},
    {"Nature's Way", "A journey into wild places, and the animals that live there.", "doc"},
    {"Ancient Cities", "What the ruins tell of the people who built them.", "doc"},
};
const Show kArabicShows[] = {
    {"صباح الخير", "برنامج صباحي منوع مع الطقس والضيوف.", ""},
    {"مسلسل المساء", "حلقة جديدة من مسلسل العائلة.", ""},
    {"نشرة الأخبار", "أهم أخبار اليوم من العالم العربي والعالم.", "news"},
    {"حوار مفتوح", "ضيوف يناقشون قضايا الساعة.", "news"},
    {"الملعب", "تغطية المباريات والأهداف والتحليل.", "sport"},
    {"أهداف الأسبوع", "كل أهداف مباريات الأسبوع وأجمل التصديات.", "sport"},
    {"عالم الأطفال", "رسوم متحركة وحكايات للصغار.", "kids"},
    {"حكايات جدتي", "قصص قديمة تحكى للأطفال.", "kids"},
    {"فيلم السهرة", "فيلم عربي مختار للسهرة.", "film"},
    {"روائع السينما", "من كلاسيكيات السينما العربية.", "film"},
    {"أغاني زمان", "أجمل الأغاني العربية القديمة.", "music"},
    {"سهرة طرب", "حفلة موسيقية من الاستوديو.", "music"},
    {"وثائقي الأسبوع", "رحلة في التاريخ والطبيعة.", "doc"},
    {"مدن قديمة", "ما تحكيه الآثار عن بناتها.", "doc"},
};

// The kind of programmes a channel shows, read from its category's name.
QString kindOf(const QString& category) {
    static const std::pair<const char*, const char*> kKinds[] = {
        {"news", "news"},   {"أخبار", "news"},  {"sport", "sport"}, {"رياض", "sport"},
        {"kid", "kids"},    {"أطفال", "kids"},  {"movie", "film"},  {"أفلام", "film"},
        {"music", "music"}, {"موسيق", "music"}, {"doc", "doc"},     {"وثائق", "doc"},
    };
    // Words match anywhere in the name and the first match wins, so the order of the rows matters:
    // "Kids Movies" gives "kids", not "film". A name that matches nothing gives an empty kind,
    // which day() takes as leave to use every show.
    for (const auto& [word, kind] : kKinds)
        if (category.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
            return QString::fromLatin1(kind);
    return {};
}

// A seed that is the same in every run: qHash is salted per process.
quint32 stableSeed(const QString& text, qint64 day) {
    // Unsigned 32-bit arithmetic wraps the same way everywhere. The day is multiplied by an odd
    // number, so neighbouring days of one channel get different seeds.
    quint32 h = 2166136261u;
    for (const char c : text.toUtf8())
        h = (h ^ quint8(c)) * 16777619u;
    return h ^ quint32(day * 2654435761u);
}

QString text(const QJsonValue& value) {
    return value.isString() ? value.toString()
                            : (value.isDouble() ? value.toVariant().toString() : QString());
}

// One Arabic letter is enough, so a name mixing both scripts counts as Arabic.
bool isArabic(const QString& s) {
    for (const QChar c : s)
        if (c.script() == QChar::Script_Arabic)
            return true;
    return false;
}

// The programmes of one day of a channel, midnight to midnight UTC.
QList<FakeGuideProgramme> day(const FakeGuideChannel& channel, qint64 dayNumber) {
    QRandomGenerator rng(stableSeed(channel.guideId, dayNumber));
    static const int kMinutes[] = {30, 45, 60, 60, 90};
    // The channel's own kind of programmes, and those any channel shows.
    const QString kind = kindOf(channel.category);
    QList<const Show*> shows;
    // A news channel, for example, chooses among four shows: the two of kind "news" and the two of
    // kind "".
    for (const Show& show :
         channel.arabic ? std::span<const Show>(kArabicShows) : std::span<const Show>(kShows))
        if (kind.isEmpty() || show.kind[0] == 0 || kind == QLatin1String(show.kind))
            shows << &show;
    QList<FakeGuideProgramme> list;
    const qint64 midnight = dayNumber * ProgrammeGuide::kDay;
    for (qint64 start = midnight; start < midnight + ProgrammeGuide::kDay;) {
        // Length is drawn before show, and the order of these draws is part of the result:
        // swapping them or adding one changes every guide. An hour is listed twice among five
        // lengths, so it comes up twice as often as any other.
        const int minutes = kMinutes[rng.bounded(quint32(std::size(kMinutes)))];
        const Show& show = *shows.at(qsizetype(rng.bounded(quint32(shows.size()))));
        // Cut at midnight so that each day stands alone: a 60-minute show starting at 23:45 lasts
        // 15 minutes. Each programme starts where the last one stopped, which leaves no gaps.
        const qint64 stop = std::min(start + minutes * 60, midnight + ProgrammeGuide::kDay);
        list.append({start, stop, QString::fromUtf8(show.title),
                     QString::fromUtf8(show.description), channel.category});
        start = stop;
    }
    return list;
}

} // namespace

QList<FakeGuideChannel> ProgrammeGuide::channels(const FakeXtreamCatalogue& catalogue) {
    QHash<QString, QString> categories;
    for (const QJsonValue& c : catalogue.liveCategories)
        categories.insert(text(c["category_id"]), text(c["category_name"]));
    QList<FakeGuideChannel> list;
    for (const QJsonValue& value : catalogue.liveStreams) {
        if (!value.isObject())
            continue;
        const QJsonObject stream = value.toObject();
        FakeGuideChannel channel;
        channel.streamId = text(stream["stream_id"]);
        if (channel.streamId.isEmpty())
            continue;
        channel.guideId = text(stream["epg_channel_id"]);
        // The guide id also seeds the programmes, so a channel without one falls back to its
        // stream id rather than sharing an empty seed text with others.
        if (channel.guideId.isEmpty())
            channel.guideId = channel.streamId;
        channel.name = text(stream["name"]);
        channel.logo = text(stream["stream_icon"]);
        channel.category = categories.value(text(stream["category_id"]));
        channel.arabic = isArabic(channel.name) || isArabic(channel.category);
        // Accepts 1 as a number or a text. An archive whose duration is missing, zero or
        // unreadable still counts as one day.
        if (text(stream["tv_archive"]) == QLatin1String("1"))
            channel.archiveDays = std::max(1, text(stream["tv_archive_duration"]).toInt());
        list.append(channel);
    }
    return list;
}

QList<FakeGuideProgramme> ProgrammeGuide::programmes(const FakeGuideChannel& channel, qint64 from,
                                                     qint64 to) {
    QList<FakeGuideProgramme> list;
    // An empty or reversed window has no programmes.
    if (to <= from)
        return list;
    // Floor division: days before 1970 are negative.
    const qint64 first = from >= 0 ? from / kDay : (from - kDay + 1) / kDay;
    // No programme crosses midnight, so the day holding `from` is early enough to start. For
    // `from` = -1 that is day -1, where plain division would give 0. Programmes that only partly
    // overlap the window are kept with their full times; one that stops exactly at `from` or
    // starts exactly at `to` is left out.
    for (qint64 d = first; d * kDay < to; ++d)
        for (const FakeGuideProgramme& p : day(channel, d))
            if (p.stop > from && p.start < to)
                list.append(p);
    return list;
}
