/*
 * Starts a local fake Xtream server with a generated catalogue before each test and checks what a
 * client sees of it. The picture tests go over plain HTTP through fetch() and compare the bytes
 * with ArtImage, while the catalogue test goes through a real XtreamApi and judges the decoded
 * records as a whole. The guide and repeatability tests look at the catalogue data without any
 * request. The server has to run before the catalogue is made, because the picture addresses in
 * the lists are built from the server's own address.
 */
#include "fakes/art_image.h"
#include "fakes/fake_xtream_server.h"
#include "services/xtream/xtream_api.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QSize>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

namespace {

// Holds copies of the parts of a reply, so they stay usable after the reply object is gone.
// fetch() fills it by position, so the order of the fields matters.
struct Fetched {
    int status = 0;
    QByteArray contentType;
    QByteArray cacheControl;
    QByteArray body;
};

// Spins the event loop until the future finishes, because a plain result() would block the thread
// whose loop has to deliver the network answer. A timeout ends the whole run: QVERIFY cannot be
// used in a function that returns a value. A failed future throws from result().
template <typename T> T resultOf(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("the answer never came");
    return future.result();
}

// Reads at a byte offset without a bounds check, so the caller must know the buffer is long
// enough. The bytes 36 00 00 00 give 54 on any host byte order.
quint32 le32(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint16 le16(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// qRgb sets alpha to 255, which is also what QImage::pixel returns for an image without alpha, so
// the two values compare as whole numbers.
QRgb asQRgb(ArtImage::Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

constexpr qint64 kNow = 1'760'000'000; // a fixed clock keeps the catalogue the same every run

} // namespace

class TestDemoCatalogue : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeXtreamServer> _server;
    QNetworkAccessManager _network;

    // The path is appended to the server address and must start with a slash. HTTP errors also
    // come back as a normal result, which the 404 rows rely on; a reply without any HTTP status
    // gives status 0.
    Fetched fetch(const QString& path) {
        QNetworkReply* reply = _network.get(QNetworkRequest(QUrl(_server->address(0) + path)));
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            qFatal("no answer for %s", qPrintable(path));
        Fetched f{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                  reply->rawHeader("Cache-Control"), reply->readAll()};
        // The caller of get() owns the reply. Everything needed has been copied by now.
        reply->deleteLater();
        return f;
    }

private slots:
    // Runs before every test and every data row, so no request or setting carries over. The
    // account must match the one the XtreamApi test uses.
    void init() {
        _server = std::make_unique<FakeXtreamServer>(1);
        _server->addAccount("demo", "demo");
        // 600 movies, 200 series and 300 channels; the adult movies come on top of the 600.
        // address(0) is only known once the server above exists.
        _server->setCatalogue(FakeXtreamCatalogue::demo(_server->address(0), 600, 200, 300, kNow));
    }
    // Destroys the old server before init() makes the next one, so two never run side by side.
    void cleanup() { _server.reset(); }

    // The last column repeats the number in the path, because the test draws the expected picture
    // from it.
    void picturesAreBmpsOfTheirKind_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("n");
        QTest::newRow("poster, disc") << "/art/poster/0.bmp" << 180 << 270 << 0;
        QTest::newRow("poster, stripes") << "/art/poster/7.bmp" << 180 << 270 << 7;
        QTest::newRow("poster, ring") << "/art/poster/800.bmp" << 180 << 270 << 800;
        QTest::newRow("logo") << "/art/logo/42.bmp" << 128 << 128 << 42;
    }
    // Reads the header fields one by one first, so a wrong field is named by the failing line, and
    // only then lets Qt decode the same bytes.
    void picturesAreBmpsOfTheirKind() {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, n);
        const Fetched f = fetch(path);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QByteArray("image/bmp"));
        QVERIFY(f.cacheControl.contains("max-age"));
        const QByteArray& b = f.body;
        // 14 bytes of file header and 40 of info header make 54. This check has to come before the
        // reads at fixed offsets below.
        QVERIFY(b.size() > 54);
        QCOMPARE(b.left(2), QByteArray("BM"));
        QCOMPARE(le32(b, 2), quint32(b.size()));
        QCOMPARE(le32(b, 10), 54u); // pixels right after the two headers
        QCOMPARE(le32(b, 14), 40u); // BITMAPINFOHEADER
        QCOMPARE(qint32(le32(b, 18)), width);
        QCOMPARE(qint32(le32(b, 22)), height); // positive: bottom-up
        QCOMPARE(le16(b, 26), quint16(1));
        QCOMPARE(le16(b, 28), quint16(24));
        QCOMPARE(le32(b, 30), 0u); // uncompressed
        // BMP rows are padded to a multiple of 4 bytes. Width 180 gives 540, already a multiple; a
        // width of 3 would give 9 and round up to 12.
        const quint32 stride = (quint32(width) * 3 + 3) & ~3u;
        QCOMPARE(le32(b, 34), stride * quint32(height));
        // For a poster this is 54 + 540 * 270 = 145854 bytes, for a logo 54 + 384 * 128 = 49206.
        QCOMPARE(b.size(), qsizetype(54 + stride * quint32(height)));

