/*
 * Tests how a fake server sends streams, using small media files made once at the start and shared
 * by most tests. Requests go over a plain TCP client, so status, headers and body can be compared
 * with the files byte for byte, and an endless stream can be looked at while it runs. A small
 * transport stream parser reads clocks and counters to show that a looped segment runs on without
 * a seam. Tests that need other settings start a server of their own, so the shared one keeps the
 * setup of initTestCase().
 */
#include "fakes/fake_xtream_server.h"
#include "fakes/media_maker.h"
#include "fakes/transport_stream_loop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <algorithm>

namespace {

// A status of 0 means that no complete header has arrived, or that waiting for the end took too
// long.
struct Answer {
    int status = 0;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// A plain HTTP client, so the test sees the exact bytes and can stop reading when it likes.
class RawClient {
public:
    // The socket keeps the request until the connection is up, so writing at once is fine. Nothing
    // is sent or received until the caller runs the event loop. The base address must name its
    // port, as QUrl gives -1 without one.
    RawClient(const QString& base, const QString& path, const QByteArray& range = {}) {
        QObject::connect(&_socket, &QTcpSocket::readyRead, [this] { _bytes += _socket.readAll(); });
        const QUrl url(base);
        _socket.connectToHost(url.host(), quint16(url.port()));
        QByteArray request = "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: " + url.host().toUtf8() +
                             "\r\nUser-Agent: StreamTester/2\r\n";
        if (!range.isEmpty())
            request += "Range: " + range + "\r\n";
        _socket.write(request + "\r\n");
    }
    // Everything the server sends until it closes.
    Answer whole() {
        // A refused connection ends this wait as well and then gives status 0. A running live
        // stream does not close by itself, so it would use up the 20 seconds and give an empty
        // answer; such streams are read with answer() instead.
        if (!QTest::qWaitFor(
                [this] { return _socket.state() == QAbstractSocket::UnconnectedState; }, 20000))
            return {};
        return answer();
    }
    // Parses all bytes received so far and changes nothing, so it can be called again and again
    // while the stream grows.
    Answer answer() {
        Answer a;
        const qsizetype end = _bytes.indexOf("\r\n\r\n");
        if (end < 0)
            return a;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes
        // off the header values.
        const QList<QByteArray> lines = _bytes.left(end).split('\n');
        // "HTTP/1.1 206 Partial Content" gives 206. value() returns an empty array for a missing
        // part, which becomes 0.
        a.status = lines.value(0).split(' ').value(1).toInt();
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            a.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        a.body = _bytes.mid(end + 4);
        return a;
    }

private:
    QTcpSocket _socket;
    QByteArray _bytes;
};

struct Timing {
    QList<qint64> videoStamps; // presentation time stamps of the video PES packets
    QList<qint64> clocks;      // program clock reference bases
    int counterBreaks = 0;     // continuity counters that did not follow on
};

// A time stamp has 33 bits, spread over five bytes in groups of 3, 15 and 15, each followed by a
// marker bit that the shifts drop. For example 21 00 05 bf 21 in hex gives 2 * 32768 + 191 * 128 +
// 16 = 90000, one second at 90 kHz.
qint64 stamp(const uchar* p) {
    return (qint64((p[0] >> 1) & 7) << 30) | (qint64(p[1]) << 22) | (qint64(p[2] >> 1) << 15) |
           (qint64(p[3]) << 7) | (p[4] >> 1);
}

// Walks the data in packets of 188 bytes and leaves out an incomplete one at the end. The data
// must begin at a packet boundary, as sync bytes are not searched for.
Timing timing(const QByteArray& ts) {
    Timing t;
    QHash<int, int> last;
    for (qsizetype at = 0; at + 188 <= ts.size(); at += 188) {
        const auto* p = reinterpret_cast<const uchar*>(ts.constData() + at);
        // The packet identifier has 13 bits: the low five of the second byte and all of the third.
        // Bytes 41 00 in hex give 256.
        const int pid = ((p[1] & 0x1f) << 8) | p[2];
        const int control = (p[3] >> 4) & 3;
        // Bit 0 says that a payload follows, bit 1 that an adaptation field does. The continuity
        // counter advances only with a payload, so other packets are left out of the check.
        if (control & 1) {
            // The counter has four bits, so 0 follows 15. The first packet of each identifier has
            // nothing to be compared with.
            if (last.contains(pid) && (p[3] & 0x0f) != ((last[pid] + 1) & 0x0f))
                ++t.counterBreaks;
            last[pid] = p[3] & 0x0f;
        }
        int payload = 4;
        if (control & 2) {
            // Seven bytes are the flags and the six of the clock reference. Its 33-bit base takes
            // four bytes and the top bit of the fifth; the finer extension after it is not used.
            if (p[4] >= 7 && (p[5] & 0x10))
                t.clocks << ((qint64(p[6]) << 25) | (qint64(p[7]) << 17) | (qint64(p[8]) << 9) |
                             (qint64(p[9]) << 1) | (p[10] >> 7));
            // The field's length does not count the length byte itself, hence the extra one. A
            // length of 183 fills the packet, and payload becomes 188.
            payload += 1 + p[4];
        }
        const uchar* pes = p + payload;
        // The size test stands before the reads through pes, since the adaptation field may leave
        // too little room. A video packet begins with 00 00 01 and an identifier from e0 to ef,
        // and its time stamp, if flagged, takes bytes 9 to 13, so 14 bytes are needed.
        if ((p[1] & 0x40) && payload + 14 <= 188 && pes[0] == 0 && pes[1] == 0 && pes[2] == 1 &&
            (pes[3] & 0xf0) == 0xe0 && (pes[7] & 0x80))
            t.videoStamps << stamp(pes + 9);
    }
    return t;
}

// A file that cannot be opened gives an empty array, not an error.
QByteArray contents(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class TstFakeStreams : public QObject {
    Q_OBJECT

private:
    // Declared before the server and so destroyed after it: the folder with the media files
    // outlasts the server that was given them.
    QTemporaryDir _dir;
    FakeXtreamServer _server;
    FakeXtreamServer::StreamFiles _files;

private slots:
    // Runs once before the other tests, and a failure here stops them all, as they depend on these
    // files.
    void initTestCase() {
        QVERIFY(_dir.isValid());
        MediaMaker maker(_dir.path(), 4);
        // The list is evaluated from left to right, so the files are made in this order. The last
        // entry names the movie that is answered with the file with tracks; 202 gets the plain
        // one.
        _files = {maker.liveSegment(),
                  std::chrono::seconds(MediaMaker::kLiveSeconds),
                  maker.plainMovie(),
                  maker.movieWithTracks(),
                  {"201"}};
        QVERIFY2(!_files.liveSegment.isEmpty() && !_files.movie.isEmpty() &&
                     !_files.movieWithTracks.isEmpty(),
                 qPrintable(maker.error()));
        // Counts files really made, not reused; the next test expects 0 in the same folder.
        QCOMPARE(maker.made(), 3);
        _server.setCatalogue(FakeXtreamCatalogue::sample());
        _server.addAccount("u", "p");
        _server.addRejectedAccount("gone", "p");
        _server.setStreamFiles(_files);
    }

    void makerReusesWhatItMade() {
        MediaMaker again(_dir.path(), 4);
        QCOMPARE(again.liveSegment(), _files.liveSegment);
        QCOMPARE(again.plainMovie(), _files.movie);
        QCOMPARE(again.movieWithTracks(), _files.movieWithTracks);
        QCOMPARE(again.made(), 0);
        QVERIFY(QDir(_dir.path()).entryList({"*.partial"}, QDir::Files).isEmpty());
        // A different length is a different file.
        QVERIFY(MediaMaker(_dir.path(), 5).plainMovie() != _files.movie);
    }

    void makerExplainsMissingFfmpeg() {
        QTemporaryDir dir;
        // The program path points into a new, empty folder, so it cannot exist on any machine.
        MediaMaker maker(dir.path(), 4, dir.filePath("no-such-ffmpeg"));
        QVERIFY(maker.liveSegment().isEmpty());
        QVERIFY2(maker.error().contains("could not be started"), qPrintable(maker.error()));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    void makerLeavesNothingWhenFfmpegFails() {
        QTemporaryDir dir;
        // "false" starts and fails, as an ffmpeg without the needed encoder does.
        MediaMaker maker(dir.path(), 4, QStringLiteral("false"));
        QVERIFY(maker.plainMovie().isEmpty());
        QVERIFY(maker.error().contains("failed"));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // Live: an endless transport stream that keeps coming at about the rate it plays.
    void liveStreamKeepsComingAtPlayRate() {
        // Earlier requests are dropped so that the first one recorded is this client's, which the
        // user agent check at the end relies on.
        _server.clearRequests();
        const qint64 segment = QFileInfo(_files.liveSegment).size();
        RawClient client(_server.address(), "/live/u/p/101.ts");
        QVERIFY(QTest::qWaitFor([&] { return client.answer().body.size() > 0; }, 10000));
        QTest::qWait(500);
        const qint64 early = client.answer().body.size();
        QTest::qWait(1000);
        const Answer later = client.answer();
        QCOMPARE(later.status, 200);
        QCOMPARE(later.headers.value("content-type"), QByteArray("video/mp2t"));
        QVERIFY(!later.headers.contains("content-length"));
        QVERIFY2(later.body.size() > early, "the stream stopped");
        // About 2.5 s of a 4 s segment by now; never the whole of it at once.
        QVERIFY2(later.body.size() < segment, qPrintable(QString::number(later.body.size())));
        // Each packet begins with 0x47, so a lost or extra byte anywhere would shift the later
        // ones and show here.
        for (qsizetype at = 0; at < later.body.size(); at += 188)
            QVERIFY2(later.body.at(at) == 0x47, qPrintable(QString::number(at)));
        QCOMPARE(_server.requests().value(0).userAgent, QByteArray("StreamTester/2"));
    }

    // Looped, the segment is one running stream: time stamps and clock references go on rising
    // from pass to pass, and continuity counters carry on, as a player expects of a live channel.
    void loopRunsOnAcrossPasses() {
        const QByteArray segment = contents(_files.liveSegment);
        // The length of one pass in clock ticks, which is how far each pass moves the time stamps
        // on.
        const qint64 length = MediaMaker::kLiveSeconds * TransportStreamLoop::kClockRate;
        TransportStreamLoop loop(segment, length);
        // Three passes, asked for in uneven pieces.
        QByteArray out;
        // The 7 extra bytes make each request end inside a packet, yet the total must still come
        // out in whole packets.
        while (out.size() < 3 * segment.size())
            out += loop.next(100 * 188 + 7);
        QCOMPARE(out.size() % 188, 0);
        // A pass is as long as the segment, so the first starts at 0 and the third at twice that
        // size.
        const Timing first = timing(out.left(segment.size()));
        const Timing third = timing(out.mid(2 * segment.size(), segment.size()));
        QVERIFY(!first.videoStamps.isEmpty() && !first.clocks.isEmpty());
        QCOMPARE(third.videoStamps.size(), first.videoStamps.size());
        // The third pass has two passes before it, so each stamp is later by twice the length.
        for (int i = 0; i < first.videoStamps.size(); ++i)
            QCOMPARE(third.videoStamps.at(i), first.videoStamps.at(i) + 2 * length);
        QCOMPARE(third.clocks.first(), first.clocks.first() + 2 * length);
        // Only a look across all passes sees the seams between them. Order is checked on the
        // clocks alone, since video frames may be sent in another order than they are shown.
        const Timing all = timing(out);
        QVERIFY(std::is_sorted(all.clocks.begin(), all.clocks.end()));
        QCOMPARE(all.counterBreaks, 0);
    }

    // The same channel as live HLS: a playlist of segments, each a pass of the running stream.
    void livePlaylist() {
        FakeXtreamServer server;
        server.setCatalogue(FakeXtreamCatalogue::sample());
        server.addAccount("u", "p");
        FakeXtreamServer::StreamFiles files = _files;
        // A short nominal length, so a few segments are complete at once.
        files.liveLength = std::chrono::milliseconds(100);
        server.setStreamFiles(files);
        // At 100 ms a segment, about five are complete after this wait, enough for the three that
        // the playlist must list.
        QTest::qWait(500);
        const Answer list = RawClient(server.address(), "/live/u/p/101.m3u8").whole();
        QCOMPARE(list.status, 200);
        QCOMPARE(list.headers.value("content-type"), QByteArray("application/vnd.apple.mpegurl"));
        QVERIFY(list.body.startsWith("#EXTM3U\n"));
        // The target duration is in whole seconds, so 0.1 s appears as 1.
        QVERIFY(list.body.contains("#EXT-X-TARGETDURATION:1\n"));
        QStringList segments;
        for (const QByteArray& line : list.body.split('\n'))
            if (line.startsWith('/'))
                segments << QString::fromLatin1(line);
        QCOMPARE(segments.size(), 3);
        // The file name is the number of the pass, counted from 0: "/hls/u/p/101/4.ts" gives 4.
        const qint64 n = segments.last().section('/', -1).section('.', 0, 0).toLongLong();
        QVERIFY(segments.last().startsWith("/hls/u/p/101/"));
        const Answer segment = RawClient(server.address(), segments.last()).whole();
        QCOMPARE(segment.status, 200);
        // 100 ms at 90 ticks each, equal to the server's nominal length. With another length the
        // time stamps, and so the bytes, would differ.
        TransportStreamLoop loop(contents(_files.liveSegment), 100 * 90);
        QVERIFY(segment.body == loop.pass(n));
        // The running stream must agree with the single pass: after n + 1 passes, its last part is
        // pass n. This needs pass() to leave the running position at the start.
        QCOMPARE(
            loop.next(contents(_files.liveSegment).size() * (n + 1)).right(segment.body.size()),
            segment.body);

        QCOMPARE(RawClient(server.address(), "/hls/u/p/101/99999.ts").whole().status, 404);
        QCOMPARE(RawClient(server.address(), "/hls/u/x/101/0.ts").whole().status, 401);
        QCOMPARE(RawClient(server.address(), "/live/u/x/101.m3u8").whole().status, 401);
    }

    void movieRanges_data() {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("from"); // -1: from the end
        QTest::addColumn<qint64>("length");
        QTest::newRow("whole") << QByteArray() << 200 << qint64(0) << qint64(-1);
        QTest::newRow("middle") << QByteArray("bytes=100-299") << 206 << qint64(100) << qint64(200);
        QTest::newRow("to the end")
            << QByteArray("bytes=1000-") << 206 << qint64(1000) << qint64(-1);
        QTest::newRow("last bytes") << QByteArray("bytes=-50") << 206 << qint64(-50) << qint64(50);
        QTest::newRow("end past the file")
            << QByteArray("bytes=10-99999999") << 206 << qint64(10) << qint64(-1);
        QTest::newRow("start past the file")
            << QByteArray("bytes=99999999-") << 416 << qint64(0) << qint64(0);
        QTest::newRow("backwards") << QByteArray("bytes=300-100") << 416 << qint64(0) << qint64(0);
        QTest::newRow("not bytes") << QByteArray("pages=1-2") << 416 << qint64(0) << qint64(0);
    }
    void movieRanges() {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, from);
        QFETCH(qint64, length);
        const QByteArray file = contents(_files.movie);
        const qint64 size = file.size();
        // The start is settled before the length, which depends on it. For a file of 5000 bytes,
        // -50 becomes 4950 and the expected header is "bytes 4950-4999/5000"; a start of 1000 with
        // length -1 becomes 4000 bytes.
        if (from < 0)
            from += size;
        if (length < 0)
            length = size - from;
        const Answer a = RawClient(_server.address(), "/movie/u/p/202.mkv", range).whole();
        QCOMPARE(a.status, status);
        const QByteArray total = QByteArray::number(size);
        // A refused range tells the file's size but sends no body, so the checks below do not
        // apply.
        if (status == 416) {
            QCOMPARE(a.headers.value("content-range"), "bytes */" + total);
            QVERIFY(a.body.isEmpty());
            return;
        }
        QCOMPARE(a.headers.value("accept-ranges"), QByteArray("bytes"));
        QCOMPARE(a.headers.value("content-length").toLongLong(), length);
        QCOMPARE(a.body.size(), length);
        QVERIFY(a.body == file.mid(from, length));
        if (status == 206)
            QCOMPARE(a.headers.value("content-range"), "bytes " + QByteArray::number(from) + '-' +
                                                           QByteArray::number(from + length - 1) +
                                                           '/' + total);
    }

    void streamAddresses_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("file"); // "tracks", "movie" or "" for none
        // Unknown names and wrong passwords give 401, a known but rejected account 403, and
        // anything not listed or of an unknown kind 404. No row asks for a working live stream,
        // because whole() would wait in vain for its end.
        QTest::newRow("movie with tracks") << "/movie/u/p/201.mkv" << 200 << "tracks";
        QTest::newRow("movie without extension") << "/movie/u/p/202" << 200 << "movie";
        QTest::newRow("episode") << "/series/u/p/1001.mkv" << 200 << "movie";
        QTest::newRow("wrong password") << "/movie/u/x/202.mkv" << 401 << "";
        QTest::newRow("unknown user") << "/live/who/p/101.ts" << 401 << "";
        QTest::newRow("account not accepted") << "/movie/gone/p/202.mkv" << 403 << "";
        QTest::newRow("movie not listed") << "/movie/u/p/999.mp4" << 404 << "";
        QTest::newRow("channel not listed") << "/live/u/p/999.ts" << 404 << "";
        QTest::newRow("live as a file") << "/live/u/p/101.mp4" << 404 << "";
        QTest::newRow("unknown kind") << "/radio/u/p/101.ts" << 404 << "";
    }
    void streamAddresses() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, file);
        const Answer a = RawClient(_server.address(), path).whole();
        QCOMPARE(a.status, status);
        if (!file.isEmpty())
            QVERIFY(a.body == contents(file == "tracks" ? _files.movieWithTracks : _files.movie));
    }

