/*
 * Feeds JSON in the varied shapes that servers send into the catalogue and user records, and
 * compares the resulting structs field by field. Each record is built by a static fromJson, which
 * converts numbers, texts and nulls to fixed field types and falls back to a default instead of
 * failing. Table slots named *_data supply rows to the slot of the same base name. Two static
 * helpers, seasonsOf and frameRateOf, are also called directly, because some of their rules depend
 * on an order or an input type that a whole record cannot show. The slots are independent of each
 * other.
 */
#include "models/category.h"
#include "models/episode.h"
#include "models/live_stream.h"
#include "models/series.h"
#include "models/series_info.h"
#include "models/user_info.h"
#include "models/vod_info.h"
#include "models/vod_stream.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// A typing error in a row stops the test at the assertion in builds that keep Q_ASSERT. Without
// the check it would pass for an empty object and could match rows that expect defaults.
QJsonObject obj(const char* json) {
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
    Q_ASSERT(error.error == QJsonParseError::NoError);
    return o;
}

// Reduces episodes to their numbers so that a row can state the expected order without spelling
// out the other fields.
QList<qint64> episodeNums(const QList<Episode>& episodes) {
    QList<qint64> nums;
    for (const Episode& e : episodes)
        nums.append(e.episodeNum);
    return nums;
}

} // namespace

