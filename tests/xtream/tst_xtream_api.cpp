/*
 * Runs a real XtreamApi against a fake server with three addresses and checks sign-in, lists,
 * details, guide, address switching, time and size limits and stream addresses. A test sets how an
 * address behaves with setBehaviour or what one action answers with setReply, makes a client
 * through makeApi(), starts calls that return futures and waits for them with finishes() or
 * resultOf(). Failures are compared by their code through failureOf(). The server's request log
 * shows which addresses were asked and in what order, and _switches records the account changes
 * the client reports. The server is new for each test and data row.
 */
#include "fakes/catalogue_generator.h"
#include "fakes/fake_xtream_server.h"
#include "services/xtream/xtream_api.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using Behaviour = FakeXtreamServer::Behaviour;

namespace {

// Scaled-down limits that keep their order: first > later, long > short.
XtreamTimeLimits fastLimits() {
    // Limits not set below would keep their real length, 25 seconds for single, and a silent
    // server would outlast the waits in these tests.
    XtreamTimeLimits l;
    l.single = std::chrono::milliseconds(400);
    l.singleLong = std::chrono::milliseconds(3000);
    // The wide gap between 600 and 150 lets severalAddressesUseTheFirstAndLaterLimits tell which
    // of the two was used.
    l.first = std::chrono::milliseconds(600);
    l.later = std::chrono::milliseconds(150);
    l.firstLong = std::chrono::milliseconds(3000);
    l.laterLong = std::chrono::milliseconds(2000);
    l.check = std::chrono::milliseconds(300);
    return l;
}

// Keeps the event loop running while it waits; a failed or cancelled future counts as finished
// too. The 10 seconds exceed the slowest list fetch under fastLimits(): 3000 + 2000 + 2000 ms over
// three addresses.
template <typename T> bool finishes(const QFuture<T>& future, int timeout = 10000) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, timeout);
}

// The code of the failure a finished future holds, or "" when it succeeded.
template <typename T> QString failureOf(QFuture<T> future) {
    // waitForFinished() rethrows the stored exception. Call this only after finishes(), since on a
    // pending future it would block the thread without running its event loop.
    try {
        future.waitForFinished();
        return {};
    } catch (const XtreamException& e) {
        return e.code();
    }
}

// For calls that must succeed: a failed future throws out of the test here. Use finishes() with
// failureOf() where a failure is expected.
template <typename T> T resultOf(QFuture<T> future) {
    if (!finishes(future))
        qFatal("the answer never came");
    return future.result();
}

} // namespace

class TestXtreamApi : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeXtreamServer> _server;
    // The accounts passed to onSwitch, oldest first. makeApi() empties the list, so it has to be
    // checked before a test makes its next client.
    QList<Account> _switches;

    // Clients from here report their switches to this test object. The pointer lets a test destroy
    // the client while requests are still open.
    std::unique_ptr<XtreamApi> makeApi(const Account& account,
                                       XtreamTimeLimits limits = fastLimits()) {
        _switches.clear();
        XtreamApiOptions options;
        options.onSwitch = [this](const Account& a) { _switches.append(a); };
        options.limits = limits;
        return std::make_unique<XtreamApi>(account, options);
    }

    // server is the address in use. primary names the main address while a backup is in use, and
    // is empty when the main address itself is. Name and password must match the account added in
    // init().
    Account accountOn(const QString& server, const QString& primary = {},
                      const QStringList& backups = {}) const {
        return Account({.id = "a1",
                        .name = "Home",
                        .server = server,
                        .username = "user",
                        .password = "p+ss&w=rd 1",
                        .primary = primary,
                        .backups = backups});
    }

    // Lists the address numbers in the order the requests arrived. A refused connection leaves no
    // entry, so such an address is missing from the list.
    QList<int> addressesAsked() const {
        QList<int> order;
        for (const auto& r : _server->requests())
            order << r.address;
        return order;
    }

