/*
 * Checks how a failed playback becomes a reason, how that reason becomes the error view's text and
 * support number, and how fault reports shorten addresses, clean crash texts and limit repeats. Qt
 * Test calls a slot ending in _data first and then its partner once for each row added there. The
 * partner fetches the columns by name, so both must agree on names and types. The slots share no
 * state: each builds its input afresh, partly through the two helpers below.
 */
#include "l10n/play_error_message.h"
#include "l10n/tr.h"
#include "services/faults/fault_report.h"
#include "services/faults/play_error.h"

#include <QtTest>

// Test tables carry their values through Qt's meta-type system, so both optional types are
// declared to it before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(std::optional<UserInfo>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// The defaults mean no connections, no maximum and no expiry date, so a row spells out just the
// figures it tests.
UserInfo status(const QString& text, qint64 active = 0, qint64 max = 0,
                std::optional<QDateTime> expires = {}) {
    UserInfo info;
    info.status = text;
    info.activeCons = active;
    info.maxConnections = max;
    info.expDate = expires;
    return info;
}

// Switched on, unlike a default-constructed PlayErrors; `off` lists the reasons to silence and
// `texts` maps a reason to the panel's own wording.
PlayErrors errorsOn(const QStringList& off = {}, const QMap<QString, QString>& texts = {}) {
    PlayErrors errors;
    errors.on = true;
    errors.off = off;
    errors.texts = texts;
    return errors;
}

} // namespace