class TestCatalogueRecords : public QObject {
    Q_OBJECT
private slots:
    void userInfo_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("expiry"); // seconds since 1970, 0 for none
        QTest::addColumn<qint64>("maxConnections");
        QTest::addColumn<qint64>("activeCons");
        QTest::addColumn<bool>("isTrial");
        QTest::newRow("texts, as most servers send")
            << obj(R"({"status": "Active", "exp_date": "1767225600", "max_connections": "2",
                       "active_cons": "1", "is_trial": "0"})")
            << "Active" << 1767225600ll << 2ll << 1ll << false;
        // The number 1 marks a trial. The text "0" above and the text "true" below do not.
        QTest::newRow("numbers; is_trial 1 as a number is a trial")
            << obj(R"({"status": "Active", "exp_date": 1767225600, "max_connections": 3,
                       "active_cons": 0, "is_trial": 1})")
            << "Active" << 1767225600ll << 3ll << 0ll << true;
        // An expiry of 0 must not turn into a date in 1970; the optional stays empty, as it does
        // for a missing key.
        QTest::newRow("exp_date 0 and null mean no expiry")
            << obj(R"({"exp_date": "0", "max_connections": null, "is_trial": "true"})") << "" << 0ll
            << 0ll << 0ll << false;
        QTest::newRow("nothing") << QJsonObject() << "" << 0ll << 0ll << 0ll << false;
        // Unreadable counts become 0, and 1.5 is refused instead of being cut to 1.
        QTest::newRow("unreadable numbers")
            << obj(R"({"exp_date": "never", "max_connections": "two", "active_cons": 1.5})") << ""
            << 0ll << 0ll << 0ll << false;
    }
    void userInfo() {
        QFETCH(QJsonObject, json);
        QFETCH(QString, status);
        QFETCH(qint64, expiry);
        QFETCH(qint64, maxConnections);
        QFETCH(qint64, activeCons);
        QFETCH(bool, isTrial);
        const UserInfo u = UserInfo::fromJson(json);
        QCOMPARE(u.status, status);
        // A mismatch ends the slot here, so expDate is dereferenced below only when it holds a
        // date.
        QCOMPARE(u.expDate.has_value(), expiry != 0);
        if (expiry) {
            QCOMPARE(u.expDate->toSecsSinceEpoch(), expiry);
            // The date is kept in local time for display, while the seconds compared above do not
            // depend on the time zone, so the test holds wherever it runs.
            QCOMPARE(u.expDate->timeSpec(), Qt::LocalTime);
        }
        QCOMPARE(u.maxConnections, maxConnections);
        QCOMPARE(u.activeCons, activeCons);
        QCOMPARE(u.isTrial, isTrial);
        // Its own JSON form reads back unchanged, also through text.
        QCOMPARE(UserInfo::fromJson(u.toJson()), u);
        // The text form matters because it carries only JSON types: the date and the counts must
        // come back equal after being printed and parsed.
        QCOMPARE(UserInfo::fromJson(
                     QJsonDocument::fromJson(QJsonDocument(u.toJson()).toJson()).object()),
                 u);
    }

    void catalogueLists() {
        // Ids are texts whatever the server sends, so 5 and "5" name the same category. A null
        // name becomes an empty text.
        const Category c = Category::fromJson(obj(R"({"category_id": 5, "category_name": null})"));
        QCOMPARE(c.id, "5");
        QCOMPARE(c.name, "");

        const LiveStream l = LiveStream::fromJson(obj(
            R"({"stream_id": 101, "name": "News", "stream_icon": null, "category_id": "5",
                "num": "7"})"));
        // The braces fill the fields in declaration order. The outer parentheses keep the commas
        // from being taken as separate macro arguments.
        QCOMPARE(l, (LiveStream{"101", "News", "", "5", 7}));
        // An unreadable num falls back to 0, so it cannot be told from a num that was sent as 0.
        QCOMPARE(LiveStream::fromJson(obj(R"({"num": "seven"})")).num, 0);

        const Series s =
            Series::fromJson(obj(R"({"series_id": "9", "name": "Show", "cover": "c.jpg", "plot": 12,
                    "category_id": 3, "rating": "8.1", "last_modified": "1700000000"})"));
        // The plot sent as the number 12 is kept as text, while rating and last_modified are read
        // from text into numbers.
        QCOMPARE(s, (Series{"9", "Show", "c.jpg", "12", "3", 8.1, 1700000000}));
        // Unlike num, the rating is an optional, so "not rated" differs from a rating of 0.
        QVERIFY(!Series::fromJson(obj(R"({"rating": null})")).rating);
    }

    void vodStream_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<VodStream>("movie");
        QTest::newRow("texts") << obj(R"({"stream_id": "12", "name": "Film", "stream_icon":
                                          "i/p.jpg", "category_id": "4", "rating": "7.5",
                                          "container_extension": "mkv", "added": "1700000000"})")
                               << VodStream{"12", "Film", "i/p.jpg", "4", 7.5, "mkv", 1700000000};
        // A missing extension becomes mp4, so the field can be used without a check. The whole
        // rating 6 reads as 6.0.
        QTest::newRow("numbers") << obj(R"({"stream_id": 12, "name": "Film", "category_id": 4,
                                            "rating": 6, "added": 1700000000})")
                                 << VodStream{"12", "Film", "", "4", 6.0, "mp4", 1700000000};
        // An empty extension counts as missing and also gives mp4. An empty rating gives no value
        // instead of 0.
        QTest::newRow("empty extension and rating")
            << obj(R"({"stream_id": 1, "rating": "", "container_extension": ""})")
            << VodStream{"1", "", "", "", std::nullopt, "mp4", 0};
        // A bad field does not reject the record. The boolean and the list become their JSON text,
        // the rating stays empty and the date falls back to 0.
        QTest::newRow("junk") << obj(R"({"stream_id": true, "name": ["a"], "rating": "N/A",
                                         "container_extension": null, "added": "yesterday"})")
                              << VodStream{"true", "[\"a\"]", "", "", std::nullopt, "mp4", 0};
    }
    void vodStream() {
        QFETCH(QJsonObject, json);
        QFETCH(VodStream, movie);
        QCOMPARE(VodStream::fromJson(json), movie);
    }

    void episode() {
        const Episode e = Episode::fromJson(
            obj(R"({"id": 555, "title": "Pilot", "episode_num": "1", "container_extension": "",
                    "info": {"movie_image": "e.jpg", "plot": "Begins.", "duration": "00:42:10"}})"));
        // The image, plot and duration come from the nested info object and end up beside the
        // top-level fields.
        QCOMPARE(e, (Episode{"555", "Pilot", 1, "mp4", "e.jpg", "Begins.", "00:42:10"}));
        // An info that is a list instead of an object is read as empty, so its three texts stay
        // empty.
        const Episode bare = Episode::fromJson(obj(R"({"id": "1", "info": []})"));
        QCOMPARE(bare, (Episode{"1", "", 0, "mp4", "", "", ""}));
    }

    void seasons_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QList<qint64>>("seasons");
        QTest::addColumn<QList<qint64>>("firstSeasonEpisodes");
        // Seasons are ordered by number and episodes by episode_num, whether sent as text or
        // number. The entry "x" is not an object and is skipped, so 3, 1, x, 2 becomes 1, 2, 3.
        QTest::newRow("object, keys out of order, episodes out of order")
            << obj(R"({"episodes": {"2": [{"episode_num": 1}],
                                    "1": [{"episode_num": "3"}, {"episode_num": 1}, "x",
                                          {"episode_num": 2}]}})")
            << QList<qint64>{1, 2} << QList<qint64>{1, 2, 3};
        // Without keys the position gives the number, counted from 1 and not from 0.
        QTest::newRow("list of lists gives seasons by position")
            << obj(R"({"episodes": [[{"episode_num": 2}, {"episode_num": 1}],
                                    [{"episode_num": 1}]]})")
            << QList<qint64>{1, 2} << QList<qint64>{1, 2};
        // The key 1 comes first and fills season 1. S1 has no number of its own and gets the count
        // of seasons so far plus one, which is 2.
        QTest::newRow("key that is not a number takes the next free number")
            << obj(R"({"episodes": {"1": [{"episode_num": 1}], "S1": [{"episode_num": 4}]}})")
            << QList<qint64>{1, 2} << QList<qint64>{1};
        // Season 1 holds an object instead of a list, so it is left out and does not appear as an
        // empty season.
        QTest::newRow("values that are not lists are skipped")
            << obj(R"({"episodes": {"1": {"episode_num": 1}, "3": [{"episode_num": 5}]}})")
            << QList<qint64>{3} << QList<qint64>{5};
        QTest::newRow("episodes missing")
            << obj(R"({"info": {}})") << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("episodes a text")
            << obj(R"({"episodes": "none"})") << QList<qint64>{} << QList<qint64>{};
    }
    void seasons() {
        QFETCH(QJsonObject, json);
        QFETCH(QList<qint64>, seasons);
        QFETCH(QList<qint64>, firstSeasonEpisodes);
        const SeriesInfo info = SeriesInfo::fromJson(json);
        // The map is sorted by key, so keys() gives ascending season numbers whatever order they
        // were read in.
        QCOMPARE(info.seasons.keys(), seasons);
        // Taking the first element of an empty map is not allowed, so the rows without seasons
        // stop here.
        if (!seasons.isEmpty())
            QCOMPARE(episodeNums(info.seasons.first()), firstSeasonEpisodes);
    }

    void seasonKeysFollowTheServersOrder() {
        // A later season with the same number replaces the earlier one; the number of a key that
        // is not a number depends on how many came before it.
        const auto ep = [](int n) {
            return QJsonValue(QJsonArray{QJsonObject{{"episode_num", n}}});
        };
        // The pairs are passed as a list because a QJsonObject would sort the keys. S1 takes 1,
        // then key 1 replaces it with episode 20. One season is held at that point, so x becomes
        // 2, not 3.
        const auto seasons = SeriesInfo::seasonsOf({{"S1", ep(10)}, {"1", ep(20)}, {"x", ep(30)}});
        QCOMPARE(seasons.keys(), (QList<qint64>{1, 2}));
        QCOMPARE(seasons.value(1).first().episodeNum, 20);
        QCOMPARE(seasons.value(2).first().episodeNum, 30);
    }

    void seriesInfoFields() {
        const SeriesInfo s =
            SeriesInfo::fromJson(obj(R"({"info": {"plot": "P", "genre": "Drama", "cover": "c.jpg",
                             "backdrop_path": ["b1.jpg", "b2.jpg"]}})"));
        QCOMPARE(s.plot, "P");
        QCOMPARE(s.genre, "Drama");
        QCOMPARE(s.cover, "c.jpg");
        // Only the first picture of the list is kept.
        QCOMPARE(s.backdrop, "b1.jpg");
        // A plain text in place of the list is not used as the picture; it gives an empty
        // backdrop, as an empty list does.
        QCOMPARE(SeriesInfo::fromJson(obj(R"({"info": {"backdrop_path": "b.jpg"}})")).backdrop, "");
        QCOMPARE(SeriesInfo::fromJson(obj(R"({"info": {"backdrop_path": []}})")).backdrop, "");
        // An info of the wrong type gives the same record as no info at all.
        QCOMPARE(SeriesInfo::fromJson(obj(R"({"info": "x"})")), SeriesInfo());
    }

    // Several fields have two possible keys. This object uses the second key of each pair; the
    // next one sends both, to show which has priority.
    void vodInfoFields() {
        const VodInfo v = VodInfo::fromJson(obj(R"({
            "info": {"description": "D", "plot": null, "genre": "Action",
                     "release_date": "2020-01-02", "duration": "01:30:00", "actors": "A, B",
                     "director": "Dir", "cover_big": "big.jpg", "backdrop_path": ["bd.jpg"],
                     "rating": "6.4", "video": {"r_frame_rate": "25/1"}},
            "movie_data": {"container_extension": "mkv"}})"));
        // A null plot counts as absent, so the description takes its place.
        QCOMPARE(v.plot, "D");
        QCOMPARE(v.genre, "Action");
        QCOMPARE(v.releaseDate, "2020-01-02");
        QCOMPARE(v.duration, "01:30:00");
        QCOMPARE(v.cast, "A, B");
        QCOMPARE(v.director, "Dir");
        QCOMPARE(v.image, "big.jpg");
        QCOMPARE(v.backdrop, "bd.jpg");
        QCOMPARE(v.rating, std::optional<double>(6.4));
        // The extension comes from movie_data, not from info, so both objects must be read.
        QCOMPARE(v.ext, "mkv");
        // The rate arrives as a fraction inside the nested video object: 25/1 gives 25.
        QCOMPARE(v.fps, std::optional<double>(25));

        // The first key wins when present, even when empty.
        const VodInfo first = VodInfo::fromJson(obj(R"({"info": {"plot": "", "description": "D",
            "releasedate": "2021", "release_date": "2020", "cast": "C", "actors": "A",
            "movie_image": "m.jpg", "cover_big": "b.jpg"}})"));
        // The empty plot is kept although a description exists, because only a missing or null key
        // lets the second one in.
        QCOMPARE(first.plot, "");
        QCOMPARE(first.releaseDate, "2021");
        QCOMPARE(first.cast, "C");
        QCOMPARE(first.image, "m.jpg");
        QCOMPARE(VodInfo::fromJson(obj(R"({"info": [], "movie_data": 3})")), VodInfo());
    }

    void frameRate_data() {
        QTest::addColumn<QJsonObject>("video");
        QTest::addColumn<double>("fps"); // 0 for absent
        // The fraction is divided out to about 23.976. QCOMPARE allows doubles a tiny relative
        // difference, so the division need not match to the last bit.
        QTest::newRow("ntsc film") << obj(R"({"r_frame_rate": "24000/1001"})") << 24000.0 / 1001;
        // A zero divisor makes the first rate unusable, so the average rate is tried next.
        QTest::newRow("0/0 falls back to avg") << obj(R"({"r_frame_rate": "0/0",
                                                          "avg_frame_rate": "25/1"})")
                                               << 25.0;
        // 90000 is far above the upper bound of 120, so the first rate is refused. The average has
        // a zero divisor, which leaves no rate at all.
        QTest::newRow("timebase-like rate, avg unusable")
            << obj(R"({"r_frame_rate": "90000/1", "avg_frame_rate": "0/0"})") << 0.0;
        // A text without a slash is taken as the rate itself, as is a JSON number in the next row.
        QTest::newRow("no slash") << obj(R"({"r_frame_rate": "50"})") << 50.0;
        QTest::newRow("number") << obj(R"({"avg_frame_rate": 30})") << 30.0;
        QTest::newRow("bounds are inclusive") << obj(R"({"r_frame_rate": "120/1"})") << 120.0;
        QTest::newRow("below 10") << obj(R"({"r_frame_rate": "9/1"})") << 0.0;
        // The quotient would be 25 and within the bounds, so the sign of the divisor has to be
        // checked separately.
        QTest::newRow("negative divisor") << obj(R"({"r_frame_rate": "-25/-1"})") << 0.0;
        QTest::newRow("text") << obj(R"({"r_frame_rate": "fast"})") << 0.0;
        QTest::newRow("missing") << QJsonObject() << 0.0;
    }
    void frameRate() {
        QFETCH(QJsonObject, video);
        QFETCH(double, fps);
        const auto rate = VodInfo::frameRateOf(video);
        // Zero can stand for "absent" in the table because it lies below the lower bound and so is
        // no possible rate.
        QCOMPARE(rate.has_value(), fps != 0);
        if (rate)
            QCOMPARE(*rate, fps);
        // The argument must be the video object. A bare text gives no rate, even though the same
        // text is readable as a field of it.
        QVERIFY(!VodInfo::frameRateOf(QJsonValue("25/1")));
    }
};

// No window is opened, so a core application is enough to run the slots.
QTEST_GUILESS_MAIN(TestCatalogueRecords)
#include "tst_catalogue_records.moc"
