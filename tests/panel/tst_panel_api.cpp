/*
 * Drives PanelApi through a real QNetworkAccessManager against a FakePanel and checks both
 * directions: the form fields that operations send, and how JSON answers, good or damaged, are
 * read. init() builds a fresh store, fake panel, transport and api for each test, and _connect()
 * rebuilds the last two when a test needs other addresses. A test usually sets the answer for one
 * action name, calls the operation, lets awaitResult() run the event loop, then checks the parsed
 * value or the recorded requests. A missing answer shows as an empty or false result, except that
 * codeHosts() throws an XtreamException.
 */
#include "fakes/fake_panel.h"
#include "panel_test_util.h"
#include "services/panel/panel_api.h"
#include "services/settings/preferences.h"
#include "services/xtream/xtream_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest>

using Behaviour = FakePanel::Behaviour;
using Fields = QList<QPair<QString, QString>>;

namespace {

const QString kAppKey = QStringLiteral("fedcba9876543210fedcba9876543210");

QJsonObject object(const char* text) {
    // Text that does not parse gives an empty object and no error, so a typing mistake in a test's
    // JSON shows up only as a failed check later.
    return QJsonDocument::fromJson(text).object();
}

// The device's own fields: "k", "mac", "key", "version", then "action".
Fields deviceForm(const QString& action) {
    // The mac and key are those of the id "abc", which _connect() gives to the api. Change the id
    // there and these two values must change with it.
    return {{"k", kAppKey},
            {"mac", "69:22:8e:08:c5"},
            {"key", "820824"},
            {"version", "linux-2.9.5"},
            {"action", action}};
}

// The server differs from the primary, which puts the account on a backup: report() must send the
// primary and active() the current server. The & and the space in the password check that form
// values are escaped, since a bare & would split the field in two.
Account onBackup() {
    return Account({.id = "a1",
                    .name = "Home TV",
                    .server = "http://backup.example.com:8080",
                    .username = "ali",
                    .password = "p&ss word",
                    .dnsId = 4,
                    .rid = 9,
                    .primary = "http://main.example.com:8080"});
}

// With no primary, dnsId or rid, report() must send the server itself and leave out dns_id and
// rid, and active() must send an empty address.
Account plain() {
    return Account({.id = "a2",
                    .name = "Plain",
                    .server = "http://tv.example.com",
                    .username = "u",
                    .password = "p"});
}

} // namespace

class TestPanelApi : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    // Members are destroyed in reverse order of declaration, so the api goes before the transport
    // whose raw pointer it was given, and the transport before the store and the network manager.
    QNetworkAccessManager _network;
    std::unique_ptr<FakePanel> _panel;
    std::unique_ptr<Preferences> _store;
    std::unique_ptr<PanelTransport> _transport;
    std::unique_ptr<PanelApi> _api;

    // Replaces the transport and the api together, because the api is built on a raw pointer to
    // the transport. The store, the fake panel and its recorded requests stay, so a test may set
    // behaviours first and connect afterwards.
    void _connect(const QStringList& bases, const QString& connectivity = {}) {
        PanelTransportConfig c;
        c.panelUrls = bases;
        c.panelAppKey = kAppKey;
        c.connectivityCheckUrl = connectivity;
        // All three limits are far below the 20000 ms bound of awaitResult(), so a base that does
        // not answer ends as a failed operation and not as an aborted test run.
        c.singleBaseLimitMs = c.severalBasesLimitMs = c.connectivityLimitMs = 1500;
        _transport = std::make_unique<PanelTransport>(c, _store.get(), &_network);
        _api = std::make_unique<PanelApi>(_transport.get(), DeviceIdentity::fromId("abc"));
    }
    // Gives the first recorded request, or a default one if there is none. It is also the latest
    // only while a single request has been made, which formFields() checks before using it.
    FakePanel::Request _last() const { return _panel->requests().value(0); }

