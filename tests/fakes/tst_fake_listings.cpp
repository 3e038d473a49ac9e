/*
 * Checks the playlist, guide, day table and catch-up links that a fake Xtream server offers, over
 * real sockets on the local event loop. init() builds a new server before each test function, with
 * an altered sample catalogue, one good and one rejected account, a small transport stream file
 * and a clock fixed at kNow. The tests then request addresses through fetch(), which reads until
 * the server hangs up, or through firstBytes(), which hangs up itself because a live answer goes
 * on. The expected texts and counts depend on what init() put into the catalogue, so the two have
 * to change together.
 */
#include "fakes/fake_xtream_server.h"
#include "fakes/gzip_file.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// 2027-01-04 12:00 UTC: 15:00 in Riyadh.
constexpr qint64 kNow = 1799064000;
constexpr qint64 kDay = 24 * 3600;

// A status of 0 means that no usable answer came: both clients return an untouched Answer when
// their wait runs out.
struct Answer {
    int status = 0;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// A plain HTTP client: the test sees the exact bytes, compressed or not.
Answer fetch(const QString& base, const QString& target, const QByteArray& headers = {}) {
    // The request is written before the connection stands; QTcpSocket buffers it and sends it once
    // connected. Nothing arrives until the event loop runs inside the wait below.
    QTcpSocket socket;
    QByteArray bytes;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { bytes += socket.readAll(); });
    const QUrl url(base);
    socket.connectToHost(url.host(), quint16(url.port()));
    socket.write("GET " + target.toUtf8() + " HTTP/1.1\r\nHost: h\r\n" + headers + "\r\n");
    // The end of the answer is the server closing the connection, not a length from the headers. A
    // server that kept the connection open would cost the full 20 seconds and give status 0.
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; },
                         20000))
        return {};
    Answer a;
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off
    // the header values below.
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    // "HTTP/1.1 200 OK" splits into three words and the second gives 200. value() returns an empty
    // item when there is none, so an empty answer gives 0 instead of an out of range access.
    a.status = lines.value(0).split(' ').value(1).toInt();
    for (const QByteArray& line : lines.mid(1)) {
        // The first colon is the separator, so a value that itself holds colons stays whole. Lower
        // case names let the tests look headers up whatever case the server writes.
        const qsizetype colon = line.indexOf(':');
        a.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    a.body = bytes.mid(end + 4);
    return a;
}

// Reads as much of a live channel as comes at once, then hangs up.
Answer firstBytes(const QString& base, const QString& target) {
    QTcpSocket socket;
    QByteArray bytes;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { bytes += socket.readAll(); });
    const QUrl url(base);
    socket.connectToHost(url.host(), quint16(url.port()));
    socket.write("GET " + target.toUtf8() + " HTTP/1.1\r\nHost: h\r\n\r\n");
    // Done when at least one byte follows the blank line, or when the server has closed, which is
    // how a refusal without a body ends. Otherwise qWaitFor gives up after its default five
    // seconds.
    const bool came = QTest::qWaitFor([&] {
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        return (end >= 0 && bytes.size() > end + 4) ||
               socket.state() == QAbstractSocket::UnconnectedState;
    });
    // Drops the connection at once instead of waiting for the stream to end; the bytes already
    // collected stay usable.
    socket.abort();
    Answer a;
    if (!came)
        return a;
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    a.status = bytes.left(end).split(' ').value(1).toInt();
    a.body = bytes.mid(end + 4);
    return a;
}

// One guide entry, with its times in seconds since 1970 in UTC, so that it compares directly with
// kNow and with the timestamps of the day table.
struct Programme {
    qint64 start = 0;
    qint64 stop = 0;
    QString title;
};

// Takes "20270104120000 +0000" apart: 14 digits, one separator, then the offset. fromString()
// reads the digits as local time, and setTimeSpec() relabels them as UTC without shifting them,
// which gives 1799064000 here on any machine. Any other offset gives -1, so that a guide written
// in another zone fails the checks on its range.
qint64 xmltvTime(const QString& text) {
    QDateTime t = QDateTime::fromString(text.left(14), QStringLiteral("yyyyMMddHHmmss"));
    t.setTimeSpec(Qt::UTC);
    return text.mid(15) == QLatin1String("+0000") ? t.toSecsSinceEpoch() : -1;
}

} // namespace

class TestFakeListings : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    // Declared after _dir and so destroyed before it: the server is gone when the folder with its
    // segment file is deleted.
    std::unique_ptr<FakeXtreamServer> _server;

    QString base() const { return _server->address(0); }