    // Account and addresses are good and the files are set, so the 500 and 403 can come only from
    // the chosen behaviour. The second setting replaces the first.
    void behavioursApplyToStreams() {
        FakeXtreamServer server;
        server.setCatalogue(FakeXtreamCatalogue::sample());
        server.addAccount("u", "p");
        server.setStreamFiles(_files);
        server.setBehaviour(0, FakeXtreamServer::Behaviour::ServerError);
        QCOMPARE(RawClient(server.address(), "/live/u/p/101.ts").whole().status, 500);
        server.setBehaviour(0, FakeXtreamServer::Behaviour::Forbidden);
        QCOMPARE(RawClient(server.address(), "/movie/u/p/202.mkv").whole().status, 403);
    }

    // Both addresses are listed and the account is right, so the missing stream files alone lead
    // to 404.
    void withoutFilesStreamsAreMissing() {
        FakeXtreamServer server;
        server.setCatalogue(FakeXtreamCatalogue::sample());
        server.addAccount("u", "p");
        QCOMPARE(RawClient(server.address(), "/live/u/p/101.ts").whole().status, 404);
        QCOMPARE(RawClient(server.address(), "/movie/u/p/202.mkv").whole().status, 404);
    }
};

QTEST_GUILESS_MAIN(TstFakeStreams)
#include "tst_fake_streams.moc"