private slots:
    void init() {
        // Users are released before what they point to, and the store is closed before its file is
        // removed, so nothing saved by one test reaches the next.
        _api.reset();
        _transport.reset();
        _store.reset();
        QFile::remove(_dir.filePath("ombrix.ini"));
        _store = std::make_unique<Preferences>(_dir.filePath("ombrix.ini"));
        // Two bases: 0 plays the panel, and 1 serves as the connectivity check address in
        // online().
        _panel = std::make_unique<FakePanel>(kAppKey, 2);
        _connect({_panel->base(0)});
    }

    // Exactly which fields each operation sends, in order.
    void formFields_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Fields>("fields");
        QTest::newRow("config") << "config"
                                << Fields{{"k", kAppKey},
                                          {"action", "config"},
                                          {"version", "linux-2.9.5"}};
        QTest::newRow("config for a reseller")
            << "config 7"
            << Fields{
                   {"k", kAppKey}, {"action", "config"}, {"version", "linux-2.9.5"}, {"rid", "7"}};
        // A rid of 0 stands for no reseller, so the field is left out and the form equals that of
        // a plain config() call.
        QTest::newRow("config with rid 0")
            << "config 0"
            << Fields{{"k", kAppKey}, {"action", "config"}, {"version", "linux-2.9.5"}};
        QTest::newRow("assigned") << "assigned" << deviceForm("device");
        // The ids are joined with commas in the order given: {3, 1, 20} becomes "3,1,20", not a
        // sorted list.
        QTest::newRow("resellers")
            << "resellers" << deviceForm("resellers") + Fields{{"rids", "3,1,20"}};
        QTest::newRow("codeHosts") << "codeHosts" << deviceForm("code") + Fields{{"code", "AB 12"}};
        QTest::newRow("pairStart") << "pairStart" << deviceForm("pair_start");
        QTest::newRow("pairPoll") << "pairPoll"
                                  << deviceForm("pair_poll") + Fields{{"code", "482913"}};
        QTest::newRow("report on a backup")
            << "report backup"
            << deviceForm("report") +
                   Fields{{"username", "ali"},  {"password", "p&ss word"},
                          {"title", "Home TV"}, {"server", "http://main.example.com:8080"},
                          {"dns_id", "4"},      {"rid", "9"}};
        QTest::newRow("report without numbers")
            << "report plain"
            << deviceForm("report") + Fields{{"username", "u"},
                                             {"password", "p"},
                                             {"title", "Plain"},
                                             {"server", "http://tv.example.com"}};
        QTest::newRow("active on a backup")
            << "active backup"
            << deviceForm("active") +
                   Fields{{"username", "ali"}, {"active", "http://backup.example.com:8080"}};
        // On the main address the active field is still sent, but empty, unlike the dns_id and rid
        // of a report, which are dropped when absent.
        QTest::newRow("active on the main address")
            << "active plain" << deviceForm("active") + Fields{{"username", "u"}, {"active", ""}};
        QTest::newRow("removed") << "removed" << deviceForm("remove") + Fields{{"username", "u"}};
        QTest::newRow("fault") << "fault"
                               << deviceForm("fault") + Fields{{"type", "crash"}, {"msg", "a=b"}};
        QTest::newRow("matches") << "matches" << Fields{{"k", kAppKey}, {"action", "matches"}};
        // online() asks the panel with the same short form as matches(), so neither sends the
        // device's mac or key.
        QTest::newRow("online") << "online" << Fields{{"k", kAppKey}, {"action", "matches"}};
    }
    void formFields() {
        QFETCH(QString, operation);
        QFETCH(Fields, fields);
        // Calling through a const reference makes the build fail if one of these operations stops
        // being const.
        const PanelApi& api = *_api;
        const QHash<QString, std::function<void()>> run{
            {"config", [&] { awaitResult(api.config()); }},
            {"config 7", [&] { awaitResult(api.config(7)); }},
            {"config 0", [&] { awaitResult(api.config(0)); }},
            {"assigned", [&] { awaitResult(api.assigned()); }},
            {"resellers",
             [&] {
                 awaitResult(api.resellers({3, 1, 20}));
             }},
            {"codeHosts",
             [&] {
                 auto f = api.codeHosts("AB 12");
                 // Only waits for the end. awaitResult() would also take the result, which
                 // rethrows if the operation failed, and this row is about the form sent and sets
                 // no answer for "code".
                 QTRY_VERIFY(f.isFinished());
             }},
            {"pairStart", [&] { awaitResult(api.pairStart()); }},
            {"pairPoll", [&] { awaitResult(api.pairPoll("482913")); }},
            {"report backup", [&] { awaitResult(api.report(onBackup())); }},
            {"report plain", [&] { awaitResult(api.report(plain())); }},
            {"active backup", [&] { awaitResult(api.active(onBackup())); }},
            {"active plain", [&] { awaitResult(api.active(plain())); }},
            {"removed", [&] { awaitResult(api.removed(plain())); }},
            {"fault",
             [&] {
                 awaitResult(api.fault({{"type", "crash"}, {"msg", "a=b"}}));
             }},
            {"matches", [&] { awaitResult(api.matches()); }},
            {"online", [&] { QVERIFY(awaitResult(api.online())); }},
        };
        // Each operation text in the data rows needs an entry in the hash: an unknown one gives an
        // empty std::function, and calling that throws std::bad_function_call.
        run.value(operation)();
        // An operation must send exactly one request, with no retry or extra call.
        QCOMPARE(_panel->requests().size(), 1);
        QCOMPARE(_last().fields, fields);
    }

    void configLearnsTheAnnouncedBases() {
        // Built here: moc reads "//" inside a raw string as a comment.
        _panel->setAnswer("config", QJsonObject{{"manual_host", true},
                                                {"pair", true},
                                                {"panels", QJsonArray{"https://B.example.com/",
                                                                      "http://c.example.com"}}});
        const auto c = awaitResult(_api->config());
        QVERIFY(c && c->manualHost && c->pair && !c->matches);
        // The host is lowercased and the trailing slash dropped, and the plain http address is not
        // learned, so one of the two announced bases remains.
        QCOMPARE(_transport->learned(), QStringList{"https://b.example.com"});

        // Flags need a JSON true; the text "true" does not count. This answer has no "panels" at
        // all, which must leave the learned bases as they are.
        _panel->setAnswer("config", object(R"({"manual_host": "true"})"));
        QVERIFY(!awaitResult(_api->config())->manualHost);
        QCOMPARE(_transport->learned(), QStringList{"https://b.example.com"}); // untouched

        // A "panels" that is present but null clears the learned bases, unlike a missing one, and
        // the rest of the answer is still accepted.
        _panel->setAnswer("config", object(R"({"panels": null})"));
        QVERIFY(awaitResult(_api->config()));
        QVERIFY(_transport->learned().isEmpty());
    }

    void assigned_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("ids");
        // An empty list is a valid statement that nothing is assigned, so the single object beside
        // it must not be used as a fallback.
        QTest::newRow("the list wins over the single one")
            << QByteArray(R"({"playlists": [], "assigned": {"server": "s", "username": "u",
                              "password": "p"}})")
            << QStringList();
        // Without an id, the account id is built from the user name: "u" gives "panel-u".
        QTest::newRow("single assigned object")
            << QByteArray(R"({"assigned": {"server": "s", "username": "u", "password": "p"}})")
            << QStringList{"panel-u"};
        // An object where the list should be counts as no list, so the single object is read, and
        // its id 3 takes precedence over the user name.
        QTest::newRow("playlists not a list: assigned")
            << QByteArray(R"({"playlists": {}, "assigned": {"id": 3, "server": "s",
                              "username": "u", "password": "p"}})")
            << QStringList{"panel-3"};
        // Entries 13 (empty server) and 14 (no password) are dropped, as are the text and the
        // null. The last one stays: its null id falls back to the user name, and the number 0
        // counts as a given password.
        QTest::newRow("incomplete and odd entries skipped") << QByteArray(R"({"playlists": [
                   {"id": 12, "server": "s", "username": "u", "password": "p"},
                   {"id": 13, "server": "", "username": "u", "password": "p"},
                   {"id": 14, "server": "s", "username": "u"},
                   "x", null,
                   {"id": null, "server": "s", "username": "v", "password": 0}]})")
                                                            << QStringList{"panel-12", "panel-v"};
        // A wrongly typed "assigned" yields an empty list, not a missing answer; assigned() checks
        // that the result is present for this row too.
        QTest::newRow("neither") << QByteArray(R"({"assigned": []})") << QStringList();
    }
    void assigned() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, ids);
        _panel->setReply("device", 200, answer);
        const auto accounts = awaitResult(_api->assigned());
        // Tells an answered request with no accounts from a request that got no answer; the id
        // list alone would be empty in both cases.
        QVERIFY(accounts);
        QStringList got;
        for (const Account& a : *accounts)
            got << a.id();
        QCOMPARE(got, ids);
    }

    void assignedAccountFields() {
        _panel->setAnswer("device", object(R"({"playlists": [
            {"id": 12, "title": "Family", "server": "TV.example.com:8080/", "username": "u",
             "password": "p", "dns_id": "5", "rid": "x", "backups": [" b.example.com ", ""]},
            {"server": "s.example.com", "username": "v", "password": "q", "dns_id": 2.5}]})"));
        const auto accounts = awaitResult(_api->assigned());
        // Must hold before the at() calls below, which need both accounts to exist.
        QCOMPARE(accounts->size(), 2);
        const Account& a = accounts->at(0);
        QCOMPARE(a.id(), QString("panel-12"));
        QCOMPARE(a.name(), QString("Family"));
        // Compared with normalizeServer() itself, so this test requires that the address is
        // normalized without fixing what the normal form looks like.
        QCOMPARE(a.server(), Account::normalizeServer("TV.example.com:8080/"));
        QCOMPARE(a.dnsId(), 5);
        // Numbers may come as text: dns_id "5" is read as 5, while rid "x" is no number and leaves
        // the value absent without dropping the account.
        QVERIFY(!a.rid());
        // The padded address is trimmed and normalized, and the empty entry is dropped.
        QCOMPARE(a.backups(), QStringList{Account::normalizeServer("b.example.com")});
        QVERIFY(a.fromPanel());
        const Account& b = accounts->at(1);
        QCOMPARE(b.id(), QString("panel-v"));
        QCOMPARE(b.name(), QString("v")); // no title: the user name
        // 2.5 is not a whole number, so it is treated as absent and not rounded to 2 or 3.
        QVERIFY(!b.dnsId());
        QVERIFY(b.backups().isEmpty());
    }

    void resellers() {
        _panel->setAnswer("resellers", object(R"({"resellers": {
            "x": {"status": "ok"}, "0": {"status": "zero"}, "5": "not an object",
            "7": {"status": "active", "support": "+201", "logo": "l",
                  "hosts": [{"id": 1, "url": "a.example.com"}, {"id": "y", "url": "b"}]}}})"));
        const auto infos = awaitResult(_api->resellers({0, 7}));
        QVERIFY(infos);
        // "x" is no number and "5" holds no object, so both are dropped. Key 0 is kept, although
        // config() treats a rid of 0 as no reseller.
        QCOMPARE(infos->keys(), (QList<qint64>{0, 7}));
        QCOMPARE(infos->value(0).status, QString("zero"));
        const ResellerInfo seven = infos->value(7);
        QCOMPARE(seven.support, QString("+201"));
        QCOMPARE(seven.logo, QString("l"));
        // The host with id "y" is dropped because its id is not a number; the one kept has no
        // "backups" and gets an empty list.
        QCOMPARE(seven.hosts, (QList<PanelHost>{{1, "a.example.com", {}}}));

        _panel->setAnswer("resellers", object(R"({"resellers": []})"));
        // A list in place of the object means no answer, not an empty map, so callers can tell the
        // two apart.
        QVERIFY(!awaitResult(_api->resellers({7})));
    }

    // A number no parser holds makes only that value absent; the answer keeps the rest.
    void unreadableNumbersKeepTheRest_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("number");
        // Crosses five actions with six numbers. The first is too large for 64 bits, the exponents
        // lie outside the range of a double, and NaN and Infinity are not valid JSON, so a strict
        // parser could reject the whole answer over one of them.
        for (const char* answer : {"device", "resellers", "code", "pair_start", "matches"})
            for (const char* number :
                 {"99999999999999999999", "1e400", "-1e400", "1e-400", "NaN", "Infinity"})
                QTest::newRow(
                    qPrintable(QString::fromLatin1(answer) + ", " + QString::fromLatin1(number)))
                    << answer << QByteArray(number);
    }
    void unreadableNumbersKeepTheRest() {
        QFETCH(QString, answer);
        QFETCH(QByteArray, number);
        // Sends raw bytes through setReply(), because a QJsonObject could not carry these numbers.
        // Each @ in the text is replaced, so one row tests several places at once.
        const auto reply = [&](const char* text) {
            _panel->setReply(answer, 200, QByteArray(text).replace("@", number));
        };
        if (answer == "device") {
            // The @ inside "x" is in a field the account does not use; a bad number there must not
            // spoil the answer either.
            reply(R"({"playlists": [{"id": 12, "server": "s", "username": "u", "password": "p",
                "dns_id": @, "rid": @, "x": [@]}, {"id": 13, "server": "t", "username": "v",
                "password": "q", "rid": 4}]})");
            const auto accounts = awaitResult(_api->assigned());
            QVERIFY(accounts);
            QCOMPARE(accounts->size(), 2);
            QVERIFY(!accounts->at(0).dnsId() && !accounts->at(0).rid());
            // The second account is complete after the damaged one, so reading goes on past the
            // bad values.
            QCOMPARE(accounts->at(1).rid(), 4);
        } else if (answer == "resellers") {
            reply(R"({"resellers": {"7": {"status": "active", "n": @,
                "hosts": [{"id": @, "url": "a.example.com"}, {"id": 2, "url": "b.example.com"}]}}})");
            const auto infos = awaitResult(_api->resellers({7}));
            QVERIFY(infos);
            QCOMPARE(infos->value(7).status, QString("active"));
            // A host needs its id, so the one with the unreadable id is dropped and only id 2
            // remains; the reseller itself is kept.
            QCOMPARE(infos->value(7).hosts.size(), 1);
        } else if (answer == "code") {
            reply(R"({"hosts": [{"id": 3, "url": "h.example.com"}], "rid": @, "logo": "l"})");
            const auto found = awaitResult(_api->codeHosts("AB12"));
            QCOMPARE(found.hosts.size(), 1);
            // An absent rid is given as 0 here, because this result holds a plain number.
            QCOMPARE(found.rid, 0);
            QCOMPARE(found.logo, QString("l"));
        } else if (answer == "pair_start") {
            reply(R"({"code": "9", "expires": @})");
            const auto p = awaitResult(_api->pairStart());
            QVERIFY(p);
            // 600 seconds is the default when the expiry cannot be read.
            QCOMPARE(p->seconds, 600);
        } else {
            reply(R"({"on": true, "updated": @, "matches": [{"league": "L", "ts": @},
                {"league": "M", "ts": 1700000000}]})");
            const auto day = awaitResult(_api->matches());
            QVERIFY(day && day->on);
            // A match does not need its time: the entry with the unreadable "ts" still counts, so
            // both are kept.
            QCOMPARE(day->matches.size(), 2);
            QCOMPARE(day->matches[1].league, QString("M"));
        }
    }

    void codeHostsFailures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("code");
        QTest::newRow("required") << 200 << QByteArray(R"({"error":"code_required"})")
                                  << "codeRequired";
        QTest::newRow("invalid") << 200 << QByteArray(R"({"error":"code_invalid"})")
                                 << "codeInvalid";
        QTest::newRow("unavailable")
            << 200 << QByteArray(R"({"error":"code_unavailable"})") << "codeUnavailable";
        // An unknown error text becomes the general connectionError, and the error decides even
        // though a "hosts" list is present.
        QTest::newRow("other error")
            << 200 << QByteArray(R"({"error":"boom","hosts":[]})") << "connectionError";
        // A 404 is no answer even with a valid JSON body, and a 200 is none without JSON; both end
        // in the same code as an unknown error.
        QTest::newRow("no answer: 404") << 404 << QByteArray("{}") << "connectionError";
        QTest::newRow("no answer: not JSON") << 200 << QByteArray("<html>") << "connectionError";
    }
    void codeHostsFailures() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, code);
        _panel->setReply("code", status, answer);
        auto f = _api->codeHosts("123");
        // Waits with the event loop running, so that result() in the try block returns or throws
        // at once and does not block.
        QTRY_VERIFY(f.isFinished());
        try {
            f.result();
            QFAIL("codeHosts should have failed");
        } catch (const XtreamException& e) {
            QCOMPARE(e.code(), code);
            // Exception texts may end up in logs or on screen, so the app key sent with the form
            // must not appear in them.
            QVERIFY(!QString(e.what()).contains(kAppKey));
        }
    }

    void codeHosts() {
        _panel->setAnswer("code", object(R"({"hosts": [{"id": 3, "url": "h.example.com",
            "backups": ["k.example.com"]}], "logo": "l", "rid": "42",
            "support": "+1"})"));
        const auto found = awaitResult(_api->codeHosts("AB12"));
        QCOMPARE(found.hosts, (QList<PanelHost>{{3, "h.example.com", {"k.example.com"}}}));
        QCOMPARE(found.logo, QString("l"));
        // The rid arrives as the text "42" and is read as a number.
        QCOMPARE(found.rid, 42);
        QCOMPARE(found.support, QString("+1"));

        // An empty host list without an "error" is a success, not an exception, and the unreadable
        // rid "abc" falls back to 0.
        _panel->setAnswer("code", object(R"({"hosts": [], "rid": "abc"})"));
        const auto none = awaitResult(_api->codeHosts("AB12"));
        QVERIFY(none.hosts.isEmpty());
        QCOMPARE(none.rid, 0);
    }

    void pairing() {
        _panel->setAnswer("pair_start", object(R"({"code": 481516, "page": "p",
            "expires": "abc", "url": "p?c=481516"})"));
        const auto p = awaitResult(_api->pairStart());
        QVERIFY(p);
        // The panel sent the code as a JSON number; it is turned into text without losing digits.
        QCOMPARE(p->code, QString("481516"));
        QCOMPARE(p->page, QString("p"));
        // The expiry "abc" falls back to 600, while the text "90" in the next answer is read as
        // 90.
        QCOMPARE(p->seconds, 600);
        QCOMPARE(p->url, QString("p?c=481516"));

        _panel->setAnswer("pair_start", object(R"({"code": "9", "expires": "90"})"));
        QCOMPARE(awaitResult(_api->pairStart())->seconds, 90);
        // Pairing cannot go on without a code, so an empty one makes the whole result absent.
        _panel->setAnswer("pair_start", object(R"({"code": ""})"));
        QVERIFY(!awaitResult(_api->pairStart()));

        // pairPoll() hands back the panel's object as it came, so nested lists and nulls must
        // survive unchanged.
        const QJsonObject poll = object(R"({"status": "paired", "extra": [1, {"a": null}]})");
        _panel->setAnswer("pair_poll", poll);
        QCOMPARE(awaitResult(_api->pairPoll("481516")), poll);
    }

    void matches() {
        _panel->setAnswer("matches", object(R"({"on": true, "updated": 1700000000,
            "matches": [{"league": "L", "st": "NS", "ts": 1700000000}]})"));
        const auto day = awaitResult(_api->matches());
        QVERIFY(day && day->on);
        QCOMPARE(day->matches.size(), 1);
        QCOMPARE(day->matches[0].league, QString("L"));

        // Base 0 is the only address the transport has here, so its server error leaves no other
        // base to try and the result is absent.
        _panel->setBehaviour(0, Behaviour::ServerError);
        QVERIFY(!awaitResult(_api->matches()));
    }

    void online_data() {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<Behaviour>("panel");
        QTest::addColumn<Behaviour>("check");
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("checks");
        // The check address refuses here, so true can come only from the panel, and the last
        // column demands that the check is not even tried.
        QTest::newRow("panel answers")
            << true << Behaviour::Answer << Behaviour::Refuse << true << 0;
        QTest::newRow("panel down, check answers")
            << true << Behaviour::Refuse << Behaviour::Answer << true << 1;
        // A 404 with an empty object shows that some server replied, but it does not count as the
        // panel answering, so the check decides.
        QTest::newRow("panel 404 {}, check answers")
            << true << Behaviour::NotFoundEmpty << Behaviour::Answer << true << 1;
        // A server error from the check address is not proof of a connection; the result is true
        // only if one of the two gives a proper answer.
        QTest::newRow("both down")
            << true << Behaviour::Refuse << Behaviour::ServerError << false << 1;
        QTest::newRow("no panel, check answers")
            << false << Behaviour::Answer << Behaviour::Answer << true << 1;
    }
    void online() {
        QFETCH(bool, configured);
        QFETCH(Behaviour, panel);
        QFETCH(Behaviour, check);
        QFETCH(bool, online);
        QFETCH(int, checks);
        _panel->setBehaviour(0, panel);
        _panel->setBehaviour(1, check);
        // init() connected without a check address, so the transport is rebuilt with base 1 as the
        // check, and with no panel address at all for the unconfigured row.
        _connect(configured ? QStringList{_panel->base(0)} : QStringList{},
                 _panel->connectivityUrl(1));
        QCOMPARE(awaitResult(_api->online()), online);
        int gets = 0;
        // Counts only GET requests for the check path, so the total shows how often the check ran
        // and not merely that base 1 was contacted.
        for (const auto& r : _panel->requestsTo(1))
            gets += r.method == "GET" && r.path == "/generate_204";
        QCOMPARE(gets, checks);
        if (!configured)
            QVERIFY(_panel->requestsTo(0).isEmpty());
    }

    // Without a panel address nothing is sent and each operation gives its "no answer" result
    // at once.
    void notConfigured() {
        _connect({});
        // result() is called without awaitResult() on purpose: it blocks without running the event
        // loop, so a future still waiting for the network would hang here. Passing means that each
        // future was already finished.
        QVERIFY(!_api->config().result());
        QVERIFY(!_api->assigned().result());
        QVERIFY(!_api->resellers({1}).result());
        QVERIFY(!_api->pairStart().result());
        QVERIFY(!_api->pairPoll("1").result());
        QVERIFY(!_api->report(plain()).result());
        QVERIFY(!_api->matches().result());
        // codeHosts() has no empty result to give, so its failure arrives as an exception when the
        // result is taken.
        QVERIFY_THROWS_EXCEPTION(XtreamException, _api->codeHosts("1").result());
        QVERIFY(_panel->requests().isEmpty());
    }
};

// Creates a QCoreApplication, which gives the network code its event loop without needing a
// display. The moc include below it is required because a class with Q_OBJECT is defined in this
// .cpp and not in a header.
QTEST_GUILESS_MAIN(TestPanelApi)
#include "tst_panel_api.moc"