private slots:
    // Qt Test runs this before each test function, so no request recorded or setting changed in
    // one test reaches the next.
    void init() {
        _server = std::make_unique<FakeXtreamServer>();
        FakeXtreamCatalogue c = FakeXtreamCatalogue::sample();
        // Two archived channels: the first gets "xc" catch-up, the second a template.
        for (int i : {0, 1}) {
            // toObject() gives a copy, so the changed channel has to be written back into the
            // array.
            QJsonObject channel = c.liveStreams[i].toObject();
            channel["tv_archive"] = 1;
            // The days are a string, "2" for the first channel and "3" for the second. The
            // playlist's catchup-days, the has_archive check and the timeshift cases rely on these
            // two numbers.
            channel["tv_archive_duration"] = QString::number(2 + i);
            c.liveStreams[i] = channel;
        }
        // A comma, quotes and a line break in one name, each of which could break a playlist line.
        // This third channel also stays without an archive.
        QJsonObject odd = c.liveStreams[2].toObject();
        odd["name"] = "Sports, \"Live\"\nNow";
        c.liveStreams[2] = odd;
        _server->setCatalogue(c);
        _server->addAccount("alice", "s3cret");
        _server->addRejectedAccount("bob", "pw");
        // Null packets are a transport stream as good as any for counting bytes.
        QByteArray packet(188, char(0xff));
        // The first byte, 0x47, is the sync byte that starts each 188 byte transport stream
        // packet; timeshift() looks for it at the start of a body.
        packet[0] = 0x47;
        packet[1] = 0x1f;
        packet[2] = char(0xff);
        packet[3] = 0x10;
        QFile segment(_dir.filePath("segment.ts"));
        QVERIFY(segment.open(QIODevice::WriteOnly));
        segment.write(packet.repeated(200));
        // Closing flushes the 200 packets, 37600 bytes, to disk before the server is given the
        // file's name.
        segment.close();
        FakeXtreamServer::StreamFiles files;
        files.liveSegment = segment.fileName();
        files.liveLength = std::chrono::seconds(4);
        _server->setStreamFiles(files);
        FakeXtreamServer::Extras extras;
        extras.playlists = true;
        extras.timeshift = true;
        // Links that carry no credentials, /playlist.m3u and /guide.xml.gz, are answered as for
        // this account.
        extras.openUsername = "alice";
        extras.timeZone = "Asia/Riyadh";
        // A fixed present keeps the guide's range, the archive limits and the programme now
        // playing the same whenever the test runs.
        extras.guideNow = kNow;
        _server->setExtras(extras);
    }

    // Uses a server of its own, since the one from init() has the extras switched on. Without them
    // the playlist and guide links are unknown, the day table is an empty array and the time zone
    // is UTC.
    void offIsTheDefault() {
        FakeXtreamServer plain;
        plain.addAccount("alice", "s3cret");
        QCOMPARE(fetch(plain.address(), "/get.php?username=alice&password=s3cret").status, 404);
        QCOMPARE(fetch(plain.address(), "/xmltv.php?username=alice&password=s3cret").status, 404);
        QCOMPARE(fetch(plain.address(), "/player_api.php?username=alice&password=s3cret&action="
                                        "get_simple_data_table&stream_id=101")
                     .body,
                 QByteArray("[]"));
        const QJsonObject info =
            QJsonDocument::fromJson(
                fetch(plain.address(), "/player_api.php?username=alice&password=s3cret").body)
                .object();
        QCOMPARE(info["server_info"]["timezone"].toString(), QString("UTC"));
    }

    void playlist() {
        const Answer a = fetch(base(), "/get.php?username=alice&password=s3cret&type=m3u_plus&"
                                       "output=ts");
        QCOMPARE(a.status, 200);
        const QStringList lines = QString::fromUtf8(a.body).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0),
                 "#EXTM3U x-tvg-url=\"" + base() + "/xmltv.php?username=alice&password=s3cret\"");
        // Three channels, three movies, the five episodes of the two series.
        QCOMPARE(lines.filter(QRegularExpression("^#EXTINF:-1 ")).size(), 3 + 3 + 5);
        QCOMPARE(lines.value(1), "#EXTINF:-1 tvg-id=\"101\" tvg-name=\"Al Jazeera\" "
                                 "tvg-logo=\"http://logos.example/aj.png\" group-title=\"News\" "
                                 "catchup=\"xc\" catchup-days=\"2\",Al Jazeera");
        QCOMPARE(lines.value(2), base() + "/live/alice/s3cret/101.ts");
        QCOMPARE(lines.value(3),
                 "#EXTINF:-1 tvg-id=\"102\" tvg-name=\"BBC News\" tvg-logo=\"\" "
                 "group-title=\"News\" catchup=\"default\" catchup-days=\"3\" catchup-source=\"" +
                     base() +
                     "/timeshift/alice/s3cret/{duration:60}/{Y}-{m}-{d}:{H}-{M}/102.ts\",BBC News");
        // A quote would end the attribute, a line break the entry; a comma in the title is fine.
        QCOMPARE(lines.value(5), "#EXTINF:-1 tvg-id=\"103\" tvg-name=\"Sports, 'Live' Now\" "
                                 "tvg-logo=\"\" group-title=\"Sports\",Sports, \"Live\" Now");
        QVERIFY(lines.contains(base() + "/movie/alice/s3cret/201.mkv"));
        QVERIFY(lines.contains(base() + "/movie/alice/s3cret/202.mp4"));
        QVERIFY(lines.filter("tvg-name=\"Dark S01E01\"").size() == 1);
        QVERIFY(lines
                    .filter(QRegularExpression("^" + QRegularExpression::escape(base()) +
                                               "/series/alice/s3cret/\\w+\\.mkv$"))
                    .size() == 5);

        // The output parameter decides the ending of the live addresses. The line breaks around
        // the expected text make it match a whole line, not part of a longer one.
        const Answer hls = fetch(base(), "/get.php?username=alice&password=s3cret&type=m3u_plus&"
                                         "output=m3u8");
        QVERIFY(hls.body.contains("\n" + base().toUtf8() + "/live/alice/s3cret/101.m3u8\n"));
        QCOMPARE(fetch(base(), "/playlist.m3u").body, a.body);
        // A wrong password, a rejected account and missing credentials all get the same 401 with
        // an empty body.
        for (const char* wrong : {"/get.php?username=alice&password=no&type=m3u_plus",
                                  "/get.php?username=bob&password=pw", "/get.php",
                                  "/xmltv.php?username=alice&password=no"}) {
            const Answer refused = fetch(base(), wrong);
            QCOMPARE(refused.status, 401);
            QVERIFY(refused.body.isEmpty());
        }
    }

    // The guide covers three days back and four ahead without gaps, and the day's table of a
    // channel names the same programmes at the same times.
    void guideAndDayTable() {
        const Answer plain = fetch(base(), "/xmltv.php?username=alice&password=s3cret");
        QCOMPARE(plain.status, 200);
        QVERIFY(!plain.headers.contains("content-encoding"));
        QHash<QString, QList<Programme>> guide;
        QStringList channels;
        QXmlStreamReader xml(plain.body);
        while (!xml.atEnd()) {
            if (!xml.readNext() || !xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("channel")) {
                channels << xml.attributes().value("id").toString();
            } else if (xml.name() == QLatin1String("programme")) {
                Programme p{xmltvTime(xml.attributes().value("start").toString()),
                            xmltvTime(xml.attributes().value("stop").toString()),
                            {}};
                const QString channel = xml.attributes().value("channel").toString();
                // Visits the children of this programme and stops at its end tag. Each child has
                // to be read or skipped to its own end, or the loop would descend into it and lose
                // its place.
                while (xml.readNextStartElement())
                    if (xml.name() == QLatin1String("title"))
                        p.title = xml.readElementText();
                    else
                        xml.skipCurrentElement();
                guide[channel] << p;
            }
        }
        // The loop also ends at malformed XML, so only this tells a complete guide from one that
        // broke off.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(channels, QStringList({"101", "102", "103"}));
        for (const QString& id : channels) {
            const QList<Programme> list = guide.value(id);
            QVERIFY(!list.isEmpty());
            QVERIFY(list.first().start <= kNow - 3 * kDay);
            QVERIFY(list.last().stop >= kNow + 4 * kDay);
            for (qsizetype i = 0; i < list.size(); ++i) {
                // With at most 90 minutes each, the seven days take at least 112 programmes, so a
                // few long fillers cannot pass as a full guide.
                QVERIFY(list[i].stop - list[i].start <= 90 * 60);
                QVERIFY(!list[i].title.isEmpty());
                if (i > 0)
                    QCOMPARE(list[i].start, list[i - 1].stop);
            }
        }

        // Compressed for a client that takes it, a gzip file when the link asks for one.
        const QByteArray gzip = gzipCompressed(plain.body);
        QCOMPARE(gzip.left(2), QByteArray("\x1f\x8b"));
        // fetch() does not unpack anything, so the body can be compared byte for byte with the
        // compressed guide. Here gzip is only the transfer form and is named in Content-Encoding;
        // for the links below it is the file itself, so that header has to be absent.
        const Answer encoded = fetch(base(), "/xmltv.php?username=alice&password=s3cret",
                                     "Accept-Encoding: deflate, gzip\r\n");
        QCOMPARE(encoded.headers.value("content-encoding"), "gzip");
        QCOMPARE(encoded.body, gzip);
        for (const char* file :
             {"/xmltv.php?username=alice&password=s3cret&gzip=1", "/guide.xml.gz"}) {
            const Answer a = fetch(base(), file);
            QCOMPARE(a.headers.value("content-type"), "application/gzip");
            QVERIFY(!a.headers.contains("content-encoding"));
            QCOMPARE(a.body, gzip);
        }

        const QJsonArray table =
            QJsonDocument::fromJson(fetch(base(), "/player_api.php?username=alice&password=s3cret&"
                                                  "action=get_simple_data_table&stream_id=102")
                                        .body)
                .object()["epg_listings"]
                .toArray();
        // Channel 102 is the one with three archive days, hence the three days in the has_archive
        // check below.
        const QList<Programme> listed = guide.value("102");
        QCOMPARE(table.size(), listed.size());
        int playing = 0;
        for (qsizetype i = 0; i < table.size(); ++i) {
            const QJsonObject row = table[i].toObject();
            const Programme& p = listed[i];
            // The timestamps are JSON strings; a plain number would become an empty string here
            // and fail as 0.
            QCOMPARE(row["start_timestamp"].toString().toLongLong(), p.start);
            QCOMPARE(row["stop_timestamp"].toString().toLongLong(), p.stop);
            QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(row["title"].toString().toLatin1())),
                     p.title);
            // The texts are in the server's time zone, three hours ahead of UTC.
            QCOMPARE(row["start"].toString(),
                     QDateTime::fromSecsSinceEpoch(p.start + 3 * 3600, Qt::UTC)
                         .toString("yyyy-MM-dd HH:mm:ss"));
            // The start counts and the stop does not, so where one programme ends and the next
            // begins at kNow only the later one is playing. With no gaps, exactly one row
            // qualifies.
            const bool now = p.start <= kNow && kNow < p.stop;
            playing += now;
            QCOMPARE(row["now_playing"].toInt(), now ? 1 : 0);
            QCOMPARE(row["has_archive"].toInt(),
                     p.stop <= kNow && p.start >= kNow - 3 * kDay ? 1 : 0);
        }
        QCOMPARE(playing, 1);
    }

    void timeshift() {
        // 2027-01-04 10:00 in Riyadh is 07:00 UTC, five hours before now.
        struct Case {
            const char* target;
            int status;
        };
        // Start times are Riyadh time. 16:30 on 2 January is 13:30 UTC, 46.5 hours back and inside
        // channel 102's three days; 10:00 on 1 January is 77 hours back, past channel 101's 48;
        // 16:00 on 4 January is an hour ahead. The order matters, because the recorded requests
        // are checked by position.
        const Case cases[] = {
            {"/timeshift/alice/s3cret/60/2027-01-04:10-00/101.ts", 200},
            {"/streaming/timeshift.php?username=alice&password=s3cret&stream=102&start=2027-01-"
             "02:16-30&duration=45",
             200},
            {"/timeshift/alice/s3cret/60/2027-01-04:10-00/103.ts", 404}, // no archive
            {"/timeshift/alice/s3cret/60/2027-01-01:10-00/101.ts", 404}, // older than two days
            {"/timeshift/alice/s3cret/60/2027-01-04:16-00/101.ts", 404}, // not yet begun
            {"/timeshift/alice/s3cret/0/2027-01-04:10-00/101.ts", 400},
            {"/timeshift/alice/s3cret/60/yesterday/101.ts", 400},
            {"/timeshift/alice/wrong/60/2027-01-04:10-00/101.ts", 401},
            {"/timeshift/bob/pw/60/2027-01-04:10-00/101.ts", 403},
        };
        for (const Case& c : cases) {
            const Answer a = firstBytes(base(), c.target);
            QVERIFY2(a.status == c.status, c.target);
            if (c.status == 200)
                QVERIFY2(a.body.startsWith('\x47'), c.target);
        }
        const QList<FakeXtreamServer::TimeshiftRequest>& asked = _server->timeshiftRequests();
        // The first five cases are recorded, including the three that end in 404. Those refused
        // for a bad length, a bad time or the account are not.
        QCOMPARE(asked.size(), 5);
        QCOMPARE(asked[0].streamId, "101");
        QCOMPARE(asked[0].start, "2027-01-04:10-00");
        QCOMPARE(asked[0].minutes, 60);
        // The second case came as query parameters and not as a path, and is recorded in the same
        // form.
        QCOMPARE(asked[1].streamId, "102");
        QCOMPARE(asked[1].start, "2027-01-02:16-30");
        QCOMPARE(asked[1].minutes, 45);
        QCOMPARE(asked[2].streamId, "103");
    }
};

// Runs the tests under a QCoreApplication, which gives the sockets an event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestFakeListings)
#include "tst_fake_listings.moc"