        // A real decoder agrees, pixel for pixel at the corners: rows and channels in order.
        const QImage decoded = QImage::fromData(b, "BMP");
        // Also catches a failed decode, since a null image has size 0 x 0, before pixels are read.
        QCOMPARE(decoded.size(), QSize(width, height));
        // Drawn in the test from the same number, so the comparison also proves that the server
        // takes the number from the path.
        const ArtImage drawn = ArtImage::generated(width, height, quint32(n));
        for (const QPoint at : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1),
                                QPoint(width - 1, height - 1), QPoint(width / 2, height / 2)})
            QCOMPARE(decoded.pixel(at), asQRgb(drawn.pixel(at.x(), at.y())));
        QVERIFY(decoded.pixel(0, 0) != decoded.pixel(width - 1, height - 1)); // a gradient
        QCOMPARE(fetch(path).body, b);                                        // the same again
    }

    // Compares the top-left pixel of posters 1 to 4 with the one before, three comparisons in all,
    // so that posters side by side can be told apart.
    void neighbouringPicturesDiffer() {
        QImage previous;
        for (int n = 1; n <= 4; ++n) {
            const QImage image =
                QImage::fromData(fetch(QStringLiteral("/art/poster/%1.bmp").arg(n)).body);
            // Without this a failed decode would leave previous null and silently skip the next
            // comparison.
            QVERIFY(!image.isNull());
            if (!previous.isNull())
                QVERIFY(image.pixel(0, 0) != previous.pixel(0, 0));
            previous = image;
        }
    }

    // Only the first row answers 200: it stands for a picture that loads but cannot be decoded.
    // The others must be refused and not fall back to some picture.
    void otherPathsAreNotPictures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("broken") << "/art/poster/broken.bmp" << 200;
        QTest::newRow("name, not number") << "/art/poster/x.bmp" << 404;
        QTest::newRow("negative") << "/art/poster/-1.bmp" << 404;
        QTest::newRow("too large") << "/art/poster/1234567.bmp" << 404;
        QTest::newRow("other format") << "/art/poster/12.png" << 404;
        QTest::newRow("other kind") << "/art/banner/1.bmp" << 404;
        // The broken picture exists for posters only.
        QTest::newRow("broken logo") << "/art/logo/broken.bmp" << 404;
        QTest::newRow("deeper") << "/art/poster/12.bmp/more" << 404;
        QTest::newRow("folder") << "/art/" << 404;
    }
    void otherPathsAreNotPictures() {
        QFETCH(QString, path);
        QFETCH(int, status);
        const Fetched f = fetch(path);
        QCOMPARE(f.status, status);
        // Applies to the 404 answers as well: their body must not decode as a picture either.
        QVERIFY(QImage::fromData(f.body).isNull());
        if (status == 200)
            QCOMPARE(f.contentType, QByteArray("image/bmp")); // claims a picture, holds a page
    }

    // Loads the lists one after another through the real client, then checks the properties that
    // make the catalogue useful for a demo: odd categories, missing pictures, mixed names and
    // mixed dates.
    void xtreamApiReadsTheDemoCatalogue() {
        const QString art = _server->address(0) + "/art/";
        XtreamApi api(Account({.id = "d",
                               .name = "Demo",
                               .server = _server->address(0),
                               .username = "demo",
                               .password = "demo"}));
        const QList<Category> vodCategories = resultOf(api.vodCategories());
        const QList<Category> seriesCategories = resultOf(api.seriesCategories());
        const QList<Category> liveCategories = resultOf(api.liveCategories());
        const QList<VodStream> movies = resultOf(api.vodStreams());
        const QList<Series> series = resultOf(api.series());
        const QList<LiveStream> channels = resultOf(api.liveStreams());
        QCOMPARE(movies.size(), 600 + FakeXtreamCatalogue::kAdultVodMovies);
        QCOMPARE(series.size(), 200);
        QCOMPARE(channels.size(), 300);
        QCOMPARE(vodCategories.size(), 13);
        QVERIFY(vodCategories.last().adult && !vodCategories.first().adult);
        QCOMPARE(seriesCategories.size(), 9);
        QCOMPARE(liveCategories.size(), 9);

        // Every item's category is listed although ids come as numbers in one list and texts in
        // the other; one category is empty and one has no name but holds items.
        auto counts = [](const auto& items) {
            // Maps a category id to its number of items. The decoded ids are texts in both lists,
            // which is what makes them comparable here.
            QHash<QString, int> n;
            for (const auto& item : items)
                ++n[item.categoryId];
            return n;
        };
        // (empty categories, nameless ones holding items, items in a listed category)
        auto shape = [](const QList<Category>& categories, const QHash<QString, int>& n) {
            int empty = 0, namelessFilled = 0, listed = 0;
            for (const Category& c : categories) {
                // value() gives 0 for an id no item uses, so an empty category adds one.
                empty += n.value(c.id) == 0;
                namelessFilled += c.name.isEmpty() && n.value(c.id) > 0;
                // The sum falls short of the number of items as soon as one item names a category
                // that is not listed.
                listed += n.value(c.id);
            }
            return std::tuple{empty, namelessFilled, listed};
        };
        // Of the 13 movie categories one is empty, so 12 hold all the movies, and one of those has
        // no name.
        QCOMPARE(shape(vodCategories, counts(movies)),
                 std::tuple(1, 1, 600 + FakeXtreamCatalogue::kAdultVodMovies));
        QCOMPARE(shape(seriesCategories, counts(series)), std::tuple(1, 1, 200));
        QCOMPARE(shape(liveCategories, counts(channels)), std::tuple(1, 0, 300));

        // Pictures point at this server, apart from a few missing ones and the broken one.
        struct Pictures {
            int none = 0;
            int elsewhere = 0;
            QSet<QString> distinct;
        };
        // Sorts each address into blank, foreign or ours; kind is the folder below /art/ with its
        // closing slash.
        auto pictures = [&](const QStringList& addresses, const QString& kind) {
            Pictures p;
            for (const QString& a : addresses) {
                p.none += a.isEmpty();
                p.elsewhere += !a.isEmpty() && !a.startsWith(art + kind);
                if (!a.isEmpty())
                    p.distinct << a;
            }
            return p;
        };
        QStringList movieIcons, covers, logos;
        for (const VodStream& m : movies)
            movieIcons << m.icon;
        for (const Series& s : series)
            covers << s.cover;
        for (const LiveStream& c : channels)
            logos << c.icon;
        const Pictures moviePictures = pictures(movieIcons, "poster/");
        const Pictures seriesPictures = pictures(covers, "poster/");
        const Pictures channelPictures = pictures(logos, "logo/");
        for (const Pictures& p : {moviePictures, seriesPictures, channelPictures}) {
            QCOMPARE(p.elsewhere, 0);
            // Some items must lack a picture, but fewer than 60 in each of the three lists.
            QVERIFY(p.none > 0 && p.none < 60);
        }
        // Each movie that has a picture address has one of its own, the broken one included.
        QCOMPARE(moviePictures.distinct.size(),
                 600 + FakeXtreamCatalogue::kAdultVodMovies - moviePictures.none);
        // Movies and series share the poster folder, so their numbers must not overlap.
        QVERIFY(!moviePictures.distinct.intersects(seriesPictures.distinct));
        QCOMPARE(movieIcons.count(art + "poster/broken.bmp"), 1);
        QCOMPARE(covers.count(art + "poster/missing.bmp"), 1);

        // A listed poster answers a real picture.
        const QString first = movies.first().icon;
        // fetch() puts the server address in front again, so it is cut off here.
        QCOMPARE(QImage::fromData(fetch(first.mid(_server->address(0).size())).body).size(),
                 QSize(180, 270));

        // Ratings as absent and present; Arabic and Latin names.
        QVERIFY(std::any_of(movies.cbegin(), movies.cend(), [](auto& m) { return !m.rating; }));
        QVERIFY(std::any_of(movies.cbegin(), movies.cend(), [](auto& m) { return m.rating; }));
        // Looks at the first character only, so a name must not be empty.
        auto arabic = [](const QString& s) { return s.front().script() == QChar::Script_Arabic; };
        QVERIFY(
            std::any_of(movies.cbegin(), movies.cend(), [&](auto& m) { return arabic(m.name); }));
        QVERIFY(
            std::any_of(movies.cbegin(), movies.cend(), [&](auto& m) { return !arabic(m.name); }));
        QVERIFY(
            std::any_of(series.cbegin(), series.cend(), [&](auto& s) { return arabic(s.name); }));

        // Added over the last months, so that the 20 newest mix movies and series.
        QList<std::pair<qint64, bool>> times; // time, is a movie
        for (const VodStream& m : movies)
            times.append({m.added, true});
        for (const Series& s : series)
            times.append({s.lastModified, false});
        // The window is 200 days, 17280000 seconds, before the fixed clock, and nothing lies in
        // the future.
        for (const auto& [time, isMovie] : times)
            QVERIFY(time <= kNow && time > kNow - 200 * 24 * 3600);
        // Newest first; at equal times movies come before series, because true sorts above false.
        std::sort(times.begin(), times.end(), std::greater<>());
        const int newestMovies = int(
            std::count_if(times.cbegin(), times.cbegin() + 20, [](auto& t) { return t.second; }));
        QVERIFY2(newestMovies > 0 && newestMovies < 20, qPrintable(QString::number(newestMovies)));

        // A category's own list, asked with the id the category list gives.
        const QHash<QString, int> perCategory = counts(movies);
        for (const Category& c : vodCategories)
            QCOMPARE(resultOf(api.vodStreams(c.id)).size(), perCategory.value(c.id));

        // Details of a movie and of a series, with their pictures.
        const VodInfo info = resultOf(api.vodInfo(movies.first().id));
        QCOMPARE(info.image, movies.first().icon);
        QVERIFY(!info.plot.isEmpty());
        const SeriesInfo seasons = resultOf(api.seriesInfo(series.first().id));
        QVERIFY(!seasons.seasons.isEmpty());
        QVERIFY(!seasons.seasons.first().isEmpty());
        QCOMPARE(seasons.cover, series.first().cover);
    }

    // A channel's guide must have exactly one programme running at the fixed clock, neither a gap
    // nor an overlap.
    void everyChannelHasAGuideAroundNow() {
        const FakeXtreamCatalogue& c = _server->catalogue();
        QCOMPARE(c.epg.size(), c.liveStreams.size());
        for (const QJsonArray& guide : c.epg) {
            int onNow = 0;
            for (const QJsonValue& p : guide) {
                const qint64 start = p["start_timestamp"].toString().toLongLong();
                const qint64 stop = p["stop_timestamp"].toString().toLongLong();
                // The end is exclusive, so of two programmes that meet exactly at kNow only the
                // later one counts.
                onNow += start <= kNow && kNow < stop;
            }
            QCOMPARE(onNow, 1);
        }
    }

    // Compares two catalogues built in the test, down to the raw JSON. Any use of the real clock
    // or of unseeded chance could show up here.
    void theSameArgumentsGiveTheSameCatalogue() {
        const auto a = FakeXtreamCatalogue::demo("http://h", 50, 20, 30, kNow);
        const auto b = FakeXtreamCatalogue::demo("http://h", 50, 20, 30, kNow);
        QCOMPARE(a.vodStreams, b.vodStreams);
        QCOMPARE(a.series, b.series);
        QCOMPARE(a.liveStreams, b.liveStreams);
        QCOMPARE(a.vodInfo, b.vodInfo);
        QCOMPARE(a.seriesInfo, b.seriesInfo);
        QCOMPARE(a.epg, b.epg);
        QCOMPARE(a.vodStreams.size(), 50 + FakeXtreamCatalogue::kAdultVodMovies);
    }
};

QTEST_GUILESS_MAIN(TestDemoCatalogue)
#include "tst_demo_catalogue.moc"
