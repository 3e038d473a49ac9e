/*
 * Checks playlist catch-up from the inside out: first how CatchupTemplate::fill() replaces
 * placeholders and which templates it refuses, then how M3uCatchup::address() picks a way to build
 * the address from the channel's kind, and last when isPlayable() lets a programme through. The
 * data-driven tests get their rows from the slot of the same name ending in _data. They share one
 * programme and one "now", so an expected number can be worked out from the three constants.
 */
#include "services/catchup/catchup_template.h"
#include "services/catchup/m3u_catchup.h"
#include "services/catchup/xtream_catchup.h"

#include <QtTest>

namespace {

// Text that does not parse gives an invalid QDateTime, which fill() and address() answer with no
// result, so a typing mistake in a constant shows up as many failing rows.
QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// 20:00 to 21:30 UTC (1714593600 to 1714599000), asked for at 08:00 the next morning.
const QDateTime kStart = utc("2024-05-01T20:00:00Z");
const QDateTime kEnd = utc("2024-05-01T21:30:00Z");
const QDateTime kNow = utc("2024-05-02T08:00:00Z");

} // namespace

class TestM3uCatchup : public QObject {
    Q_OBJECT
private slots:
    void placeholders_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filled");
        // Qt Test stores a plain literal as a QString, the type of these columns. An empty zone
        // name becomes UTC in serverZone().
        auto row = [](const char* name, const char* zone, const char* text, const char* filled) {
            QTest::newRow(name) << zone << text << filled;
        };
        row("start", "", "{utc} {start} ${start} ${utc}",
            "1714593600 1714593600 1714593600 1714593600");
        row("end", "", "{utcend} {end} ${end}", "1714599000 1714599000 1714599000");
        row("now", "", "{lutc} {now} ${now} {timestamp} ${timestamp}",
            "1714636800 1714636800 1714636800 1714636800 1714636800");
        // A number after the colon divides the seconds and rounds up: 5400 / 3600 is 1.5 and gives
        // 2.
        row("duration", "", "{duration} ${duration} {duration:60} {duration:3600}",
            "5400 5400 90 2");
        // The offset is the time from the programme's start to now: 1714636800 - 1714593600 =
        // 43200. Divided by 7 that is 6171.4, which rounds up to 6172.
        row("offset", "", "{offset} ${offset} {offset:60} {offset:7}", "43200 43200 720 6172");
        // Single letters take their parts from the start. Case counts: m is the month and M the
        // minute.
        row("parts", "", "{Y}-{m}-{d}T{H}{M}{S}", "2024-05-01T200000");
        row("formatted utc", "", "{utc:YmdHMS}/{utcend:Y-m-d H.M}/{lutc:YmdHMS}",
            "20240501200000/2024-05-01 21.30/20240502080000");
        // Here (b) stands for the start and (e) for the end, and the letters follow Qt's date
        // formats, so MM is the month and mm the minute, the reverse of the single-letter style.
        row("qt style", "", "${(b)yyyyMMddHHmmss}-${(e)yyyy-MM-dd_HH:mm:ss}",
            "20240501200000-2024-05-01_21:30:00");
        row("qt style timestamps", "", "${(b)timestamp}-${(e)timestamp}", "1714593600-1714599000");
        row("zone: parts", "Asia/Kolkata", "{Y}{m}{d}{H}{M}", "202405020130");
        // The formatted start, end and now follow the zone: at +05:30, 20:00 UTC is 01:30 the next
        // day, and now, 08:00 UTC, falls in hour 13.
        row("zone: formatted", "Asia/Kolkata", "{start:Y-m-d:H-M} {end:H-M} {now:d.H}",
            "2024-05-02:01-30 03-00 02.13");
        // The utc names ignore the zone even when formatted, so a template can mix both clocks.
        row("zone: utc stays utc", "Asia/Kolkata", "{utc:d.H} {utcend:H} {lutc:H}", "01.20 21 08");
        row("zone: seconds do not move", "Asia/Kolkata", "{utc} {duration}", "1714593600 5400");
        // New York is four hours behind UTC in May, so 20:00 becomes 16:00. The :utc suffix takes
        // a single placeholder back to UTC.
        row("zone: qt style", "America/New_York",
            "${(b)yyyyMMddHHmm} ${(b)yyyyMMddHHmm:utc} ${(e)HH}", "202405011600 202405012000 17");
        // A dollar means something only right before an opening brace; elsewhere it is ordinary
        // text and stays.
        row("a dollar alone", "", "a$b$", "a$b$");
        row("a closing brace alone", "", "a}b", "a}b");
    }
    void placeholders() {
        QFETCH(QString, zone);
        QFETCH(QString, text);
        QFETCH(QString, filled);
        const CatchupTimes times{kStart, kEnd, kNow, XtreamCatchup::serverZone(zone)};
        QCOMPARE(CatchupTemplate::fill(text, times), std::optional<QString>(filled));
    }

    // One bad placeholder refuses the whole template. Leaving it in the text, or dropping it,
    // would yield an address that looks usable but asks for something else.
    void refusedTemplates_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown name") << "{channel}";
        QTest::newRow("unknown letter") << "{Q}";
        QTest::newRow("unknown format of a name") << "{duration:Y}";
        // A divisor has to be plain digits above zero: zero cannot divide, and a sign is refused
        // even when it is a plus.
        QTest::newRow("zero divisor") << "{duration:0}";
        QTest::newRow("negative divisor") << "{offset:-60}";
        QTest::newRow("signed divisor") << "{offset:+60}";
        QTest::newRow("unknown qt style token") << "${(b)yyyyQQ}";
        QTest::newRow("qt style without a time") << "${(x)yyyy}";
        QTest::newRow("no closing brace") << "a{utc";
        QTest::newRow("a brace inside") << "{ut{c}";
        QTest::newRow("empty braces") << "{}";
        // One character over the limit; boundsAndTimes() checks that exactly kMaxLength still
        // passes.
        QTest::newRow("too long") << QString(CatchupTemplate::kMaxLength + 1, 'a');
    }
    void refusedTemplates() {
        QFETCH(QString, text);
        QCOMPARE(CatchupTemplate::fill(text, {kStart, kEnd, kNow}), std::nullopt);
    }

    void boundsAndTimes() {
        const QString longest(CatchupTemplate::kMaxLength, 'a');
        QCOMPARE(CatchupTemplate::fill(longest, {kStart, kEnd, kNow}), longest);
        // The programme needs a length above zero and all its times valid, even if the template
        // uses just one of them: {utc} alone still fails when now is invalid. Below, -90 / 60 is
        // -1.5, and rounding up makes it -1, not -2.
        QCOMPARE(CatchupTemplate::fill(u"{utc}", {kStart, kStart, kNow}), std::nullopt);
        QCOMPARE(CatchupTemplate::fill(u"{utc}", {kEnd, kStart, kNow}), std::nullopt);
        QCOMPARE(CatchupTemplate::fill(u"{utc}", {kStart, kEnd, QDateTime()}), std::nullopt);
        // A programme to come has a negative offset.
        QCOMPARE(
            CatchupTemplate::fill(u"{offset} {offset:60}", {kStart, kEnd, kStart.addSecs(-90)}),
            QString("-90 -1"));
    }

    void addresses_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("address");
        // Zone comes last here so that most rows can leave it out, while its column stands before
        // the address; the lambda puts the values in column order.
        auto row = [](const char* name, const char* kind, const char* source, const char* channel,
                      const char* address, const char* zone = "") {
            QTest::newRow(name) << kind << source << channel << zone << address;
        };
        const char* hls = "http://tv.example/ch1/index.m3u8?token=abc";
        row("default", "default", "http://arch.example/ch1?from={utc}&to={utcend}", hls,
            "http://arch.example/ch1?from=1714593600&to=1714599000");
        // The kind is matched without regard to case or surrounding spaces.
        row("default, written loosely", " Default ", "https://arch.example/{utc}.ts", hls,
            "https://arch.example/1714593600.ts");
        // With no kind, a template is enough to be treated as "default", and the channel's own
        // address may be empty.
        row("no kind but a template", "", "https://arch.example/{utc}.ts", "",
            "https://arch.example/1714593600.ts");
        row("no kind and no template", "", "", hls, "");
        row("default without a template", "default", "", hls, "");
        row("default, spaces encoded", "default", "http://arch.example/{utc:Y-m-d H:M}", "",
            "http://arch.example/2024-05-01%2020:00");
        // The filled text must be an http or https address with a host; otherwise the result is an
        // empty string.
        row("default, other scheme", "default", "rtsp://arch.example/{utc}", hls, "");
        row("default, no host", "default", "http:///{utc}", hls, "");
        row("default, not an address", "default", "{utc}", hls, "");
        row("default, refused template", "default", "http://arch.example/{channel}", hls, "");
        row("append", "append", "?utc={utc}&lutc={lutc}", "http://tv.example/ch1.m3u8",
            "http://tv.example/ch1.m3u8?utc=1714593600&lutc=1714636800");
        // The template is joined to the channel's address as it stands, so it has to bring its own
        // ? or &. The (b) form also works without the dollar.
        row("append to a query", "append", "&b={(b)yyyyMMddHHmmss}", hls,
            "http://tv.example/ch1/index.m3u8?token=abc&b=20240501200000");
        row("append to a query, dollar", "append", "&b=${(b)yyyyMMddHHmmss}", hls,
            "http://tv.example/ch1/index.m3u8?token=abc&b=20240501200000");
        row("append without a template", "append", "", hls, "");
        row("append to another scheme", "append", "?utc={utc}", "rtsp://tv.example/ch1", "");
        row("shift", "shift", "", "http://tv.example/ch1.m3u8",
            "http://tv.example/ch1.m3u8?utc=1714593600&lutc=1714636800");
        // "shift" never reads the template: this one has an unclosed brace and would be refused.
        // It chooses & over ? because the channel already has a query.
        row("shift after a query", "shift", "ignored{", hls,
            "http://tv.example/ch1/index.m3u8?token=abc&utc=1714593600&lutc=1714636800");
        row("shift of another scheme", "shift", "", "udp://239.0.0.1:1234", "");
        // An mpegts channel swaps its last path segment for one naming the start, and the query
        // with its token stays.
        row("flussonic mpegts", "flussonic", "", "http://fs.example/ch1/mpegts?token=abc",
            "http://fs.example/ch1/timeshift_abs-1714593600.ts?token=abc");
        // For a playlist, start and length in seconds go between name and extension: index.m3u8
        // becomes index-1714593600-5400.m3u8. That needs a name, so a bare .m3u8 gives no address.
        row("flussonic hls", "fs", "", hls,
            "http://tv.example/ch1/index-1714593600-5400.m3u8?token=abc");
        row("flussonic video hls", "FLUSSONIC", "", "https://fs.example/ch1/video.m3u8",
            "https://fs.example/ch1/video-1714593600-5400.m3u8");
        row("flussonic, another shape", "flussonic", "", "http://fs.example/ch1/", "");
        row("flussonic, a file", "flussonic", "", "http://fs.example/ch1/stream.ts", "");
        row("flussonic, a bare playlist name", "flussonic", "", "http://fs.example/.m3u8", "");
        // A template takes precedence over rewriting the channel's address, for this kind and for
        // xc.
        row("flussonic with a template", "flussonic", "http://arch.example/{utc}", hls,
            "http://arch.example/1714593600");
        // The path is read as user, password and id, with an optional leading "live". The length
        // is in minutes, 5400 / 60 = 90, and the extension becomes .ts whatever it was.
        row("xc", "xc", "", "http://xc.example:8080/live/u/p/101.ts",
            "http://xc.example:8080/timeshift/u/p/90/2024-05-01:20-00/101.ts");
        row("xc without live", "xc", "", "http://xc.example:8080/u/p/101",
            "http://xc.example:8080/timeshift/u/p/90/2024-05-01:20-00/101.ts");
        row("xc in the server's zone", "xc", "", "http://xc.example/live/u/p/101.m3u8",
            "http://xc.example/timeshift/u/p/90/2024-05-02:01-30/101.ts", "Asia/Kolkata");
        // The segments must be carried over in their encoded form. Decoding p%2Fw would add a
        // slash and so a path segment.
        row("xc, credentials as written", "xc", "", "http://xc.example/live/a%20b/p%2Fw/101.ts",
            "http://xc.example/timeshift/a%20b/p%2Fw/90/2024-05-01:20-00/101.ts");
        row("xc, query dropped", "xc", "", "http://xc.example/live/u/p/101.ts?token=1",
            "http://xc.example/timeshift/u/p/90/2024-05-01:20-00/101.ts");
        row("xc, too few segments", "xc", "", "http://xc.example/live/101.ts", "");
        row("xc, too many segments", "xc", "", "http://xc.example/a/live/u/p/101.ts", "");
        row("xc, no id", "xc", "", "http://xc.example/live/u/p/.ts", "");
        row("xc with a template", "xc", "http://arch.example/{duration:60}", "",
            "http://arch.example/90");
        // An unknown kind gives no address even with a good template, since how to use it is not
        // known.
        row("unknown kind", "vod", "http://arch.example/{utc}", hls, "");
    }
    void addresses() {
        QFETCH(QString, kind);
        QFETCH(QString, source);
        QFETCH(QString, channel);
        QFETCH(QString, zone);
        QFETCH(QString, address);
        const CatchupSource catchup{kind, 7, source, QUrl(channel)};
        QCOMPARE(M3uCatchup::address(catchup, kStart, kEnd, kNow, XtreamCatchup::serverZone(zone)),
                 address);
    }

    void noAddressWithoutAProgramme() {
        const CatchupSource source{"shift", 7, "", QUrl("http://tv.example/ch1.m3u8")};
        // Proves that the source itself works, so the empty results below can come only from the
        // times.
        QVERIFY(!M3uCatchup::address(source, kStart, kEnd, kNow).isEmpty());
        QCOMPARE(M3uCatchup::address(source, kEnd, kStart, kNow), QString());
        QCOMPARE(M3uCatchup::address(source, QDateTime(), kEnd, kNow), QString());
    }

    void isPlayable() {
        // The start lies twelve hours before kNow, inside the one day of archive. The checks below
        // each break a single condition: the programme has ended, it started no more than a day
        // ago, and there is an archive.
        CatchupSource source{"default", 1, "http://arch.example/{utc}", QUrl()};
        QVERIFY(M3uCatchup::isPlayable(source, kStart, kEnd, kNow));
        QVERIFY(!M3uCatchup::isPlayable(source, kStart, kEnd, kEnd.addSecs(-1)));
        QVERIFY(!M3uCatchup::isPlayable(source, kStart, kEnd, kStart.addDays(1).addSecs(1)));
        source.days = 0;
        QVERIFY(!M3uCatchup::isPlayable(source, kStart, kEnd, kNow));
    }
};

QTEST_GUILESS_MAIN(TestM3uCatchup)
#include "tst_m3u_catchup.moc"