private slots:
    // Three addresses are enough for a main address and two backups.
    void init() {
        _server = std::make_unique<FakeXtreamServer>(3);
        // The plus, ampersand, equals sign and space would each change the query if the client did
        // not encode them.
        _server->addAccount("user", "p+ss&w=rd 1");
        _server->setCatalogue(FakeXtreamCatalogue::sample());
    }
    void cleanup() { _server.reset(); }

    void requestsCarryTheAccountAndTheUserAgent() {
        auto api = makeApi(accountOn(_server->address(0)));
        const UserInfo info = resultOf(api->authenticate());
        QCOMPARE(info.status, "Active");
        QCOMPARE(info.maxConnections, 2);
        QCOMPARE(info.timeZone, "UTC"); // from server_info, for catch-up start times
        resultOf(api->vodStreams("10"));
        // One sign-in and one list: the list must not sign in again on its own.
        QCOMPARE(_server->requests().size(), 2);
        const auto signIn = _server->requests().at(0);
        QCOMPARE(signIn.path, "/player_api.php");
        QCOMPARE(signIn.userAgent, QByteArray("Ombrix/1.0"));
        QCOMPARE(signIn.param("username"), "user");
        QCOMPARE(signIn.param("password"), "p+ss&w=rd 1");
        // A sign-in is the request without an action, which is why setReply("") in other tests
        // sets the sign-in answer.
        QVERIFY(!signIn.query.hasQueryItem("action"));
        const auto list = _server->requests().at(1);
        QCOMPARE(list.userAgent, QByteArray("Ombrix/1.0"));
        // User name, password, action and category, with the credentials first.
        QCOMPARE(list.query.queryItems().size(), 4);
        QCOMPARE(list.query.queryItems().at(0).first, "username");
        QCOMPARE(list.query.queryItems().at(1).first, "password");
        QCOMPARE(list.action(), "get_vod_streams");
        QCOMPARE(list.param("category_id"), "10");
    }

    // An empty failure means success. Only a rejected login gives invalidLogin; a server that
    // cannot be reached or understood gives connectionError, so a user is not told the password is
    // wrong when the server is down.
    void signInAcceptsOrRejects_data() {
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("failure");
        QTest::newRow("accepted") << int(Behaviour::Answer) << "p+ss&w=rd 1"
                                  << "";
        QTest::newRow("auth 0") << int(Behaviour::Answer) << "wrong"
                                << "invalidLogin";
        QTest::newRow("401") << int(Behaviour::Unauthorized) << "p+ss&w=rd 1"
                             << "invalidLogin";
        QTest::newRow("403") << int(Behaviour::Forbidden) << "p+ss&w=rd 1"
                             << "invalidLogin";
        QTest::newRow("500") << int(Behaviour::ServerError) << "p+ss&w=rd 1"
                             << "connectionError";
        QTest::newRow("html") << int(Behaviour::Html) << "p+ss&w=rd 1"
                              << "connectionError";
        QTest::newRow("truncated") << int(Behaviour::TruncatedJson) << "p+ss&w=rd 1"
                                   << "connectionError";
        QTest::newRow("dropped") << int(Behaviour::Drop) << "p+ss&w=rd 1"
                                 << "connectionError";
        QTest::newRow("refused") << int(Behaviour::Refuse) << "p+ss&w=rd 1"
                                 << "connectionError";
        // With a single address this row ends after the short limit of 400 ms.
        QTest::newRow("silent") << int(Behaviour::Hang) << "p+ss&w=rd 1"
                                << "connectionError";
    }
    // Builds its own account, because accountOn() has a fixed password.
    void signInAcceptsOrRejects() {
        QFETCH(int, behaviour);
        QFETCH(QString, password);
        QFETCH(QString, failure);
        _server->setBehaviour(0, Behaviour(behaviour));
        Account account({.server = _server->address(0), .username = "user", .password = password});
        auto api = makeApi(account);
        auto answer = api->authenticate();
        QVERIFY(finishes(answer));
        QCOMPARE(failureOf(answer), failure);
    }

    // An answer that is valid JSON but not a sign-in counts as a rejected login, while a missing
    // auth key is accepted as long as user_info is an object.
    void signInAnswerShapes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("auth as text 1") << QByteArray(R"({"user_info": {"auth": "1"}})") << "";
        QTest::newRow("no auth key") << QByteArray(R"({"user_info": {"status": "Active"}})") << "";
        QTest::newRow("auth text 0")
            << QByteArray(R"({"user_info": {"auth": "0"}})") << "invalidLogin";
        QTest::newRow("user_info not an object")
            << QByteArray(R"({"user_info": []})") << "invalidLogin";
        QTest::newRow("a list") << QByteArray("[]") << "invalidLogin";
    }
    void signInAnswerShapes() {
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        // Replaces the body of the sign-in answer only; the address still behaves normally.
        _server->setReply("", 200, body);
        auto api = makeApi(accountOn(_server->address(0)));
        auto answer = api->authenticate();
        QVERIFY(finishes(answer));
        QCOMPARE(failureOf(answer), failure);
    }

    // A lone surrogate escape is not a reason to fail: every answer reads it as U+FFFD, as the
    // catalogue lists do.
    void loneSurrogatesReadAsReplacement_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        // The status goes in as raw text, so the backslashes of the rows reach the JSON parser
        // unchanged.
        const auto signIn = [](const char* status) {
            return QByteArray("{\"user_info\": {\"auth\": 1, \"status\": \"") + status + "\"}}";
        };
        // An escape takes exactly four hex digits, so the B after d83d is text and must survive.
        QTest::newRow("high only") << signIn(R"(A\ud83dB)") << u"A\uFFFDB"_qs;
        QTest::newRow("low only") << signIn(R"(\ude00)") << u"\uFFFD"_qs;
        QTest::newRow("high at the end, upper case") << signIn(R"(x\uD83D)") << u"x\uFFFD"_qs;
        QTest::newRow("valid pair") << signIn(R"(\ud83d\ude00)") << u"\U0001F600"_qs;
        // The first high half stands alone and the second pairs with the low half: three escapes
        // become one replacement and one character.
        QTest::newRow("high before a pair")
            << signIn(R"(\ud83d\ud83d\ude00)") << u"\uFFFD\U0001F600"_qs;
        // The two backslashes are one escaped backslash, so the letters behind it are plain text.
        // A search for the escape that ignored this would damage the value.
        QTest::newRow("escaped backslash is text") << signIn(R"(\\ud83d)") << u"\\ud83d"_qs;
        // The broken escape sits in a key nobody asks for, and the fields beside it must still be
        // read.
        QTest::newRow("in a key")
            << QByteArray(R"({"user_info": {"\ud83d": 1, "auth": 1, "status": "Active"}})")
            << u"Active"_qs;
        // The byte FF is not valid UTF-8 and gives one replacement character, the lone escape
        // gives the second.
        QTest::newRow("with malformed UTF-8")
            << QByteArray("{\"user_info\": {\"auth\": 1, \"status\": \"\xff\\udc00\"}}")
            << u"\uFFFD\uFFFD"_qs;
    }
    void loneSurrogatesReadAsReplacement() {
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        _server->setReply("", 200, body);
        auto api = makeApi(accountOn(_server->address(0)));
        auto answer = api->authenticate();
        QVERIFY(finishes(answer));
        QCOMPARE(failureOf(answer), "");
        QCOMPARE(answer.result().status, status);
        // check() must read the same body the same way as authenticate().
        const XtreamCheck check = resultOf(api->check());
        QCOMPARE(check.kind, "ok");
        QCOMPARE(check.info->status, status);
    }

    // Repeats the check for details of a movie and of a series, for the guide and for a list,
    // since reading sign-ins correctly does not prove it for the others.
    void everyAnswerReadsALoneSurrogate() {
        auto api = makeApi(accountOn(_server->address(0)));
        _server->setReply("get_vod_info", 200, R"({"info": {"plot": "a\ud83d"}})");
        auto movie = api->vodInfo("201");
        QVERIFY(finishes(movie));
        QCOMPARE(failureOf(movie), "");
        QCOMPARE(movie.result().plot, u"a\uFFFD"_qs);
        _server->setReply("get_series_info", 200,
                          R"({"info": {"genre": "\udc00"}, "episodes": {"\ud83d": []}})");
        auto series = api->seriesInfo("301");
        QVERIFY(finishes(series));
        QCOMPARE(failureOf(series), "");
        QCOMPARE(series.result().genre, u"\uFFFD"_qs);
        // The entry has to be running now, because shortEpg() leaves out what has ended.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        _server->setReply("get_short_epg", 200,
                          QStringLiteral(R"({"epg_listings": [{"title": "News \ud83d",
                                            "start_timestamp": %1, "stop_timestamp": %2}]})")
                              .arg(now - 60)
                              .arg(now + 60)
                              .toUtf8());
        const auto epg = resultOf(api->shortEpg("101", 4)); // never fails
        QCOMPARE(epg.size(), 1);
        QCOMPARE(epg.first().title, u"News \uFFFD"_qs);
        // In a list, also where the fast route hands a value over whole.
        _server->setReply("get_live_categories", 200,
                          R"([{"category_id": 1, "category_name": {"\ud83d": "\ude00"}}])");
        auto categories = api->liveCategories();
        QVERIFY(finishes(categories));
        QCOMPARE(failureOf(categories), "");
        QCOMPARE(categories.result().size(), 1);
        // A name that is an object is kept as its compact JSON text, with the replacement made in
        // both key and value.
        QCOMPARE(categories.result().first().name, u"{\"\uFFFD\":\"\uFFFD\"}"_qs);
    }

    // A number no parser holds (beyond 64 bits or a double's range, NaN), bare or as a text,
    // makes only that value absent: every answer keeps its other fields and records.
    void unreadableNumbersKeepTheRest_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("number");
        // Eight numbers for eight kinds of answer give 64 rows. The last two carry their own
        // quotes and so arrive as JSON texts; bare NaN and -Infinity are not valid JSON at all.
        const char* numbers[] = {"99999999999999999999",
                                 "-99999999999999999999",
                                 "1e400",
                                 "-1e400",
                                 "NaN",
                                 "-Infinity",
                                 R"("1e400")",
                                 R"("NaN")"};
        for (const char* answer : {"sign-in", "categories", "live", "vod", "series",
                                   "series details", "film details", "guide"})
            for (const char* number : numbers)
                QTest::newRow(
                    qPrintable(QString::fromLatin1(answer) + ", " + QString::fromLatin1(number)))
                    << answer << QByteArray(number);
    }
    void unreadableNumbersKeepTheRest() {
        QFETCH(QString, answer);
        QFETCH(QByteArray, number);
        // Puts the number in place of every @, so a template must not contain that sign for any
        // other reason.
        const auto body = [&number](const char* text) {
            return QByteArray(text).replace("@", number);
        };
        auto api = makeApi(accountOn(_server->address(0)));
        if (answer == "sign-in") {
            // The number also stands in unknown fields and nested in x: even values that are never
            // used must not make the whole answer unreadable.
            _server->setReply("", 200, body(R"({"user_info": {"auth": 1, "status": "Active",
                "exp_date": @, "max_connections": @, "active_cons": "2", "x": [@, {"y": @}]},
                "server_info": {"timestamp_now": @, "port": @, "url": "host"}})"));
            const UserInfo info = resultOf(api->authenticate());
            QCOMPARE(info.status, "Active");
            QCOMPARE(info.activeCons, 2);
            // An absent count reads as 0, while an absent expiry date stays unset.
            QCOMPARE(info.maxConnections, 0);
            QVERIFY(!info.expDate);
            QCOMPARE(resultOf(api->check()).kind, "ok");
        } else if (answer == "categories") {
            _server->setReply("get_live_categories", 200, body(R"([{"category_id": @,
                "category_name": "One", "parent_id": @}, {"category_id": 2, "category_name": "Two"}])"));
            const auto list = resultOf(api->liveCategories());
            QCOMPARE(list.size(), 2);
            QCOMPARE(list.at(0).name, "One");
            QCOMPARE(list.at(1).id, "2");
        } else if (answer == "live") {
            _server->setReply("get_live_streams", 200, body(R"([{"stream_id": 1, "num": @,
                "name": "One", "tv_archive": @, "x": [@, {"y": @}]},
                {"stream_id": 2, "num": 2, "name": "Two"}])"));
            const auto list = resultOf(api->liveStreams());
            QCOMPARE(list.size(), 2);
            QCOMPARE(list.at(0).name, "One");
            // Only the first channel loses its number; the second record after it is read in full.
            QCOMPARE(list.at(0).num, 0);
            QCOMPARE(list.at(1).num, 2);
        } else if (answer == "vod") {
            _server->setReply("get_vod_streams", 200, body(R"([{"stream_id": 1, "rating": @,
                "added": @, "name": "One", "rating_5based": @}, {"stream_id": 2, "added": 5}])"));
            const auto list = resultOf(api->vodStreams());
            QCOMPARE(list.size(), 2);
            QCOMPARE(list.at(0).name, "One");
            QCOMPARE(list.at(0).added, 0);
            // Either result is right, depending on the row: 99999999999999999999 is too large for
            // 64 bits but fits a double, while 1e400 does not. What must never come out is
            // infinity or NaN.
            QVERIFY(!list.at(0).rating || std::isfinite(*list.at(0).rating));
            QCOMPARE(list.at(1).added, 5);
        } else if (answer == "series") {
            _server->setReply("get_series", 200, body(R"([{"series_id": 1, "rating": @,
                "last_modified": @, "name": "One"}, {"series_id": 2, "last_modified": 5}])"));
            const auto list = resultOf(api->series());
            QCOMPARE(list.size(), 2);
            QCOMPARE(list.at(0).name, "One");
            QCOMPARE(list.at(0).lastModified, 0);
            QCOMPARE(list.at(1).lastModified, 5);
        } else if (answer == "series details") {
            _server->setReply("get_series_info", 200, body(R"({"info": {"plot": "P",
                "rating": @, "episode_run_time": @}, "episodes": {"1": [{"id": "7",
                "episode_num": @, "info": {"duration_secs": @}}, {"id": "8", "episode_num": 2}]}})"));
            const SeriesInfo info = resultOf(api->seriesInfo("301"));
            QCOMPARE(info.plot, "P");
            // The first episode stays in the season although its own number cannot be read.
            QCOMPARE(info.seasons.value(1).size(), 2);
        } else if (answer == "film details") {
            _server->setReply("get_vod_info", 200, body(R"({"info": {"plot": "P", "rating": @,
                "duration_secs": @, "video": {"r_frame_rate": @}}, "movie_data": {"stream_id": @}})"));
            const VodInfo info = resultOf(api->vodInfo("201"));
            QCOMPARE(info.plot, "P");
            QVERIFY(!info.rating || std::isfinite(*info.rating));
        } else {
            // The times are filled in first and the @ signs replaced afterwards. Programme A keeps
            // its times and only has a bad id, while B has no readable start and is left out, so
            // one entry remains.
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            _server->setReply("get_short_epg", 200,
                              body(QStringLiteral(R"({"epg_listings": [{"title": "A", "id": @,
                "start_timestamp": %1, "stop_timestamp": %2, "channel_id": @},
                {"title": "B", "start_timestamp": @, "stop_timestamp": %2}]})")
                                       .arg(now - 60)
                                       .arg(now + 60)
                                       .toUtf8()
                                       .constData()));
            const auto epg = resultOf(api->shortEpg("101", 4));
            QCOMPARE(epg.size(), 1);
            QCOMPARE(epg.first().title, "A");
        }
    }

    // A long series lists every episode with its plot: 600 of them pass the cap of other
    // details, and are still taken whole.
    void longSeriesDetailsAreTaken() {
        QByteArray episodes;
        // 600 plots of 1800 bytes are 1080000 bytes, just above the 1048576 of the default answer
        // cap.
        const QByteArray plot(1800, 'p');
        for (int i = 1; i <= 600; ++i)
            episodes += QStringLiteral("%1{\"id\": \"%2\", \"episode_num\": %2, "
                                       "\"info\": {\"plot\": \"%3\"}}")
                            .arg(i > 1 ? "," : "")
                            .arg(i)
                            .arg(QLatin1String(plot))
                            .toUtf8();
        const QByteArray body = R"({"info": {"plot": "P"}, "episodes": {"1": [)" + episodes + "]}}";
        // Guards the premise: with a smaller body the test would pass without ever reaching the
        // cap.
        QVERIFY(body.size() > 1024 * 1024);
        _server->setReply("get_series_info", 200, body);
        auto api = makeApi(accountOn(_server->address(0)));
        const SeriesInfo info = resultOf(api->seriesInfo("301"));
        QCOMPARE(info.seasons.value(1).size(), 600);
    }

    // Sign-in returns to the main address first even when the account is on a backup, unlike the
    // lists in the next test, which start where the account is.
    void signInTriesMainThenCurrentThenOthersAndSwitches() {
        // On backup 1 (address 1); main is address 0; backups 1 and 2. Main is silent, backup 1
        // fails, backup 2 answers.
        auto api = makeApi(accountOn(_server->address(1), _server->address(0),
                                     {_server->address(1), _server->address(2)}));
        // The silent address costs the whole first limit before the next one is asked.
        _server->setBehaviour(0, Behaviour::Hang);
        _server->setBehaviour(1, Behaviour::ServerError);
        // Has to exist before the call, or the signal would be missed.
        QSignalSpy switched(api.get(), &XtreamApi::switched);
        const UserInfo info = resultOf(api->authenticate());
        QCOMPARE(info.status, "Active");
        // Address 1 is both the current address and a backup, yet it is asked only once.
        QCOMPARE(addressesAsked(), (QList<int>{0, 1, 2}));
        QCOMPARE(api->account().server(), _server->address(2));
        // The main address is remembered while a backup is in use, so the next sign-in can try it
        // first.
        QCOMPARE(api->account().primary(), _server->address(0));
        QCOMPARE(_switches.size(), 1);
        QCOMPARE(_switches.first(), api->account());
        QCOMPARE(switched.size(), 1);

        // Back on the main address, primary is emptied again.
        _server->setBehaviour(0, Behaviour::Answer);
        // Leaves only the second sign-in in the log for the check of the order.
        _server->clearRequests();
        resultOf(api->authenticate());
        QCOMPARE(addressesAsked(), (QList<int>{0}));
        QCOMPARE(api->account().server(), _server->address(0));
        QCOMPARE(api->account().primary(), "");
        QCOMPARE(_switches.size(), 2);
        // Switching there and back leaves the list of backups as it was.
        QCOMPARE(api->account().backups(), QStringList({_server->address(1), _server->address(2)}));
    }

    void listsStartOnTheCurrentAddress() {
        auto api = makeApi(accountOn(_server->address(1), _server->address(0),
                                     {_server->address(1), _server->address(2)}));
        _server->setBehaviour(1, Behaviour::ServerError);
        _server->setBehaviour(0, Behaviour::Refuse);
        // The list comes from address 2, and the fetch also moves the account there, just as a
        // sign-in does.
        QCOMPARE(resultOf(api->liveCategories()).size(), 2);
        // Refused connections leave no request behind: current (1), then the others (0, 2).
        QCOMPARE(addressesAsked(), (QList<int>{1, 2}));
        QCOMPARE(api->account().server(), _server->address(2));
        QCOMPARE(api->account().primary(), _server->address(0));
    }

    // With no address left the account stays where it was, so no switch is reported. Address 2 is
    // not part of this account and must not be asked.
    void everyAddressFailingGivesConnectionError() {
        auto api = makeApi(accountOn(_server->address(0), {}, {_server->address(1)}));
        _server->setBehaviourAll(Behaviour::ServerError);
        auto answer = api->authenticate();
        QVERIFY(finishes(answer));
        QCOMPARE(failureOf(answer), "connectionError");
        QCOMPARE(addressesAsked(), (QList<int>{0, 1}));
        QVERIFY(_switches.isEmpty());
    }

    // A rejected login is final: the backups are not asked, whereas a server error moves on to the
    // next address.
    void invalidLoginEndsTheFetchAtOnce() {
        auto api =
            makeApi(accountOn(_server->address(0), {}, {_server->address(1), _server->address(2)}));
        _server->setBehaviour(0, Behaviour::Unauthorized);
        auto answer = api->vodCategories();
        QVERIFY(finishes(answer));
        QCOMPARE(failureOf(answer), "invalidLogin");
        QCOMPARE(addressesAsked(), (QList<int>{0}));
        QVERIFY(_switches.isEmpty());
    }

    void identicalListRequestsShareOneAnswer() {
        auto api = makeApi(accountOn(_server->address(0)));
        // The delay keeps the first request open while the second caller asks for the same list.
        _server->setDelay(0, 100);
        auto first = api->liveStreams("1");
        auto second = api->liveStreams("1");
        auto other = api->liveStreams("2");
        QCOMPARE(resultOf(first).size(), 2);
        QCOMPARE(resultOf(second), resultOf(first));
        QCOMPARE(resultOf(other).size(), 1);
        // Two calls for category 1 share one request and category 2 needs its own.
        QCOMPARE(_server->count("get_live_streams"), 2);
        // Finished answers are shared too, until the cache is cleared.
        QCOMPARE(resultOf(api->liveStreams("1")), resultOf(first));
        QCOMPARE(_server->count("get_live_streams"), 2);
        api->clearCache();
        resultOf(api->liveStreams("1"));
        QCOMPARE(_server->count("get_live_streams"), 3);
    }

    // Clearing drops the stored answers but not the open request: the earlier caller still gets
    // its list, and the later one starts a second request instead of joining the first.
    void clearingTheCacheKeepsPendingCallersAnswered() {
        auto api = makeApi(accountOn(_server->address(0)));
        _server->setDelay(0, 150);
        auto pending = api->vodCategories();
        api->clearCache();
        auto fresh = api->vodCategories();
        QCOMPARE(resultOf(pending).size(), 2);
        QCOMPARE(resultOf(fresh).size(), 2);
        QCOMPARE(_server->count("get_vod_categories"), 2);
    }

    // Callers may hold a future longer than the client lives, so its end must finish them and not
    // leave them waiting for good.
    void destroyingTheClientCancelsItsAnswers() {
        auto api = makeApi(accountOn(_server->address(0)));
        // Keeps both requests open until the client is destroyed.
        _server->setBehaviour(0, Behaviour::Hang);
        auto list = api->vodStreams();
        auto signIn = api->authenticate();
        api.reset();
        QVERIFY(finishes(list));
        QVERIFY(list.isCanceled());
        QVERIFY(finishes(signIn));
        QVERIFY(signIn.isCanceled());
    }

    void failedListIsAskedAgain() {
        auto api = makeApi(accountOn(_server->address(0)));
        _server->setBehaviour(0, Behaviour::TruncatedJson);
        auto a = api->vodStreams();
        auto b = api->vodStreams();
        QVERIFY(finishes(a));
        QVERIFY(finishes(b));
        QCOMPARE(failureOf(a), "connectionError");
        QCOMPARE(failureOf(b), "connectionError");
        // Both callers waited for the same failing request. The failure is not kept, so the call
        // after it makes request number two.
        QCOMPARE(_server->count("get_vod_streams"), 1);
        _server->setBehaviour(0, Behaviour::Answer);
        QCOMPARE(resultOf(api->vodStreams()).size(), 3);
        QCOMPARE(_server->count("get_vod_streams"), 2);
    }

    void detailsAreSharedAndFailuresNot() {
        auto api = makeApi(accountOn(_server->address(0)));
        _server->setBehaviour(0, Behaviour::ServerError);
        auto failed = api->seriesInfo("301");
        QVERIFY(finishes(failed));
        QCOMPARE(failureOf(failed), "connectionError");
        _server->setBehaviour(0, Behaviour::Answer);
        auto a = api->seriesInfo("301");
        auto b = api->seriesInfo("301");
        const SeriesInfo info = resultOf(a);
        QCOMPARE(resultOf(b), info);
        // One request failed and one answered both a and b; a kept failure would have left the
        // count at 1.
        QCOMPARE(_server->count("get_series_info"), 2);
        QCOMPARE(info.seasons.keys(), (QList<qint64>{1, 2}));
        QCOMPARE(info.seasons.value(1).first().title, "S1E1");
        QCOMPARE(info.backdrop, "http://i/b.jpg");
        const SeriesInfo lists = resultOf(api->seriesInfo("302"));
        QCOMPARE(lists.seasons.value(2).first().id, "4101");
        // An answer that is not an object gives an empty record.
        QCOMPARE(resultOf(api->seriesInfo("999")), SeriesInfo());

        const VodInfo movie = resultOf(api->vodInfo("201"));
        QCOMPARE(movie.plot, "Dreams.");
        QCOMPARE(movie.ext, "mkv");
        QVERIFY(movie.fps && qAbs(*movie.fps - 23.976) < 0.001);
        // Asks for another movie below, because the details of 201 have already been fetched by
        // this client and could be answered without a request.
        _server->setReply("get_vod_info", 200, "[]");
        QCOMPARE(resultOf(api->vodInfo("202")), VodInfo());
    }

    void catalogueListsAreRecords() {
        auto api = makeApi(accountOn(_server->address(0)));
        const auto channels = resultOf(api->liveStreams());
        QCOMPARE(channels.size(), 3); // the text element is skipped
        // Compared as a whole record, field by field in declaration order, so that a swapped or
        // shifted field is noticed.
        QCOMPARE(channels.at(1), (LiveStream{"102", "BBC News", "", "1", 2}));
        const auto movies = resultOf(api->vodStreams("10"));
        QCOMPARE(movies.at(1),
                 (VodStream{"202", "Heat", "", "10", std::nullopt, "mp4", 1600000000}));
        QCOMPARE(resultOf(api->series()).size(), 2);
        QCOMPARE(resultOf(api->seriesCategories()).first().name, "Drama");
        _server->setReply("get_series", 200, "{\"error\": \"none\"}");
        // Without this the list fetched above would be given again and the new reply never read.
        api->clearCache();
        // An object where a list belongs means there are no entries. A page of HTML, as below, is
        // a failure instead.
        QVERIFY(resultOf(api->series()).isEmpty());
        _server->setReply("get_live_categories", 200, "<html>busy</html>", "text/html");
        auto html = api->liveCategories();
        QVERIFY(finishes(html));
        QCOMPARE(failureOf(html), "connectionError");
    }

    void largeListsDecode() {
        const QByteArray body = CatalogueGenerator::vodStreams(3000);
        // Makes sure the list really is a large one by the transport's own threshold.
        QVERIFY(body.size() >= XtreamTransport::workerThreshold);
        _server->setReply("get_vod_streams", 200, body);
        auto api = makeApi(accountOn(_server->address(0)));
        const auto movies = resultOf(api->vodStreams());
        QCOMPARE(movies.size(), 3000);
        // The decoder called directly on the same bytes must give the same records.
        QCOMPARE(movies, XtreamDecoder::vodStreams(body).value());
        // Without its last 100 bytes the array is never closed. The call has to fail and not hand
        // over the records read so far.
        _server->setReply("get_live_streams", 200, body.chopped(100));
        auto truncated = api->liveStreams();
        QVERIFY(finishes(truncated));
        QCOMPARE(failureOf(truncated), "connectionError");
    }

    void shortEpgKeepsWhatHasNotEnded() {
        auto api = makeApi(accountOn(_server->address(0)));
        const auto entries = resultOf(api->shortEpg("101", 4));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).title, "Now");
        QCOMPARE(entries.at(1).title, "Next");
        const auto asked = _server->requests().last();
        QCOMPARE(asked.param("stream_id"), "101");
        QCOMPARE(asked.param("limit"), "4");
        QVERIFY(resultOf(api->shortEpg("555", 4)).isEmpty()); // no listings
        // The arguments are the same as in the first call but the outcome differs, so guide
        // answers are fetched anew and not shared as lists are.
        _server->setReply("get_short_epg", 200, R"({"epg_listings": {"a": 1}})");
        QVERIFY(resultOf(api->shortEpg("101", 4)).isEmpty());
        _server->setBehaviour(0, Behaviour::ServerError);
        auto failed = api->shortEpg("101", 4);
        QVERIFY(finishes(failed));
        // The guide is an extra, so a server error gives an empty list and no exception.
        QCOMPARE(failureOf(failed), ""); // never fails
        QVERIFY(failed.result().isEmpty());
    }

    // check() tells apart what sign-in reports as one connectionError: a server that answers
    // badly, one that sends a web page, and one that does not answer. An empty body leaves the
    // normal sign-in answer in place.
    void checkKinds_data() {
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QByteArray>("body"); // a raw sign-in answer, when set
        QTest::addColumn<QString>("kind");
        QTest::newRow("ok") << int(Behaviour::Answer) << QByteArray() << "ok";
        QTest::newRow("auth 0") << int(Behaviour::Answer)
                                << QByteArray(R"({"user_info": {"auth": 0}})") << "auth";
        QTest::newRow("401") << int(Behaviour::Unauthorized) << QByteArray() << "auth";
        QTest::newRow("403") << int(Behaviour::Forbidden) << QByteArray() << "auth";
        QTest::newRow("500") << int(Behaviour::ServerError) << QByteArray() << "server";
        QTest::newRow("html") << int(Behaviour::Html) << QByteArray() << "html";
        QTest::newRow("404 page") << int(Behaviour::NotFound) << QByteArray() << "html";
        // Differs from authenticate(), where a JSON list counts as a rejected login.
        QTest::newRow("other json") << int(Behaviour::Answer) << QByteArray("[1]") << "server";
        QTest::newRow("not json") << int(Behaviour::Answer) << QByteArray("Forbidden.") << "server";
        // Blanks before the first tag must not hide that this is a page.
        QTest::newRow("html after blanks")
            << int(Behaviour::Answer) << QByteArray("\n  <p>down</p>") << "html";
        QTest::newRow("truncated") << int(Behaviour::TruncatedJson) << QByteArray() << "server";
        QTest::newRow("silent") << int(Behaviour::Hang) << QByteArray() << "noanswer";
        QTest::newRow("refused") << int(Behaviour::Refuse) << QByteArray() << "noanswer";
        QTest::newRow("dropped") << int(Behaviour::Drop) << QByteArray() << "noanswer";
    }
    void checkKinds() {
        QFETCH(int, behaviour);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        _server->setBehaviour(0, Behaviour(behaviour));
        if (!body.isEmpty())
            _server->setReply("", 200, body);
        // Backups are never tried and nothing switches.
        auto api = makeApi(accountOn(_server->address(0), {}, {_server->address(1)}));
        // resultOf() works for every row, because check() reports a failure in kind and does not
        // throw.
        const XtreamCheck check = resultOf(api->check());
        QCOMPARE(check.kind, kind);
        QCOMPARE(check.info.has_value(), kind == "ok");
        if (check.info)
            QCOMPARE(check.info->status, "Active");
        QVERIFY(_server->requestsTo(1).isEmpty());
        QVERIFY(_switches.isEmpty());
    }

    void probeMovesToAnAddressThatAnswers() {
        auto api = makeApi(accountOn(_server->address(0), {}, {_server->address(1)}));
        _server->setBehaviour(0, Behaviour::Refuse);
        auto probe = api->probe();
        QVERIFY(finishes(probe));
        QCOMPARE(api->account().server(), _server->address(1));
        QCOMPARE(_switches.size(), 1);
        // Without backups there is nothing to probe.
        auto alone = makeApi(accountOn(_server->address(2)));
        _server->clearRequests();
        // Checked without waiting: the future must already be finished when probe() returns.
        QVERIFY(alone->probe().isFinished());
        QVERIFY(_server->requests().isEmpty());
        // A probe that finds no address does not fail.
        _server->setBehaviourAll(Behaviour::Refuse);
        // Makes a new client, as the first one has already moved to address 1.
        auto nothing = makeApi(accountOn(_server->address(0), {}, {_server->address(1)}));
        auto none = nothing->probe();
        QVERIFY(finishes(none));
        // When no address answers, the account keeps the one it had.
        QCOMPARE(nothing->account().server(), _server->address(0));
    }

    // Nothing is requested here. rebase() exchanges the server part for the current address only
    // when it belongs to this account; other addresses come back unchanged.
    void streamAddressesAndRebase() {
        const Account account({.server = "http://main:8080",
                               .username = "u",
                               .password = "p",
                               .backups = {"http://b1", "http://b2:81"}});
        auto api = makeApi(account);
        QCOMPARE(api->liveUrl("101", "ts"), "http://main:8080/live/u/p/101.ts");
        QCOMPARE(api->movieUrl("201", "mkv"), "http://main:8080/movie/u/p/201.mkv");
        QCOMPARE(api->episodeUrl("301", "mp4"), "http://main:8080/series/u/p/301.mp4");
        QCOMPARE(api->rebase("http://b1/movie/u/p/201.mkv"), "http://main:8080/movie/u/p/201.mkv");
        // The port is part of the match: b2 is listed with port 81 and is found with it.
        QCOMPARE(api->rebase("http://b2:81/live/u/p/1.ts"), "http://main:8080/live/u/p/1.ts");
        QCOMPARE(api->rebase("http://main:8080/live/u/p/1.ts"), "http://main:8080/live/u/p/1.ts");
        QCOMPARE(api->rebase("http://elsewhere/live/u/p/1.ts"), "http://elsewhere/live/u/p/1.ts");
        QCOMPARE(api->rebase("http://b1:8080/x"), "http://b1:8080/x"); // another port
    }

    // User name and password are path segments of stream addresses.
    void streamAddressesEncodeCredentials_data() {
        // The third column is the expected middle of the address, user name and password with a
        // slash between them.
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("auth");
        QTest::newRow("plain") << "user01"
                               << "Pa55word"
                               << "user01/Pa55word";
        // RFC 3986 allows these characters unescaped in a path segment, so encoding them would
        // only change an address that already works.
        QTest::newRow("what a segment holds stays") << "a.b-c_d~e"
                                                    << "!$&'()*+,;=:@"
                                                    << "a.b-c_d~e/!$&'()*+,;=:@";
        // Left as they are, the hash would start a fragment, the question mark a query, the slash
        // another segment, and the percent sign could be read as an escape.
        QTest::newRow("hash, question mark, slash, percent, space") << "user"
                                                                    << "p#q?r/s%t u"
                                                                    << "user/p%23q%3Fr%2Fs%25t%20u";
        QTest::newRow("user name too") << "me/you"
                                       << "p"
                                       << "me%2Fyou/p";
        // Each character here takes two bytes in UTF-8, and each byte becomes one escape: the
        // accented e is C3 A9.
        QTest::newRow("non-ASCII as UTF-8") << u"مستخدم"_qs << "é"
                                            << "%D9%85%D8%B3%D8%AA%D8%AE%D8%AF%D9%85/%C3%A9";
        QTest::newRow("quote, brackets, backslash") << "u"
                                                    << "\"<>[]\\^`{|}"
                                                    << "u/%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D";
    }
    void streamAddressesEncodeCredentials() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, auth);
        auto api = makeApi(Account({.server = "http://tv:8080",
                                    .username = username,
                                    .password = password,
                                    .backups = {"http://b1"}}));
        QCOMPARE(api->liveUrl("101", "m3u8"), "http://tv:8080/live/" + auth + "/101.m3u8");
        QCOMPARE(api->movieUrl("201", "mkv"), "http://tv:8080/movie/" + auth + "/201.mkv");
        QCOMPARE(api->episodeUrl("301", "mp4"), "http://tv:8080/series/" + auth + "/301.mp4");
        // The address reads back as the same segments.
        QStringList segments;
        // Splitting /movie/user/password/201.mkv gives an empty part, then movie, so the two parts
        // from index 2 are the credentials. The path has to stay encoded until after the split, or
        // a slash in the password would cut it in two.
        for (const QString& segment :
             QUrl(api->movieUrl("201", "mkv")).path(QUrl::FullyEncoded).split('/').mid(2, 2))
            segments << QUrl::fromPercentEncoding(segment.toUtf8());
        QCOMPARE(segments, (QStringList{username, password}));
        // Only the server part changes: the escapes must be neither decoded nor encoded a second
        // time.
        QCOMPARE(api->rebase("http://b1/movie/" + auth + "/201.mkv"), api->movieUrl("201", "mkv"));
    }

    void rebaseAfterSwitchingBack() {
        // Built on a backup while the main address was down; after the main address answers
        // again the stored address is moved back to it.
        auto api = makeApi(accountOn(_server->address(0), {}, {_server->address(1)}));
        _server->setBehaviour(0, Behaviour::Refuse);
        // The main address refuses, so this sign-in moves the account to the backup and the
        // address built next points there.
        resultOf(api->authenticate());
        const QString onBackup = api->movieUrl("201", "mkv");
        QVERIFY(onBackup.startsWith(_server->address(1) + "/movie/"));
        _server->setBehaviour(0, Behaviour::Answer);
        resultOf(api->authenticate());
        QCOMPARE(api->account().server(), _server->address(0));
        // The path is carried over whole, so the result equals an address built anew.
        QCOMPARE(api->rebase(onBackup), api->movieUrl("201", "mkv"));
    }

    void oneAddressUsesTheSingleLimits() {
        // A silent server: the sign-in gives up after the short limit, a list waits for the
        // long one.
        _server->setBehaviour(0, Behaviour::Hang);
        // Limits of 200 and 1500 ms lie far enough apart that the sign-in has ended while the list
        // is still waiting.
        XtreamTimeLimits limits = fastLimits();
        limits.single = std::chrono::milliseconds(200);
        limits.singleLong = std::chrono::milliseconds(1500);
        auto api = makeApi(accountOn(_server->address(0)), limits);
        QElapsedTimer clock;
        clock.start();
        // Both start at once, so one clock serves for the two.
        auto signIn = api->authenticate();
        auto list = api->vodStreams();
        QVERIFY(finishes(signIn));
        const qint64 signInTook = clock.elapsed();
        QVERIFY(!list.isFinished());
        QVERIFY(finishes(list));
        const qint64 listTook = clock.elapsed();
        QCOMPARE(failureOf(signIn), "connectionError");
        QCOMPARE(failureOf(list), "connectionError");
        // Only lower bounds are checked, since a busy machine can always take longer.
        QVERIFY2(signInTook >= 200, QByteArray::number(signInTook));
        QVERIFY2(listTook >= 1500, QByteArray::number(listTook));
    }

    void severalAddressesUseTheFirstAndLaterLimits() {
        // Main and backup 1 are silent; the gap between the requests shows each limit.
        auto api =
            makeApi(accountOn(_server->address(0), {}, {_server->address(1), _server->address(2)}));
        _server->setBehaviour(0, Behaviour::Hang);
        _server->setBehaviour(1, Behaviour::Hang);
        // Arrival times in ms, one for each request, in the same order as addressesAsked().
        QList<qint64> arrivals;
        QElapsedTimer clock;
        clock.start();
        connect(_server.get(), &FakeXtreamServer::received, this,
                [&] { arrivals << clock.elapsed(); });
        resultOf(api->authenticate());
        QCOMPARE(addressesAsked(), (QList<int>{0, 1, 2}));
        // The client moves on only when a limit runs out, so the gap between two arrivals measures
        // the limit spent on the earlier address.
        const qint64 firstGap = arrivals.at(1) - arrivals.at(0);
        const qint64 laterGap = arrivals.at(2) - arrivals.at(1);
        // Each gap is the limit less the time the request took to arrive.
        QVERIFY2(firstGap >= 550, QByteArray::number(firstGap));
        // The lower bound is a little under the 150 ms of later; the upper one shows that the
        // first limit of 600 ms was not used again.
        QVERIFY2(laterGap >= 130 && laterGap < 550, QByteArray::number(laterGap));
        QCOMPARE(api->account().server(), _server->address(2));
    }

    // A captive portal or a broken server may send without end: each kind of request takes a
    // bounded body and drops the reply once it is known to be longer, before it has all come.
    void bodyCaps_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<QString>("failure"); // for check: its kind
        // 64 MiB, far beyond both caps that the test sets.
        const qint64 huge = 64 * 1024 * 1024;
        // 40000 bytes stay below the answer cap of 65536.
        QTest::newRow("sign-in within") << "sign-in" << qint64(40000) << true << "";
        QTest::newRow("sign-in, length announced")
            << "sign-in" << huge << true << "connectionError";
        QTest::newRow("sign-in, streamed") << "sign-in" << huge << false << "connectionError";
        QTest::newRow("details, streamed") << "details" << huge << false << "connectionError";
        QTest::newRow("check within") << "check" << qint64(40000) << false << "ok";
        QTest::newRow("check, streamed") << "check" << huge << false << "server";
        // 200000 bytes lie between the answer cap of 65536 and the list cap of 262144, so this row
        // passes only if lists have a cap of their own.
        QTest::newRow("list past the answer cap") << "list" << qint64(200000) << false << "";
        QTest::newRow("list, length announced") << "list" << huge << true << "connectionError";
        QTest::newRow("list, streamed") << "list" << huge << false << "connectionError";
    }
    void bodyCaps() {
        QFETCH(QString, request);
        QFETCH(qint64, size);
        QFETCH(bool, announced);
        QFETCH(QString, failure);
        // Begins a valid sign-in answer. For the list rows it is an object where a list belongs,
        // which reads as an empty list, so only the size can make them fail.
        const QByteArray prefix =
            "{\"user_info\": {\"auth\": 1, \"status\": \"Active\"}, \"pad\": \"";
        const QString action = request == "details" ? "get_vod_info"
                               : request == "list"  ? "get_live_categories"
                                                    : "";
        _server->setStreamedReply(action, {prefix, size, announced});
        XtreamApiOptions options;
        // Sign-in then has 8000 ms and check 6000 ms, still within the 10 seconds that resultOf()
        // waits.
        options.limits = fastLimits().scaled(20); // time enough for a whole body to come
        options.caps = {.answer = 64 * 1024, .list = 256 * 1024};
        XtreamApi api(accountOn(_server->address(0)), options);
        if (request == "check") {
            QCOMPARE(resultOf(api.check()).kind, failure);
        } else if (request == "sign-in") {
            auto answer = api.authenticate();
            QVERIFY(finishes(answer));
            QCOMPARE(failureOf(answer), failure);
        } else if (request == "details") {
            auto answer = api.vodInfo("201");
            QVERIFY(finishes(answer));
            QCOMPARE(failureOf(answer), failure);
        } else {
            auto answer = api.liveCategories();
            QVERIFY(finishes(answer));
            QCOMPARE(failureOf(answer), failure);
        }
        // A quarter of 64 MiB is 16 MiB. The server may have written more than the cap before it
        // notices the dropped connection, but nowhere near the whole body.
        if (size > 1024 * 1024) // given up long before the end (socket buffers hold a few MB)
            QVERIFY2(_server->streamedBytes() < size / 4,
                     QByteArray::number(_server->streamedBytes()));
    }

    // longSeriesDetailsAreTaken builds its body to exceed the first of these values, so a change
    // here affects that test too.
    void bodyCapsDefault() {
        const XtreamBodyCaps caps;
        QCOMPARE(caps.answer, qint64(1024 * 1024));
        QCOMPARE(caps.list, qint64(512 * 1024 * 1024));
    }

    // Pins the real limits, which the other tests replace with short ones, and that scaling works
    // on each value: 180000 ms times 0.001 is 180 ms.
    void limitsScale() {
        const XtreamTimeLimits real;
        QCOMPARE(real.single.count(), 25000);
        QCOMPARE(real.singleLong.count(), 180000);
        QCOMPARE(real.first.count(), 20000);
        QCOMPARE(real.later.count(), 12000);
        QCOMPARE(real.laterLong.count(), 120000);
        QCOMPARE(real.check.count(), 12000);
        const XtreamTimeLimits small = real.scaled(0.001);
        QCOMPARE(small.singleLong.count(), 180);
        QCOMPARE(small.later.count(), 12);
    }

    void usesAnInjectedNetworkClient() {
        // Declared before the client so that it is destroyed after it.
        QNetworkAccessManager network;
        XtreamApiOptions options;
        options.network = &network;
        XtreamApi api(accountOn(_server->address(0)), options);
        // Counts finished replies on the given manager: exactly one shows that the sign-in went
        // through it and not through one the client made itself.
        QSignalSpy created(&network, &QNetworkAccessManager::finished);
        resultOf(api.authenticate());
        QCOMPARE(created.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestXtreamApi)
#include "tst_xtream_api.moc"