class TestPlayErrors : public QObject {
    Q_OBJECT

private slots:
    // An empty info stands for no account status and an empty online for a connection that was not
    // checked; both differ from a present value.
    void classification_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::optional<UserInfo>>("info");
        QTest::addColumn<std::optional<bool>>("online");
        QTest::addColumn<QString>("reason");
        // Taken once for the whole table. Offsets of a minute back and three days ahead leave room
        // for the time between building a row and classifying it.
        const QDateTime now = QDateTime::currentDateTime();
        using Info = std::optional<UserInfo>;
        using Online = std::optional<bool>;
        QTest::newRow("auth") << "auth" << Info() << Online() << "banned";
        QTest::newRow("html") << "html" << Info() << Online() << "blocked";
        // With no answer the three states of online decide: false gives offline, true gives
        // blocked, empty falls back to server.
        QTest::newRow("no answer, offline") << "noanswer" << Info() << Online(false) << "offline";
        QTest::newRow("no answer, online") << "noanswer" << Info() << Online(true) << "blocked";
        QTest::newRow("no answer, not asked") << "noanswer" << Info() << Online() << "server";
        QTest::newRow("server") << "server" << Info() << Online() << "server";
        QTest::newRow("status expired, any case")
            << "ok" << Info(status("EXPIRED")) << Online() << "expired";
        // The status still says Active and 0 of 1 connections are in use, so the date alone has to
        // produce expired.
        QTest::newRow("expiry date passed")
            << "ok" << Info(status("Active", 0, 1, now.addSecs(-60))) << Online() << "expired";
        QTest::newRow("expiry date to come")
            << "ok" << Info(status("Active", 0, 1, now.addDays(3))) << Online() << "stream";
        QTest::newRow("banned") << "ok" << Info(status("Banned")) << Online() << "banned";
        QTest::newRow("disabled") << "ok" << Info(status("disabled")) << Online() << "banned";
        // The limit counts as reached when active equals the maximum, not just above it: 2 of 2
        // and 3 of 2 are limit, 1 of 2 is stream.
        QTest::newRow("2 of 2") << "ok" << Info(status("Active", 2, 2)) << Online() << "limit";
        QTest::newRow("3 of 2") << "ok" << Info(status("Active", 3, 2)) << Online() << "limit";
        QTest::newRow("1 of 2") << "ok" << Info(status("Active", 1, 2)) << Online() << "stream";
        // A maximum of 0 means no limit; compared plainly, 5 against 0 would be reported as limit.
        QTest::newRow("no maximum") << "ok" << Info(status("Active", 5, 0)) << Online() << "stream";
    }
    void classification() {
        QFETCH(QString, kind);
        QFETCH(std::optional<UserInfo>, info);
        QFETCH(std::optional<bool>, online);
        QFETCH(QString, reason);
        // The braces take the status before the kind, the reverse of the column order.
        QCOMPARE(PlayError::classify({info, kind}, online), reason);
    }

    // What the error view says and whether it offers the chat.
    void errorViewMessage_data() {
        QTest::addColumn<PlayErrors>("errors");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("withInfo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("support");
        // Must equal the number errorViewMessage passes to PlayError::message. An empty support
        // column means that number must be withheld.
        const QString number = "+966 50 1";
        QTest::newRow("texts off: generic") << PlayErrors() << "banned"
                                            << "en" << false << Tr::text("en", "playError") << "";
        // A silenced reason reads exactly like texts switched off: generic wording and no number,
        // even though a status with figures is at hand.
        QTest::newRow("class silenced") << errorsOn({"limit"}) << "limit"
                                        << "en" << true << Tr::text("en", "playError") << "";
        QTest::newRow("no diagnosis") << errorsOn() << ""
                                      << "ar" << false << Tr::text("ar", "playError") << "";
        QTest::newRow("banned, English")
            << errorsOn() << "banned"
            << "en" << false << Tr::text("en", "perr_banned") << number;
        // Written out rather than taken from Tr::text, so the row proves that the placeholders are
        // replaced by the status's figures, 2 and 2.
        QTest::newRow("limit fills its figures")
            << errorsOn() << "limit"
            << "en" << true
            << "Your subscription is in use on other devices up to its limit (2 of 2). Stop "
               "playback on another device, then try again."
            << number;
        // Without a status the placeholders become empty text, leaving "( of )" instead of raw
        // braces.
        QTest::newRow("limit without status")
            << errorsOn() << "limit"
            << "en" << false
            << "Your subscription is in use on other devices up to its limit ( of ). Stop "
               "playback on another device, then try again."
            << number;
        QTest::newRow("offline offers no chat")
            << errorsOn() << "offline"
            << "ar" << false << Tr::text("ar", "perr_offline") << "";
        // Panel wording gets its placeholders filled too: {max} becomes 2 from the status. For
        // English the same map is passed over and the built-in text is used.
        const QMap<QString, QString> panel{{"expired", "جدد اشتراكك ({max})"}};
        QTest::newRow("panel text in Arabic") << errorsOn({}, panel) << "expired"
                                              << "ar" << true << "جدد اشتراكك (2)" << number;
        QTest::newRow("panel text is Arabic only")
            << errorsOn({}, panel) << "expired"
            << "en" << true << Tr::text("en", "perr_expired") << number;
    }
    void errorViewMessage() {
        QFETCH(PlayErrors, errors);
        QFETCH(QString, reason);
        QFETCH(QString, language);
        QFETCH(bool, withInfo);
        QFETCH(QString, text);
        QFETCH(QString, support);
        // Rows with info share one status, 2 of 2 connections, which is where the figures in the
        // expected texts come from.
        const PlayDiagnosis diagnosis{
            withInfo ? std::optional(status("Active", 2, 2)) : std::nullopt, reason};
        const PlayError::Message message =
            PlayError::message(diagnosis, errors, language, "+966 50 1");
        QCOMPARE(message.text, text);
        QCOMPARE(message.support, support);
    }

    // The id is the last path segment without its extension, and the type depends on how many
    // segments there are and on the first one. A rejected id empties the type as well.
    void streamReferences_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("sid");
        QTest::addColumn<QString>("type");
        QTest::newRow("live with extension") << "http://h.test:80/live/u/p/1234.ts"
                                             << "1234"
                                             << "live";
        // Three segments carry no type word and count as live.
        QTest::newRow("three segments") << "http://h.test/u/p/1234"
                                        << "1234"
                                        << "live";
        QTest::newRow("movie") << "https://h.test/movie/u/p/55.mkv"
                               << "55"
                               << "movie";
        QTest::newRow("series") << "http://h.test/series/u/p/7_a-b.mp4"
                                << "7_a-b"
                                << "series";
        // Two or five segments fit no known layout: the id 9 is still reported, but the type stays
        // empty.
        QTest::newRow("two segments") << "http://h.test/p/9.ts"
                                      << "9"
                                      << "";
        QTest::newRow("five segments") << "http://h.test/a/b/c/d/9.ts"
                                       << "9"
                                       << "";
        QTest::newRow("empty segments skipped") << "http://h.test//live//u/p//12.ts"
                                                << "12"
                                                << "live";
        // The length limit applies to the id without ".ts": 41 characters are refused and 40 pass.
        QTest::newRow("41 characters") << "http://h.test/live/u/p/" + QString(41, 'a') + ".ts"
                                       << ""
                                       << "";
        QTest::newRow("40 characters")
            << "http://h.test/live/u/p/" + QString(40, 'a') + ".ts" << QString(40, 'a') << "live";
        QTest::newRow("dot first") << "http://h.test/live/u/p/.1234"
                                   << ""
                                   << "";
        // The percent escape is refused, whereas the underscore and hyphen of 7_a-b above are
        // accepted.
        QTest::newRow("other characters") << "http://h.test/live/u/p/12%2034.ts"
                                          << ""
                                          << "";
        QTest::newRow("not a URI") << "not an address at all"
                                   << ""
                                   << "";
        QTest::newRow("no path") << "http://h.test"
                                 << ""
                                 << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void streamReferences() {
        QFETCH(QString, address);
        QFETCH(QString, sid);
        QFETCH(QString, type);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(FaultReport::streamRef(address), (FaultReport::StreamRef{sid, type}));
    }

    // The cleaned form is the type, a colon and the text, then the stack lines, each set off by "
    // | ".
    void cleaning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QString>("cleaned");
        // The address is replaced up to the next white space, so its query goes with it and "done"
        // survives.
        QTest::newRow("address with credentials in its query")
            << "fetch failed: http://h.test/get.php?username=al&password=s3cret&type=m3u done"
            << ""
            << "E: fetch failed: <url> done";
        QTest::newRow("any scheme, any case") << "at RTMP://h.test/live/al/s3cret/1.ts"
                                              << ""
                                              << "E: at <url>";
        // Outside an address the keys stay and each value is masked up to the next & or space.
        QTest::newRow("credentials outside an address")
            << "login password=s3cret&username=al failed"
            << ""
            << "E: login password=…&username=… failed";
        // The blank line is dropped without using up one of the four places, so #3 is still kept
        // and #4 is not.
        QTest::newRow("first four stack lines, trimmed") << "boom"
                                                         << "  #0 a\n\n#1 b  \n#2 c\n#3 d\n#4 e\n"
                                                         << "E: boom | #0 a | #1 b | #2 c | #3 d";
        QTest::newRow("white space runs") << "a \t\n  b"
                                          << ""
                                          << "E: a b";
    }
    void cleaning() {
        QFETCH(QString, text);
        QFETCH(QString, stack);
        QFETCH(QString, cleaned);
        QCOMPARE(FaultReport::clean({"E", text}, stack), cleaned);
    }

    void longCrashTextIsCut() {
        const QString cleaned = FaultReport::clean({"E", QString(10'000, 'x')}, {});
        // The limit covers the whole result, the "E: " in front included.
        QCOMPARE(cleaned.size(), FaultReport::kMaxText);
        QVERIFY(cleaned.startsWith("E: xxx"));
        // Cut after cleaning: a long address never leaves half of itself behind.
        const QString address = "http://h/" + QString(1'000, 'p') + "?password=secret";
        QCOMPARE(FaultReport::clean({"E", address}, {}), QString("E: <url>"));
    }

    void whatCountsAsACrash() {
        QVERIFY(FaultReport::isCrash({"SIGSEGV", ""}));
        // The engine's warnings (a poster's 404, a broken binding) are no crashes.
        QVERIFY(!FaultReport::isCrash({"QmlError", "x"}, "qml"));
        QVERIFY(!FaultReport::isCrash({"QmlWarning", "x"}, "qml"));
        QVERIFY(!FaultReport::isCrash({"QmlError", "x"}, "image resource service"));
        // Passed without a source, so the type name alone must rule these out. The name doubles as
        // the failure message, since every turn of the loop fails on the same line.
        for (const char* network :
             {"SocketException", "HttpException", "HandshakeException", "TlsException",
              "TimeoutException", "ClientException", "WebSocketException"})
            QVERIFY2(!FaultReport::isCrash({network, "x"}), network);
    }

    // A repeat takes no place: after a, a, b there is still room for c. Once three are recorded, a
    // new text and a known one are both refused.
    void atMostThreeDistinctCrashes() {
        FaultReport faults;
        QVERIFY(faults.crashOnce("a"));
        QVERIFY(!faults.crashOnce("a"));
        QVERIFY(faults.crashOnce("b"));
        QVERIFY(faults.crashOnce("c"));
        QVERIFY(!faults.crashOnce("d"));
        QVERIFY(!faults.crashOnce("b"));
    }
};

// Needs no display: a core application is enough for these checks.
QTEST_GUILESS_MAIN(TestPlayErrors)
#include "tst_play_errors.moc"
