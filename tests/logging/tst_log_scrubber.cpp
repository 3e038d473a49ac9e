/*
 * Checks that account names and passwords are replaced by "…" in log text while the rest of a line
 * stays readable. One test runs a table of texts through LogScrubber::scrub, covering addresses,
 * queries, form bodies, JSON and texts that must not change. The other installs ScrubbedLog over a
 * capturing message handler and compares what real log calls deliver to it. The two share no data,
 * but the second replaces the process-wide Qt handler and has to put it back.
 */
#include "services/logging/log_scrubber.h"
#include "services/logging/scrubbed_log.h"

#include <QLoggingCategory>
#include <QtTest>

Q_LOGGING_CATEGORY(lcTest, "ombrix.test")

namespace {

// Qt's message handler is a plain function with no user data, so what it collects has to live at
// namespace scope.
QStringList captured;
// Holds the handler found at the start, so the test can restore it afterwards.
QtMessageHandler original = nullptr;

void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    captured << message;
}

} // namespace

// Account secrets taken out of log lines, and every line of the program passing through that.
class TestLogScrubber : public QObject {
    Q_OBJECT

private slots:
    // A row with two different texts shows what is hidden, and a row with equal ones guards
    // against hiding too much.
    void scrub_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        // Addresses in their many forms.
        QTest::newRow("movie") << "http://tv.example:8080/movie/alice/s3cret/7.mkv"
                               << "http://tv.example:8080/movie/…/…/7.mkv";
        QTest::newRow("series over https") << "https://tv.example/series/alice/s3cret/301.mp4"
                                           << "https://tv.example/series/…/…/301.mp4";
        // The full stop ending the sentence touches the address and has to survive, as do the
        // words around it.
        QTest::newRow("live in mpv's words")
            << "[ffmpeg] Failed to open http://1.2.3.4:25461/live/alice/s3cret/99.ts."
            << "[ffmpeg] Failed to open http://1.2.3.4:25461/live/…/…/99.ts.";
        // Just the two segments after "timeshift" are hidden. The duration and start time behind
        // them stay readable.
        QTest::newRow("timeshift") << "http://h/timeshift/alice/s3cret/120/2024-01-01:10-00/99.ts"
                                   << "http://h/timeshift/…/…/120/2024-01-01:10-00/99.ts";
        // No word such as "live" marks this form, only two segments followed by a number. The
        // poster row below also has three segments, but its last one isn't a number, and it stays
        // whole.
        QTest::newRow("short live form") << "open http://h:80/alice/s3cret/99 failed"
                                         << "open http://h:80/…/…/99 failed";
        QTest::newRow("short live form with extension") << "(http://h/alice/s3cret/99.m3u8)"
                                                        << "(http://h/…/…/99.m3u8)";
        QTest::newRow("IPv6 host") << "http://[2001:db8::1]:8080/movie/alice/s3cret/7.mkv"
                                   << "http://[2001:db8::1]:8080/movie/…/…/7.mkv";
        // An encoded slash is part of the password: p%2Fa%3Fss%25 is one segment. Decoding before
        // matching would split it in two.
        QTest::newRow("encoded characters") << "http://h/movie/al%20ice/p%2Fa%3Fss%25/7.mkv"
                                            << "http://h/movie/…/…/7.mkv";
        QTest::newRow("no scheme") << "GET h:8080/movie/alice/s3cret/7.mkv"
                                   << "GET h:8080/movie/…/…/7.mkv";
        // Name, colon and password become a single mark, unlike the path forms, which keep one
        // mark for each.
        QTest::newRow("user information") << "http://alice:s3cret@h/video.mp4"
                                          << "http://…@h/video.mp4";
        // Inside an address each query value is hidden, even a harmless one such as action, so an
        // unfamiliar parameter can't leak.
        QTest::newRow("sign-in query")
            << "GET http://h/player_api.php?username=alice&password=s3cret&action=get_vod_streams"
            << "GET http://h/player_api.php?username=…&password=…&action=…";
        QTest::newRow("any query value, fragment kept") << "http://h/get.php?token=abc&type=m3u#top"
                                                        << "http://h/get.php?token=…&type=…#top";
        QTest::newRow("quoted address") << "url \"http://h/movie/alice/s3cret/7.mkv\" refused"
                                        << "url \"http://h/movie/…/…/7.mkv\" refused";
        QTest::newRow("two addresses") << "http://a/live/u1/p1/1.ts -> http://b/live/u2/p2/1.ts"
                                       << "http://a/live/…/…/1.ts -> http://b/live/…/…/1.ts";
        QTest::newRow("form body") << "body: username=alice&password=s3cret"
                                   << "body: username=…&password=…";
        // Outside an address the key decides: username and password are hidden, while x keeps its
        // value.
        QTest::newRow("JSON") << R"({"username":"alice","password":"s3cret","x":1})"
                              << R"({"username":"…","password":"…","x":1})";
        // Texts without secrets stay as they were.
        QTest::newRow("plain") << "playback ended with an error: loading failed"
                               << "playback ended with an error: loading failed";
        QTest::newRow("poster") << "http://h/images/2024/poster.jpg"
                                << "http://h/images/2024/poster.jpg";
        QTest::newRow("catalogue address") << "http://h:8080/player_api.php"
                                           << "http://h:8080/player_api.php";
        // A long local path must not be taken for an address with an account in it.
        QTest::newRow("a path") << "cannot write /home/me/.local/share/Ombrix/downloads/a.mkv"
                                << "cannot write /home/me/.local/share/Ombrix/downloads/a.mkv";
        QTest::newRow("Arabic") << QString::fromUtf8("تعذر تشغيل هذا المحتوى")
                                << QString::fromUtf8("تعذر تشغيل هذا المحتوى");
        QTest::newRow("empty") << ""
                               << "";
    }
    void scrub() {
        QFETCH(QString, text);
        QFETCH(QString, clean);
        QCOMPARE(LogScrubber::scrub(text), clean);
        // A line may pass through more than once, so the marks themselves must not be changed
        // again.
        QCOMPARE(LogScrubber::scrub(clean), clean); // once is enough
    }

    // Installed over a handler, the scrubber hands that handler the clean line.
    void everyLineOfTheProgram() {
        // Capture goes in first because the scrubber hands its lines to the handler it finds when
        // installed. Reversing the two would let capture replace the scrubber and receive the raw
        // text.
        original = qInstallMessageHandler(capture);
        ScrubbedLog::install();
        ScrubbedLog::install(); // a second call changes nothing
        // One message goes through a category and the stream form, the next through plain qInfo
        // with a format string, so both ways of logging are covered.
        qCWarning(lcTest).noquote() << "Failed to open http://h/movie/alice/s3cret/7.mkv";
        qInfo("GET http://h/player_api.php?username=alice&password=s3cret");
        // Restored before the comparison because QCOMPARE returns from the function on failure,
        // which would leave the capturing handler installed.
        qInstallMessageHandler(original);
        QCOMPARE(captured, QStringList({"Failed to open http://h/movie/…/…/7.mkv",
                                        "GET http://h/player_api.php?username=…&password=…"}));
    }
};

// Nothing here draws, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestLogScrubber)
#include "tst_log_scrubber.moc"
