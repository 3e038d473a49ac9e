// The demo server's catalogue: large and varied enough that the home screen and the poster grids
// look like a real subscription, and as untidy as real servers in the ways the program must bear.
#include "fakes/fake_xtream_server.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <iterator>

namespace {

// One row of a category table. categoryList() sends each row it is given, while filled() decides
// which rows may receive movies or series.
struct CategorySeed {
    int id;
    const char* name; // nullptr: the server sends null
    // A category with this set is still listed to the program, but nothing is ever put in it: "4K
    // UHD" is sent with id 11 and no movie carries 11.
    bool empty;
};

// demo() tests id 1 by its number to choose Arabic titles, so renumbering that row changes the
// titles too. A row's position also matters: categoryList() alternates the type of the id by it.
const CategorySeed kVodCategories[] = {
    {1, "أفلام عربية", false},   {2, "Action", false},         {3, "Comedy", false},
    {4, "Documentaries", false}, {5, "أفلام أجنبية", false},   {6, "Drama", false},
    {7, "Kids", false},          {8, "أفلام كلاسيكية", false}, {9, "Horror", false},
    {10, nullptr, false},        {11, "4K UHD", true},         {12, "Family", false},
};
// Ids 31 and 39 are tested by number in demo() and always get Arabic names; 32 is not, in spite of
// its Arabic name.
const CategorySeed kSeriesCategories[] = {
    {31, "مسلسلات رمضان", false}, {32, "مسلسلات تركية", false}, {33, "Drama", false},
    {34, "Crime", false},         {35, nullptr, false},         {36, "Kids", false},
    {37, "Documentaries", false}, {38, "Anime", true},          {39, "مسلسلات خليجية", false},
};
// Each live category names its channels' kind, in English and in Arabic.
struct LiveSeed {
    CategorySeed category;
    const char* kind;
    // Used in place of kind when the category's own name begins with an Arabic letter.
    const char* kindArabic;
};
// A row that is not empty needs a name with at least one character, because demo() looks at its
// first letter. The blank kinds of "Radio" are never read, since that row is filtered out first.
const LiveSeed kLiveCategories[] = {
    {{61, "News", false}, "News", "الإخبارية"},
    {{62, "الأخبار", false}, "News", "الإخبارية"},
    {{63, "Sports", false}, "Sports", "الرياضية"},
    {{64, "الرياضة", false}, "Sports", "الرياضية"},
    {{65, "Kids", false}, "Kids", "للأطفال"},
    {{66, "Movies", false}, "Movies", "أفلام"},
    {{67, "Music", false}, "Music", "موسيقى"},
    {{68, "وثائقية", false}, "Docs", "الوثائقية"},
    {{69, "Radio", true}, "", ""},
};

// The length of each word list is the bound of a random draw, so adding or removing a word changes
// the titles made from the same seed.
const char* const kAdjectives[] = {"Silent",  "Golden", "Last", "Hidden", "Broken",  "Midnight",
                                   "Crimson", "Lost",   "Iron", "Wild",   "Distant", "Frozen"};
const char* const kNouns[] = {"River",  "Kingdom",  "Harbor", "Promise", "Desert", "Garden",
                              "Signal", "Mountain", "Letter", "Horizon", "Voyage", "Shadow"};
const char* const kArabicNouns[] = {"الطريق", "الصحراء", "البحر",  "المدينة", "الحلم",
                                    "الليل",  "القمر",   "الرحلة", "السر",    "الوعد"};
const char* const kArabicAdjectives[] = {"الأخير", "البعيد",  "الذهبي",
                                         "الصامت", "المفقود", "الكبير"};
const char* const kPlots[] = {
    "A stranger arrives in a quiet town and nothing stays the same.",
    "Two old friends take one last journey across the country.",
    "A family keeps a secret that could change everything.",
    "رحلة طويلة تكشف ما أخفته السنوات.",
    "قصة حب تبدأ في مدينة صغيرة على البحر.",
};
const char* const kProgrammes[] = {"Morning Show", "World Report", "Match Day", "Cartoon Club",
                                   "نشرة الأخبار", "حوار مفتوح",   "Top Hits",  "وثائقي الأسبوع"};
const char* const kChannelBases[] = {"Nile", "Gulf", "Orbit", "Falcon", "Atlas", "Cedar", "Oasis"};
const char* const kArabicChannelBases[] = {"النيل", "الخليج", "الأطلس", "الأرز", "الواحة"};

// Makes exactly one draw. N is deduced from the array, so the bound follows the table: for the 12
// adjectives the index runs from 0 to 11.
template <size_t N> QString pick(QRandomGenerator& rng, const char* const (&list)[N]) {
    return QString::fromUtf8(list[rng.bounded(quint32(N))]);
}

// Real servers send ids as numbers or as texts, depending on their version.
QJsonValue idValue(qint64 id, bool asText) {
    return asText ? QJsonValue(QString::number(id)) : QJsonValue(id);
}

// A template because the movie and series tables are plain arrays, while the live categories
// arrive as a QList copied out of their rows.
template <typename Seeds> QJsonArray categoryList(const Seeds& seeds) {
    QJsonArray list;
    for (const CategorySeed& c : seeds) {
        // A default QJsonValue is JSON null, which is how a category without a name is sent.
        const QJsonValue name = c.name ? QJsonValue(QString::fromUtf8(c.name)) : QJsonValue();
        // list.size() is the row's index before it is appended, so the first, third and fifth ids
        // are texts and those between are numbers: "1", 2, "3", 4.
        list.append(QJsonObject{{"category_id", idValue(c.id, list.size() % 2 == 0)},
                                {"category_name", name},
                                {"parent_id", 0}});
    }
    return list;
}

// The result points into the table itself, so the table must outlive it; the constant tables above
// do.
template <size_t N> QList<const CategorySeed*> filled(const CategorySeed (&list)[N]) {
    QList<const CategorySeed*> found;
    for (const CategorySeed& c : list)
        if (!c.empty)
            found << &c;
    return found;
}

// The draws are made one statement at a time: the operands of + have no fixed order, and the
// catalogue must not depend on the compiler.
QString movieTitle(QRandomGenerator& rng, bool arabic) {
    // Half of the Arabic titles are a noun with an adjective, the other half two nouns joined by
    // "و". The two nouns are drawn independently and may be the same word.
    if (arabic) {
        const QString noun = pick(rng, kArabicNouns);
        if (rng.bounded(2))
            return noun + ' ' + pick(rng, kArabicAdjectives);
        return noun + QStringLiteral(" و") + pick(rng, kArabicNouns);
    }
    // The form is drawn first because it decides which list the first word comes from. Form 0
    // gives "The Silent River", form 1 "River of the Kingdom", form 2 "Silent River"; each takes
    // three draws in all.
    const quint32 form = rng.bounded(3);
    const QString first = form == 1 ? pick(rng, kNouns) : pick(rng, kAdjectives);
    const QString second = pick(rng, kNouns);
    switch (form) {
    case 0:
        return "The " + first + ' ' + second;
    case 1:
        return first + " of the " + second;
    default:
        return first + ' ' + second;
    }
}

// "", "7.5" or 7.5: what different servers send for a rating.
QJsonValue ratingValue(QRandomGenerator& rng, int index) {
    // bounded(56) gives 0 to 55, so ratings run from 4.0 to 9.5 in tenths. The draw is made even
    // when the rating is then sent empty, so the choice of form does not shift later draws.
    const double rating = (40 + rng.bounded(56)) / 10.0;
    // The index, not the generator, picks the form: 0 is an empty text, 1 a number, 2 and 3 a text
    // with one decimal, so that 7 becomes "7.0". Then it repeats.
    switch (index % 4) {
    case 0:
        return QString();
    case 1:
        return rating;
    default:
        return QString::number(rating, 'f', 1);
    }
}

// Turns minutes into hours, minutes and zero seconds: 95 becomes "01:35:00".
QString clock(int minutes) {
    return QStringLiteral("%1:%2:00")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Encodes the UTF-8 bytes, so Arabic titles survive; the result is plain ASCII, so reading it back
// as Latin-1 loses nothing.
QString base64(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace

// Builds movies, series and channels in that order from one generator, then the adult category
// without it. The same arguments, with a positive now, give the same catalogue. Each draw moves
// the sequence on, so a draw added, removed or reordered changes everything generated after it.
FakeXtreamCatalogue FakeXtreamCatalogue::demo(const QString& artBase, int movies, int series,
                                              int channels, qint64 now) {
    // Zero or a negative time stands for the present, so a caller that needs repeatable dates must
    // pass its own.
    if (now <= 0)
        now = QDateTime::currentSecsSinceEpoch();
    QRandomGenerator rng(20240611);
    constexpr qint64 kDay = 24 * 3600;
    // What was added over the last six months, spread evenly.
    auto recently = [&] { return QString::number(now - rng.bounded(quint32(180 * kDay))); };
    // The list must hold at least one entry, so each table needs a category that is not marked
    // empty.
    auto any = [&](const auto& list) { return list.at(rng.bounded(quint32(list.size()))); };
    // Movies take picture numbers from 0, series from `movies`, and the adult films from `movies +
    // series`, so no two entries share a number. With 300 movies and 80 series, the series use 300
    // to 379 and the adult films start at 380.
    auto poster = [&](int n) { return artBase + QStringLiteral("/art/poster/%1.bmp").arg(n); };

    FakeXtreamCatalogue c;
    c.vodCategories = categoryList(kVodCategories);
    c.seriesCategories = categoryList(kSeriesCategories);
    QList<CategorySeed> liveSeeds;
    // Copies every row, the empty one included, so "Radio" is still listed although no channel
    // belongs to it.
    for (const LiveSeed& l : kLiveCategories)
        liveSeeds << l.category;
    c.liveCategories = categoryList(liveSeeds);

    const auto vodFilled = filled(kVodCategories);
    for (int i = 0; i < movies; ++i) {
        const CategorySeed* category = any(vodFilled);
        // Category 1 is always Arabic and, because || stops early, takes no draw here. Any other
        // category is Arabic one time in four, even if its own name is Arabic.
        const bool arabic = category->id == 1 || rng.bounded(4) == 0;
        QString name = movieTitle(rng, arabic);
        // About half of the names end in a year from 1970 to 2024. The release date below is drawn
        // separately, so the two can disagree.
        if (rng.bounded(2))
            name += QStringLiteral(" (%1)").arg(1970 + rng.bounded(55));
        QJsonValue icon = poster(i);
        // Movie 4 gets an address without a picture number, and movies 11, 34, 57 and so on get a
        // null icon. The detail answer repeats the same value.
        if (i == 4)
            icon = artBase + QStringLiteral("/art/poster/broken.bmp");
        else if (i % 23 == 11)
            icon = QJsonValue();
        const QJsonValue rating = ratingValue(rng, i);
        // main() looks for stream id 20001 as the movie with several audio tracks and subtitles,
        // so the first movie must keep this number.
        const qint64 id = 20001 + i;
        // "mkv" stands twice to be drawn half of the time; a quarter of the movies have no
        // extension at all.
        static const char* const exts[] = {"mp4", "mkv", "mkv", ""};
        const QString ext = QString::fromLatin1(exts[rng.bounded(4)]);
        // Items in a braced list are evaluated from left to right, so the draws inside have a
        // fixed order, and moving a field that draws changes the catalogue. The id types follow
        // different cycles from the category list: category 2 is listed as a number, yet movie 1
        // would send it as "2", so ids match only once brought to one type.
        c.vodStreams.append(QJsonObject{{"num", i + 1},
                                        {"name", name},
                                        {"stream_type", "movie"},
                                        {"stream_id", idValue(id, i % 2 == 1)},
                                        {"stream_icon", icon},
                                        {"rating", rating},
                                        {"rating_5based", rng.bounded(5) + 0.5},
                                        {"added", recently()},
                                        {"is_adult", "0"},
                                        {"category_id", idValue(category->id, i % 3 != 0)},
                                        {"container_extension", ext},
                                        {"custom_sid", ""},
                                        {"direct_source", ""}});
        const QString plot = pick(rng, kPlots);
        // The key is always the id as text, whichever type the list entry used. A category without
        // a name gives an empty genre, and a null icon gives an empty backdrop list.
        c.vodInfo.insert(
            QString::number(id),
            QJsonObject{
                {"info",
                 QJsonObject{{"plot", plot},
                             {"genre", category->name ? QString::fromUtf8(category->name) : ""},
                             {"releasedate", QStringLiteral("%1-%2-14")
                                                 .arg(1980 + rng.bounded(45))
                                                 .arg(1 + rng.bounded(12), 2, 10, QChar('0'))},
                             {"duration", clock(80 + rng.bounded(70))},
                             {"cast", "Layla Haddad, Omar Nassar, Jane Porter"},
                             {"director", "Sami Khoury"},
                             {"cover_big", icon},
                             {"backdrop_path", icon.isString() ? QJsonArray{icon} : QJsonArray{}},
                             {"rating", rating},
                             {"video", QJsonObject{{"r_frame_rate", "24000/1001"}}}}},
                {"movie_data", QJsonObject{{"stream_id", idValue(id, i % 2 == 1)},
                                           {"name", name},
                                           {"container_extension", ext}}}});
    }

    const auto seriesFilled = filled(kSeriesCategories);
    for (int i = 0; i < series; ++i) {
        const CategorySeed* category = any(seriesFilled);
        // Categories 31 and 39 are always Arabic and take no draw here; the others are Arabic one
        // time in three.
        const bool arabic = category->id == 31 || category->id == 39 || rng.bounded(3) == 0;
        const QString name =
            arabic ? QStringLiteral("أسرار ") + pick(rng, kArabicNouns) : movieTitle(rng, false);
        QJsonValue cover = poster(movies + i);
        if (i == 3)
            cover = artBase + QStringLiteral("/art/poster/missing.bmp"); // a 404
        else if (i % 19 == 9)
            cover = QJsonValue();
        const qint64 id = 50001 + i;
        const QString plot = pick(rng, kPlots);
        // The index is shifted by one, so the first series has a numeric rating where the first
        // movie has an empty one.
        const QJsonValue rating = ratingValue(rng, i + 1);
        // Even positions send series_id as text, the reverse of the movies' stream_id.
        c.series.append(QJsonObject{{"num", i + 1},
                                    {"name", name},
                                    {"series_id", idValue(id, i % 2 == 0)},
                                    {"cover", cover},
                                    {"plot", plot},
                                    {"cast", ""},
                                    {"director", ""},
                                    {"genre", "Drama"},
                                    {"releaseDate", "2019-01-01"},
                                    {"last_modified", recently()},
                                    {"rating", rating},
                                    {"backdrop_path", QJsonArray{}},
                                    {"youtube_trailer", ""},
                                    {"episode_run_time", "45"},
                                    {"category_id", idValue(category->id, i % 3 != 1)}});
        QJsonObject seasons;
        const int seasonCount = 1 + int(rng.bounded(3));
        for (int s = 1; s <= seasonCount; ++s) {
            QJsonArray episodes;
            // Four to ten episodes, in each of one to three seasons.
            const int count = 4 + int(rng.bounded(7));
            // Episode ids pack series, season and episode: series 50001, season 2, episode 3 is
            // 50001103. They stay unique while a season has at most 50 episodes and s * 50 + e
            // stays below 1000; the largest here is 160.
            for (int e = 1; e <= count; ++e)
                episodes.append(
                    QJsonObject{{"id", QString::number(id * 1000 + s * 50 + e)},
                                {"episode_num", e},
                                {"title", arabic ? QStringLiteral("الحلقة %1").arg(e)
                                                 : QStringLiteral("S%1E%2")
                                                       .arg(s, 2, 10, QChar('0'))
                                                       .arg(e, 2, 10, QChar('0'))},
                                {"container_extension", "mp4"},
                                {"info", QJsonObject{{"duration", clock(40 + rng.bounded(20))},
                                                     {"plot", plot},
                                                     {"movie_image", cover}}}});
            // Seasons form an object keyed by the season number as text, not an array.
            seasons.insert(QString::number(s), episodes);
        }
        c.seriesInfo.insert(
            QString::number(id),
            QJsonObject{
                {"info",
                 QJsonObject{{"name", name},
                             {"plot", plot},
                             {"genre", category->name ? QString::fromUtf8(category->name) : ""},
                             {"cover", cover},
                             {"backdrop_path", cover.isString() ? QJsonArray{cover} : QJsonArray{}},
                             {"rating", rating}}},
                {"episodes", seasons}});
    }

    // filled() takes only arrays of CategorySeed, and the channels need the kind beside the
    // category, so the filter is repeated here for the live rows.
    QList<const LiveSeed*> liveFilled;
    for (const LiveSeed& l : kLiveCategories)
        if (!l.category.empty)
            liveFilled << &l;
    const qint64 halfHour = 1800;
    // Rounds down to the half hour and goes back one hour more: at 10:47 the guide starts at
    // 09:30. Six programmes last at least three hours together, so the guide always covers now and
    // at least 90 minutes after it.
    const qint64 slotStart = now - now % halfHour - 2 * halfHour;
    for (int i = 0; i < channels; ++i) {
        const LiveSeed* seed = any(liveFilled);
        // The first letter of the category's name decides the language of the channel's name.
        const bool arabic =
            QString::fromUtf8(seed->category.name).front().script() == QChar::Script_Arabic;
        QString name = arabic ? QStringLiteral("AR: ") + pick(rng, kArabicChannelBases) + ' ' +
                                    QString::fromUtf8(seed->kindArabic)
                              : pick(rng, kChannelBases) + ' ' + QString::fromLatin1(seed->kind);
        if (rng.bounded(3) == 0)
            name += QStringLiteral(" %1").arg(1 + rng.bounded(4));
        name += rng.bounded(3) ? QStringLiteral(" HD") : QStringLiteral(" FHD");
        // Real lists mark countries and sports with flags and emoji.
        static const char* const kMarks[] = {"🇸🇦 ", "🇪🇬 ", "⚽ "};
        // Channels 1, 8 and 15 get the three marks in turn, then 22 starts again. No draw is used.
        if (i % 7 == 1)
            name.prepend(QString::fromUtf8(kMarks[(i / 7) % 3]));
        QJsonValue logo = artBase + QStringLiteral("/art/logo/%1.bmp").arg(i);
        // Two ways of having no logo: channels 5, 22 and so on send null, channels 12, 29 and so
        // on an empty text.
        if (i % 17 == 5)
            logo = QJsonValue();
        else if (i % 17 == 12)
            logo = QString();
        const qint64 id = 1001 + i;
        // Every third channel keeps three days to watch again.
        const bool archived = i % 3 == 0;
        // Channel 0 falls on the archived third, and main() relies on that: it prints the first
        // channel as the one to watch again. The position also goes out as text for every fourth
        // channel, beginning with "4".
        c.liveStreams.append(QJsonObject{{"num", idValue(i + 1, i % 4 == 3)},
                                         {"name", name},
                                         {"stream_type", "live"},
                                         {"stream_id", idValue(id, i % 3 == 0)},
                                         {"stream_icon", logo},
                                         {"epg_channel_id", QStringLiteral("ch%1.demo").arg(i)},
                                         {"added", recently()},
                                         {"is_adult", "0"},
                                         {"category_id", idValue(seed->category.id, i % 2 == 1)},
                                         {"custom_sid", ""},
                                         {"tv_archive", archived ? 1 : 0},
                                         {"direct_source", ""},
                                         {"tv_archive_duration", archived ? 3 : 0}});
        QJsonArray guide;
        // All channels start at the same slot and then drift apart, as programme lengths differ.
        qint64 start = slotStart;
        for (int p = 0; p < 6; ++p) {
            // Each programme lasts 30, 60 or 90 minutes and the next starts where it stops, so the
            // guide has no gaps or overlaps.
            const qint64 stop = start + halfHour * (1 + rng.bounded(3));
            guide.append(QJsonObject{{"title", base64(pick(rng, kProgrammes))},
                                     {"start_timestamp", QString::number(start)},
                                     {"stop_timestamp", QString::number(stop)}});
            start = stop;
        }
        // The guide is stored under the stream id as text, not under epg_channel_id.
        c.epg.insert(QString::number(id), guide);
    }

    // An adult category by the server's mark alone: its name says nothing, so the hidden
    // categories keep it visible and only the parental lock closes it. Added last, and without
    // the generator, so that everything above stays as it was; its films are old, so they do
    // not reach "Recently added".
    c.vodCategories.append(QJsonObject{{"category_id", kAdultVodCategory},
                                       {"category_name", "Late Night"},
                                       {"is_adult", 1},
                                       {"parent_id", 0}});
    for (int k = 0; k < kAdultVodMovies; ++k) {
        // Continues the movie ids without a gap: after 300 movies, 20001 to 20300, the first of
        // these is 20301.
        const qint64 id = 20001 + movies + k;
        // The films are 190 days old while the generated ones are less than 180, so they sort
        // after every other movie by date. Subtracting k seconds gives each its own time, the
        // first being the newest.
        c.vodStreams.append(QJsonObject{{"num", movies + k + 1},
                                        {"name", QStringLiteral("Velvet Hour %1").arg(k + 1)},
                                        {"stream_type", "movie"},
                                        {"stream_id", id},
                                        {"stream_icon", poster(movies + series + k)},
                                        {"rating", "6.0"},
                                        {"added", QString::number(now - 190 * kDay - k)},
                                        {"is_adult", "1"},
                                        {"category_id", QString::number(kAdultVodCategory)},
                                        {"container_extension", "mp4"},
                                        {"custom_sid", ""},
                                        {"direct_source", ""}});
        // Carries fewer fields than the other movies' details: genre, release date, cast and
        // backdrop are absent here, not empty.
        c.vodInfo.insert(
            QString::number(id),
            QJsonObject{
                {"info", QJsonObject{{"plot", "A late show."},
                                     {"duration", clock(90)},
                                     {"cover_big", poster(movies + series + k)},
                                     {"rating", "6.0"}}},
                {"movie_data", QJsonObject{{"stream_id", id},
                                           {"name", QStringLiteral("Velvet Hour %1").arg(k + 1)},
                                           {"container_extension", "mp4"}}}});
    }
    return c;
}
