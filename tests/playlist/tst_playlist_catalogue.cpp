/*
 * Checks how playlist text becomes typed, identified and browsable records. Addresses, groups and
 * titles go straight to the kind and episode-mark functions through table rows. The later tests
 * read whole M3U texts with M3uReader, then compare the entries' ids or hand the entries to
 * PlaylistCatalogue::of and look at the lists it builds. The inputs are literals in the code and
 * the tests share no state, so their order does not matter.
 */
#include "services/playlist/m3u_reader.h"
#include "services/playlist/playlist_catalogue.h"
#include "services/playlist/playlist_ids.h"
#include "services/playlist/playlist_kind.h"

#include <QtTest>

// Makes the enum known to Qt's meta-type system, through which the table's kind column is stored
// and compared. It has to stand at global scope, ahead of the first addColumn with this type.
Q_DECLARE_METATYPE(PlaylistKind)

// What a playlist's entries become: their kinds, their ids across refreshes, and the catalogue
// records and categories built from them.
class TestPlaylistCatalogue : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this table with kinds() by the _data suffix and runs that once per row.
    // Several rows set one input against another, so a change in which of them wins fails under
    // the row's name.
    void kinds_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("title");
        QTest::addColumn<PlaylistKind>("kind");
        using K = PlaylistKind;
        // The path's Xtream form comes first, whatever the extension or group says.
        QTest::newRow("movie path") << "http://h/movie/u/p/1.ts"
                                    << "News"
                                    << "T" << K::Movie;
        // By its mp4 extension alone this would be a movie, so the row holds only while the path
        // is looked at before the extension.
        QTest::newRow("series path") << "http://h/series/u/p/2.mp4"
                                     << ""
                                     << "T" << K::Series;
        QTest::newRow("live path") << "http://h/live/u/p/3.mp4"
                                   << "Movies"
                                   << "T" << K::Live;
        // Live extensions: live even in a group of movies (24/7 movie channels).
        QTest::newRow("ts") << "http://h/a/1.ts"
                            << "Movies"
                            << "T" << K::Live;
        // The extension is that of the path without its query: "1.m3u8?t=1" counts as m3u8, and
        // that outranks the VOD group.
        QTest::newRow("m3u8 with a query") << "http://h/a/1.m3u8?t=1"
                                           << "VOD"
                                           << "T" << K::Live;
        QTest::newRow("mpd") << "http://h/a/manifest.mpd"
                             << ""
                             << "T" << K::Live;
        // Media files: a movie, unless the group or an episode mark says series.
        QTest::newRow("mp4") << "http://h/a/1.mp4"
                             << ""
                             << "Film" << K::Movie;
        QTest::newRow("MKV upper case") << "http://h/a/1.MKV"
                                        << "News"
                                        << "T" << K::Movie;
        QTest::newRow("avi in a series group") << "http://h/a/1.avi"
                                               << "Series | Drama"
                                               << "T" << K::Series;
        // The "mp4" row has the same address and an empty group too; only the S02E05 in the title
        // turns this one into a series.
        QTest::newRow("mp4 with an episode mark") << "http://h/a/1.mp4"
                                                  << ""
                                                  << "Show S02E05" << K::Series;
        // No telling extension: the group's words.
        QTest::newRow("no extension") << "http://h/a/1"
                                      << ""
                                      << "T" << K::Live;
        QTest::newRow("group movies") << "http://h/a/1"
                                      << "MOVIES 2024"
                                      << "T" << K::Movie;
        QTest::newRow("group films") << "http://h/a/1"
                                     << "Films FR"
                                     << "T" << K::Movie;
        QTest::newRow("group vod") << "http://h/a/1"
                                   << "VOD | EN"
                                   << "T" << K::Movie;
        // The word has to match whole. Taken as a mere beginning, "vod" would make a movie group
        // of Vodafone.
        QTest::newRow("group vodafone is no vod") << "http://h/a/1"
                                                  << "Vodafone"
                                                  << "T" << K::Live;
        QTest::newRow("group series") << "http://h/a/1"
                                      << "TV Series"
                                      << "T" << K::Series;
        QTest::newRow("Arabic movies") << "http://h/a/1"
                                       << "أفلام عربية"
                                       << "T" << K::Movie;
        // Arabic writes the article joined to its noun, so a whole-word match on the bare noun
        // would miss this group.
        QTest::newRow("Arabic movies with the article") << "http://h/a/1"
                                                        << "الأفلام"
                                                        << "T" << K::Movie;
        QTest::newRow("Arabic series") << "http://h/a/1"
                                       << "مسلسلات رمضان"
                                       << "T" << K::Series;
        // Both words are present, so this row fixes which is asked for first.
        QTest::newRow("series before movies") << "http://h/a/1"
                                              << "Movies & Series"
                                              << "T" << K::Series;
        // An extension that tells nothing leaves the choice to the group, and a group without a
        // movie or series word falls back to live.
        QTest::newRow("unknown extension, news") << "http://h/a/1.php"
                                                 << "News"
                                                 << "T" << K::Live;
    }
    void kinds() {
        QFETCH(QString, url);
        QFETCH(QString, group);
        QFETCH(QString, title);
        QTEST(PlaylistKinds::of(url, group, title), "kind");
    }

    void episodeMarks_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("season");
        QTest::addColumn<int>("episode");
        QTest::newRow("S01E02") << "Show S01E02" << 1 << 2;
        QTest::newRow("lower, spaced") << "Show s3 e14 end" << 3 << 14;
        // The last letter of "Bass" followed by "1E2" would read as season 1, episode 2, so a mark
        // must not begin in the middle of a word. Zero for both numbers means no mark.
        QTest::newRow("inside a word") << "Bass1E2" << 0 << 0;
        QTest::newRow("none") << "Season finale" << 0 << 0;
    }
    void episodeMarks() {
        QFETCH(QString, title);
        const auto mark = PlaylistKinds::episodeMarkOf(title);
        QTEST(mark.season, "season");
        QTEST(mark.episode, "episode");
    }

    // Two texts hold the same six entries in different orders, as two refreshes of one playlist
    // may. Equal maps from title to id show that the ids do not hang on an entry's position.
    void idsSurviveReordering() {
        const QByteArray a = "#EXTINF:-1 tvg-id=\"bbc1\",BBC One\nhttp://s/1.ts?tok=1\n"
                             "#EXTINF:-1 tvg-id=\"dup\",Dup HD\nhttp://s/hd.ts\n"
                             "#EXTINF:-1 tvg-id=\"dup\",Dup SD\nhttp://s/sd.ts\n"
                             "#EXTINF:-1,No id\nhttp://s/noid.mp4\n"
                             "#EXTINF:-1,Twice\nhttp://s/twice.ts\n"
                             "#EXTINF:-1,Twice again\nhttp://s/twice.ts\n";
        // "Twice" stays ahead of "Twice again" here as in the first text. They share an address,
        // and the later of the two gets the #2, so their order relative to each other does count.
        const QByteArray b = "#EXTINF:-1,No id\nhttp://s/noid.mp4\n"
                             "#EXTINF:-1 tvg-id=\"dup\",Dup SD\nhttp://s/sd.ts\n"
                             "#EXTINF:-1,Twice\nhttp://s/twice.ts\n"
                             "#EXTINF:-1 tvg-id=\"bbc1\",BBC One\nhttp://s/1.ts?tok=2\n"
                             "#EXTINF:-1,Twice again\nhttp://s/twice.ts\n"
                             "#EXTINF:-1 tvg-id=\"dup\",Dup HD\nhttp://s/hd.ts\n";
        // Titles are the keys, so they must differ within a text: a repeated one would overwrite
        // an id and the check for six would fail.
        auto ids = [](const QByteArray& text) {
            QMap<QString, QString> byTitle;
            for (const PlaylistEntry& e : M3uReader::read(text).entries)
                byTitle.insert(e.title, e.id);
            return byTitle;
        };
        const auto first = ids(a), second = ids(b);
        QCOMPARE(first, second);
        QCOMPARE(first.value("BBC One"), "tvg:bbc1"); // its address changed; its id did not
        // Two entries claim the tvg-id "dup", so it cannot name either alone; what follows the
        // slash tells them apart.
        QVERIFY(first.value("Dup HD").startsWith("tvg:dup/"));
        QVERIFY(first.value("Dup HD") != first.value("Dup SD"));
        QCOMPARE(first.value("No id"), "url:" + PlaylistIds::hashText("http://s/noid.mp4"));
        QCOMPARE(first.value("Twice again"), first.value("Twice") + "#2");
        QCOMPARE(first.size(), 6);
        // The hash is fixed, not seeded per run.
        QCOMPARE(PlaylistIds::hashText("http://s/noid.mp4"),
                 QString::number(PlaylistIds::stableHash("http://s/noid.mp4"), 16)
                     .rightJustified(16, '0'));
        // A literal rather than a recomputed value, so a changed algorithm fails here. Such a
        // change would also alter the url: ids, since hashText is this hash written as 16 hex
        // digits with leading zeros.
        QCOMPARE(PlaylistIds::stableHash("a"), 0xb81ae36f43fe60f6ULL);
    }

    void catalogueRecords() {
        const M3uPlaylist p = M3uReader::read(R"(#EXTM3U
#EXTINF:-1 tvg-id="n1" tvg-logo="http://l/n1.png" group-title="News" tvg-chno="7",News One
http://s/n1.ts
#EXTINF:-1 group-title="Sport",Sport One
http://s/s1.ts
#EXTINF:-1 group-title="News",News Two
http://s/n2.m3u8
#EXTINF:-1,Loose
http://s/loose.ts
#EXTINF:5400 group-title="Movies",Film A
http://s/a.mkv
#EXTINF:-1 group-title="Drama Series" tvg-logo="http://l/show.png",Show - S01E02
http://s/show-1-2.mp4
#EXTINF:-1 group-title="Drama Series",Show S01E01
http://s/show-1-1.mp4
#EXTINF:-1 group-title="Drama Series",Show S02E01
http://s/show-2-1.mp4
#EXTINF:-1 group-title="Drama Series",Other show
http://s/other.mp4
)");
        const PlaylistCatalogue c = PlaylistCatalogue::of(p.entries);
        // Categories keep the order of their first entry and appear once, though News has two
        // channels. An entry without a group falls under "g:" with an empty name.
        QCOMPARE(c.liveCategories,
                 (QList<Category>{{"g:News", "News"}, {"g:Sport", "Sport"}, {"g:", ""}}));
        QCOMPARE(c.live.size(), 4);
        QCOMPARE(c.live[0], (LiveStream{"tvg:n1", "News One", "http://l/n1.png", "g:News", 7}));
        // The live list keeps the playlist's order, so News Two stays third, after Sport One,
        // although it shares its category with the first channel.
        QCOMPARE(c.live[2].categoryId, "g:News");
        QCOMPARE(c.live[2].num, 3); // without tvg-chno: its place
        QCOMPARE(c.movieCategories, (QList<Category>{{"g:Movies", "Movies"}}));
        QCOMPARE(c.movies.size(), 1);
        QCOMPARE(c.movies[0].ext, "mkv");
        QCOMPARE(c.seriesCategories, (QList<Category>{{"g:Drama Series", "Drama Series"}}));
        // Three entries fold into one series because the title is cut before its episode mark:
        // "Show - S01E02" and "Show S01E01" both leave "Show". "Other show" has no mark and stands
        // as a series of its own.
        QCOMPARE(c.series.size(), 2);
        QCOMPARE(c.series[0].name, "Show");
        QCOMPARE(c.series[0].cover, "http://l/show.png");
        const SeriesInfo& show = c.seriesDetails.value(c.series[0].id);
        QCOMPARE(show.seasons.keys(), (QList<qint64>{1, 2}));
        QCOMPARE(show.seasons[1].size(), 2);
        // Episodes are sorted by number within their season: S01E02 comes first in the text but
        // second here. Unlike the series name, an episode's title keeps the mark.
        QCOMPARE(show.seasons[1][0].episodeNum, 1);
        QCOMPARE(show.seasons[1][1].title, "Show - S01E02");
        // Every record's id finds its entry, and so its address.
        const PlaylistEntry* episode = c.entry(show.seasons[2][0].id);
        QVERIFY(episode);
        QCOMPARE(episode->url, "http://s/show-2-1.mp4");
        QCOMPARE(c.entry(c.movies[0].id)->durationSeconds, 5400);
        // An id that belongs to no entry gives a null pointer, so callers have to check before
        // reading the address.
        QVERIFY(!c.entry("nothing"));
        // The lists index like an Xtream account's.
        QCOMPARE(c.liveCatalogue().index->categoryIds(), (QStringList{"g:News", "g:Sport", "g:"}));
        // Counts the series, not the four entries they were built from.
        QCOMPARE(c.seriesCatalogue().index->size(), 2);
    }
};

// The class is defined in a .cpp, so its moc output is included after it. The guiless main
// supplies a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestPlaylistCatalogue)
#include "tst_playlist_catalogue.moc"
