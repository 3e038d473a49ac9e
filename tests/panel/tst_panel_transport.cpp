/*
 * Drives PanelTransport against a FakePanel with three bases and checks which base is asked, what
 * counts as an answer and what is remembered. A post tries the bases in turn until one answers;
 * the transport then records that base, its index and the time of the switch in the Preferences
 * store, where a later transport finds them. Store, panel and clock are members that init()
 * renews, so tests do not depend on each other. A test prepares stored values before it creates a
 * transport, and moves the clock by hand instead of waiting.
 */
#include "fakes/fake_panel.h"
#include "panel_test_util.h"
#include "services/panel/panel_transport.h"
#include "services/settings/preferences.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Behaviour = FakePanel::Behaviour;
// Lets the enum be a column type in the data tables, which keep their cells as QVariant. The macro
// must stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(FakePanel::Behaviour)

namespace {

// The fake panel and the requests get the same key, so a request is refused for its key only where
// a test sends another one. It must stay above kProbe, which copies it during start-up.
const QString kAppKey = QStringLiteral("0123456789abcdef0123456789abcdef");
// The action is the name under which the tests register replies with setReply(), setAnswer() and
// setStreamedReply(); change one and the others must follow.
const PanelFields kProbe{{"k", kAppKey}, {"action", "matches"}};
// Times are in milliseconds, so half an hour is 1,800,000. A fixed start lets the stored switch
// time be compared exactly.
constexpr qint64 kT0 = 1'700'000'000'000;
constexpr qint64 kHalfHour = 30 * 60 * 1000;

} // namespace

// Members are destroyed from the last to the first: the store, which writes its file as it goes,
// is gone before the temporary directory that holds the file.
class TestPanelTransport : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    // Shared by all transports of the run, which borrow it by pointer.
    QNetworkAccessManager _network;
    std::unique_ptr<FakePanel> _panel;
    std::unique_ptr<Preferences> _store;
    qint64 _clock = kT0;

    QString _path() const { return _dir.filePath("ombrix.ini"); }

    // A transport over the given bases, with scaled-down limits and the test's clock.
    std::unique_ptr<PanelTransport> _transport(const QStringList& bases) {
        PanelTransportConfig c;
        c.panelUrls = bases;
        c.panelAppKey = kAppKey;
        // The two limits differ so that rotationLimits can tell from the number alone which one
        // was applied.
        c.singleBaseLimitMs = 1200;
        c.severalBasesLimitMs = 800;
        c.connectivityLimitMs = 800;
        c.maxAnswerBytes = 64 * 1024;
        // Reads _clock at each call, so a test can move the time on after the transport is built.
        c.now = [this] { return _clock; };
        // The transport holds a plain pointer to the store, and init() replaces the store. A
        // transport must therefore end with its test, as the local unique_ptr in each one ensures.
        return std::make_unique<PanelTransport>(c, _store.get(), &_network);
    }

private slots:
    // Qt Test calls this before each test and again before each data row, so rows do not see one
    // another's requests, stored values or clock.
    void init() {
        _store.reset(); // it writes itself back when it goes
        // Deleted only after the old store is gone; in the other order its closing write would
        // bring the previous test's values back.
        QFile::remove(_path());
        _store = std::make_unique<Preferences>(_path());
        _panel = std::make_unique<FakePanel>(kAppKey, 3);
        _clock = kT0;
    }

    // Trailing slashes, empty entries and repeats disappear, and learned bases follow the built-in
    // ones. Four built-in entries and two learned ones come down to three bases.
    void baseList() {
        auto t = _transport(
            {"https://a.example.com/", "", "https://b.example.com", "https://a.example.com//"});
        t->_learn(QJsonArray{"https://b.example.com", "https://c.example.com/"});
        QCOMPARE(t->_bases(), QStringList({"https://a.example.com", "https://b.example.com",
                                           "https://c.example.com"}));
    }

    void notConfiguredAnswersAbsentAtOnce() {
        // Bases learned in an earlier run do not count as a panel.
        _store->setValue("panel_extra", "[\"https://learned.example.com\"]");
        auto t = _transport({});
        QSignalSpy attempts(t.get(), &PanelTransport::attemptStarted);
        const auto answer = t->_post(kProbe);
        // Checked before any event loop has run: the future must come back already finished, and
        // only then can result() be called without waiting.
        QVERIFY(answer.isFinished());
        QVERIFY(!answer.result().has_value());
        QCOMPARE(attempts.count(), 0);
        QVERIFY(!t->configured());
    }

    // How many attempts, with which limit: one base gets the long limit, several the short one,
    // and never more attempts than bases.
    void rotationLimits_data() {
        // A learned base counts like a built-in one: two built-in and one learned make three
        // attempts, each with the short limit.
        QTest::addColumn<int>("builtIn");
        QTest::addColumn<QStringList>("learned");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("limit");
        QTest::newRow("one base") << 1 << QStringList() << 1 << 1200;
        QTest::newRow("two built-in, one learned")
            << 2 << QStringList{"https://backup.invalid"} << 3 << 800;
        QTest::newRow("three built-in") << 3 << QStringList() << 3 << 800;
    }
    void rotationLimits() {
        QFETCH(int, builtIn);
        QFETCH(QStringList, learned);
        QFETCH(int, attempts);
        QFETCH(int, limit);
        // With every base refusing, the rotation has to run to its end, which makes the number of
        // attempts visible.
        for (int i = 0; i < 3; ++i)
            _panel->setBehaviour(i, Behaviour::Refuse);
        auto t = _transport(_panel->bases().mid(0, builtIn));
        t->_learn(QJsonArray::fromStringList(learned));
        QSignalSpy spy(t.get(), &PanelTransport::attemptStarted);
        QVERIFY(!awaitResult(t->_post(kProbe)).has_value());
        QCOMPARE(spy.count(), attempts);
        // The signal carries the URL first and the time limit second.
        for (const auto& call : spy) {
            QCOMPARE(call.at(1).toInt(), limit);
            QCOMPARE(call.at(0).toUrl().path(), QString("/api.php"));
        }
        // No base answered, so none may be recorded as the last one.
        QVERIFY(t->lastBase().isEmpty());
    }

    // What counts as an answer from one base.
    void oneAttempt_data() {
        // The columns separate two results: "answered" means that the base replied properly, and
        // "hasData" that it also sent a JSON object with status 200. A 403 with JSON is thus an
        // answer without data, while a 503 is no answer even with valid JSON. A status of 0 leaves
        // the reply to the chosen behaviour.
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("hasData");
        QTest::newRow("200 object")
            << Behaviour::Answer << 200 << QByteArray("{\"a\":1}") << true << true;
        QTest::newRow("200 list") << Behaviour::Answer << 200 << QByteArray("[1]") << true << false;
        QTest::newRow("200 scalar") << Behaviour::Answer << 200 << QByteArray("5") << true << false;
        QTest::newRow("403 object")
            << Behaviour::Answer << 403 << QByteArray("{\"e\":1}") << true << false;
        QTest::newRow("404 {}") << Behaviour::NotFoundEmpty << 0 << QByteArray() << true << false;
        QTest::newRow("500") << Behaviour::ServerError << 0 << QByteArray() << false << false;
        QTest::newRow("503 object")
            << Behaviour::Answer << 503 << QByteArray("{}") << false << false;
        QTest::newRow("HTML") << Behaviour::NotJson << 0 << QByteArray() << false << false;
        // The byte 0xFF cannot occur in UTF-8, so the body is refused although its structure is
        // valid JSON.
        QTest::newRow("bad UTF-8")
            << Behaviour::Answer << 200 << QByteArray("{\"a\":\"\xff\"}") << false << false;
        QTest::newRow("empty body") << Behaviour::Answer << 200 << QByteArray() << false << false;
        QTest::newRow("refused") << Behaviour::Refuse << 0 << QByteArray() << false << false;
        QTest::newRow("never answers") << Behaviour::Hang << 0 << QByteArray() << false << false;
    }
    void oneAttempt() {
        QFETCH(Behaviour, behaviour);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, answered);
        QFETCH(bool, hasData);
        _panel->setBehaviour(0, behaviour);
        if (status)
            _panel->setReply("matches", status, body);
        auto t = _transport({_panel->base(0)});
        // A single attempt, without the rotation around it. The 300 ms are what ends the row that
        // never answers.
        const PanelAttempt a =
            awaitResult(t->_postOnce(QUrl(_panel->base(0) + "/api.php"), kProbe, 300));
        QCOMPARE(a.answered, answered);
        QCOMPARE(a.data.has_value(), hasData);
        // Only rows with data may be dereferenced, and the one such row sends {"a":1}.
        if (hasData)
            QCOMPARE(a.data->value("a").toInt(), 1);
    }

    // Half of a surrogate pair does not spoil the whole answer: it becomes U+FFFD, in a key as
    // well as in a value. The complete pair in "b" must still give its one character. The raw
    // string passes the escapes on to the JSON parser untouched.
    void loneSurrogateReadsAsReplacement() {
        _panel->setReply("matches", 200, R"({"a": "x\ud83dy", "\udc00": 1, "b": "\ud83d\ude00"})");
        auto t = _transport({_panel->base(0)});
        const auto data = awaitResult(t->_post(kProbe));
        QVERIFY(data.has_value());
        QCOMPARE(data->value("a").toString(), u"x\uFFFDy"_qs);
        QCOMPARE(data->value(u"\uFFFD"_qs).toInt(), 1);
        QCOMPARE(data->value("b").toString(), u"\U0001F600"_qs);
    }

    // A body past the cap counts as no answer, and the reply is dropped before it has all come.
    void oversizedAnswer_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("answered");
        // 64 MiB is a thousand times the 64 KiB cap set in _transport(), while the 40,000 bytes of
        // the first row fit under it.
        const qint64 huge = 64 * 1024 * 1024;
        QTest::newRow("within") << qint64(40000) << false << true;
        QTest::newRow("length announced") << huge << true << false;
        QTest::newRow("streamed") << huge << false << false;
    }
    void oversizedAnswer() {
        QFETCH(qint64, size);
        QFETCH(bool, announced);
        QFETCH(bool, answered);
        _panel->setStreamedReply("matches", {"{\"a\": 1, \"pad\": \"", size, announced});
        auto t = _transport({_panel->base(0)});
        // The long time limit leaves the size cap as the reason for the early end.
        const PanelAttempt a =
            awaitResult(t->_postOnce(QUrl(_panel->base(0) + "/api.php"), kProbe, 10000));
        QCOMPARE(a.answered, answered);
        QCOMPARE(a.data.has_value(), answered);
        // A quarter of the body, 16 MiB, leaves ample room for what the sockets buffer, yet shows
        // that the panel was cut off long before the end.
        if (!answered)
            QVERIFY2(_panel->streamedBytes() < size / 4,
                     QByteArray::number(_panel->streamedBytes()));
        // The tests lower the cap, so the default of 1 MiB is checked separately.
        QCOMPARE(PanelTransportConfig().maxAnswerBytes, qint64(1024 * 1024));
    }

    // The values hold the characters that have a meaning in form encoding (&, =, +, % and the
    // space), Arabic text and an empty value. All must reach the panel unchanged, under the same
    // names.
    void formIsSentExactly() {
        auto t = _transport({_panel->base(0)});
        const PanelFields fields{{"k", kAppKey},      {"action", "fault"}, {"msg", "a&b=c+d e"},
                                 {"title", "قناة ١"}, {"empty", ""},       {"pct", "100%"}};
        QVERIFY(awaitResult(t->_post(fields)).has_value());
        QCOMPARE(_panel->requests().size(), 1);
        const auto& r = _panel->requests().first();
        QCOMPARE(r.method, QString("POST"));
        QCOMPARE(r.path, QString("/api.php"));
        QCOMPARE(r.fields, fields);
    }

    // Base 0 refuses, so base 1 answers and is stored in three values: its URL, its index and the
    // time of the switch. The clock then stops on both sides of the limit, at exactly half an hour
    // and one millisecond later.
    void failoverRecordsTheBaseAndReturnsToTheFirstAfterHalfAnHour() {
        _panel->setBehaviour(0, Behaviour::Refuse);
        auto t = _transport(_panel->bases().mid(0, 2));
        QVERIFY(awaitResult(t->_post(kProbe)).has_value());
        QCOMPARE(t->lastBase(), _panel->base(1));
        QCOMPARE(_store->value("panel_last").toString(), _panel->base(1));
        QCOMPARE(_store->value("panel_idx").toInt(), 1);
        QCOMPARE(_store->value("panel_idx_at").toLongLong(), kT0);

        // The first base is back, but requests stay on the second for half an hour.
        _panel->setBehaviour(0, Behaviour::Answer);
        _panel->clearRequests();
        // Exactly half an hour is still too early: the return needs more than that.
        _clock = kT0 + kHalfHour;
        QVERIFY(awaitResult(t->_post(kProbe)).has_value());
        QCOMPARE(_panel->requestsTo(0).size(), 0);
        QCOMPARE(_panel->requestsTo(1).size(), 1);
        QCOMPARE(_store->value("panel_idx_at").toLongLong(), kT0); // nothing switched

        _clock = kT0 + kHalfHour + 1;
        QVERIFY(awaitResult(t->_post(kProbe)).has_value());
        QCOMPARE(_panel->requestsTo(0).size(), 1);
        // The counts run on from clearRequests(), so this is the request made at the half-hour
        // mark; the later one went to base 0 alone.
        QCOMPARE(_panel->requestsTo(1).size(), 1);
        QCOMPARE(t->lastBase(), _panel->base(0));
        QCOMPARE(_store->value("panel_last").toString(), _panel->base(0));
        QCOMPARE(_store->value("panel_idx").toInt(), 0);
        QCOMPARE(_store->value("panel_idx_at").toLongLong(), kT0 + kHalfHour + 1);
    }

    // The first base is tried again after the half hour and refuses once more. The second takes
    // over as before, but the switch time moves on from kT0, so the wait begins anew.
    void firstBaseStillDownAfterHalfAnHourRecordsTheSwitchAgain() {
        _panel->setBehaviour(0, Behaviour::Refuse);
        auto t = _transport(_panel->bases().mid(0, 2));
        QVERIFY(awaitResult(t->_post(kProbe)).has_value());
        _clock = kT0 + kHalfHour + 1;
        QVERIFY(awaitResult(t->_post(kProbe)).has_value());
        QCOMPARE(t->lastBase(), _panel->base(1));
        QCOMPARE(t->switchTime(), kT0 + kHalfHour + 1);
    }

    // The stored URL wins over the index: "@1" with index 0 starts at base 1. The index counts
    // only when no URL is stored, and must lie within the list, so 7 with three bases gives base
    // 0. A URL that is no longer listed also gives base 0, even with a usable index beside it.
    void persistedStateIsReadOnStart_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<int>("firstAsked");
        QTest::newRow("last base") << "@1" << QVariant(0) << 1;
        QTest::newRow("older store: index only") << "" << QVariant(2) << 2;
        QTest::newRow("index out of range") << "" << QVariant(7) << 0;
        QTest::newRow("last base no longer listed")
            << "https://gone.example.com" << QVariant(1) << 0;
    }
    void persistedStateIsReadOnStart() {
        QFETCH(QString, last);
        QFETCH(QVariant, index);
        QFETCH(int, firstAsked);
        // The rows are made before init() creates this test's panel, so they cannot hold its URL;
        // the marker is swapped for it here.
        if (last == "@1")
            last = _panel->base(1);
        _store->setValue("panel_last", last);
        _store->setValue("panel_idx", index);
        // Only a second ago, so the half-hour return to the first base does not interfere with the
        // choice.
        _store->setValue("panel_idx_at", kT0 - 1000);
        auto t = _transport(_panel->bases());
        QVERIFY(awaitResult(t->_post(kProbe)).has_value());
        // A single request shows that the base asked first also answered; otherwise the next line
        // could be looking at a failed attempt.
        QCOMPARE(_panel->requests().size(), 1);
        QCOMPARE(_panel->requests().first().base, firstAsked);
    }

    // A 404 with an empty object is a real answer, so the second base is not asked, although the
    // caller gets no data.
    void notFoundEmptyObjectStopsTheRotation() {
        _panel->setBehaviour(0, Behaviour::NotFoundEmpty);
        auto t = _transport(_panel->bases().mid(0, 2));
        QVERIFY(!awaitResult(t->_post(kProbe)).has_value());
        QCOMPARE(_panel->requestsTo(1).size(), 0);
        QCOMPARE(t->lastBase(), _panel->base(0)); // it answered, so it is recorded
    }

    // The panel refuses a wrong application key with a JSON error: that is an answer, so the
    // rotation ends there without data.
    void wrongKeyEndsWithoutData() {
        auto t = _transport(_panel->bases().mid(0, 2));
        QVERIFY(!awaitResult(t->_post({{"k", "wrong"}, {"action", "matches"}})).has_value());
        QCOMPARE(_panel->requests().size(), 1);
    }

    // The first base uses up its 800 ms limit and the second sends something other than JSON.
    // Neither ends the rotation, and the third is recorded by its index.
    void slowAndBrokenBasesAreSkipped() {
        _panel->setBehaviour(0, Behaviour::Hang);
        _panel->setBehaviour(1, Behaviour::NotJson);
        _panel->setAnswer("matches", QJsonObject{{"from", 2}});
        auto t = _transport(_panel->bases());
        const auto answer = awaitResult(t->_post(kProbe));
        QVERIFY(answer.has_value());
        QCOMPARE(answer->value("from").toInt(), 2);
        QCOMPARE(_store->value("panel_idx").toInt(), 2);
    }

    void cleanPanels_data() {
        QTest::addColumn<QJsonValue>("announced");
        QTest::addColumn<QStringList>("kept");
        // DNS labels stop at 63 characters, so the long hosts are made of several.
        const QString labels = QString(60, 'a') + "." + QString(60, 'b') + "." + QString(58, 'c');
        const QString long200 = "https://" + labels + ".example.com"; // 200 characters
        const QString long199 = "https://" + labels.mid(1) + ".example.com";
        QTest::newRow("not a list") << QJsonValue("https://a.example.com") << QStringList();
        QTest::newRow("null") << QJsonValue() << QStringList();
        QTest::newRow("tidied") << QJsonValue(QJsonArray{"  HTTPS://Panel.Example.COM/  "})
                                << QStringList{"https://panel.example.com"};
        // Only a plain https origin passes. Another scheme, a path, query or fragment, user
        // details, a blank, a host without a dot, a non-string or 200 characters drop the entry; a
        // port is kept.
        QTest::newRow("dropped") << QJsonValue(QJsonArray{
                                        "http://a.example.com", "https://a.example.com/x",
                                        "https://a.example.com?x=1", "https://a.example.com#f",
                                        "https://localhost", "https://u:p@a.example.com",
                                        "https://a b.example.com", "ftp://a.example.com", "", 7,
                                        QJsonObject{}, long200, "https://ok.example.com:8443"})
                                 << QStringList{"https://ok.example.com:8443"};
        QTest::newRow("199 characters kept")
            << QJsonValue(QJsonArray{long199}) << QStringList{long199};
        // The second entry repeats the first once it is tidied, and the http one is dropped.
        // Neither uses up a place, so "e" is the fifth base kept and "f" is left out.
        QTest::newRow("repeats and at most five")
            << QJsonValue(QJsonArray{"https://a.example.com", "https://A.example.com/",
                                     "https://b.example.com", "http://x.example.com",
                                     "https://c.example.com", "https://d.example.com",
                                     "https://e.example.com", "https://f.example.com"})
            << QStringList{"https://a.example.com", "https://b.example.com",
                           "https://c.example.com", "https://d.example.com",
                           "https://e.example.com"};
    }
    void cleanPanels() {
        QFETCH(QJsonValue, announced);
        QFETCH(QStringList, kept);
        QCOMPARE(PanelTransport::cleanPanels(announced), kept);
    }

    // The inner block ends the first transport before the second is built, so the second can know
    // the learned base only from the store.
    void learnedBasesPersist() {
        {
            auto t = _transport({"https://a.example.com"});
            t->_learn(QJsonArray{"https://b.example.com/", "http://c.example.com"});
            QCOMPARE(t->learned(), QStringList{"https://b.example.com"});
        }
        QCOMPARE(_store->value("panel_extra").toString(), QString("[\"https://b.example.com\"]"));
        auto next = _transport({"https://a.example.com"}); // the next run
        QCOMPARE(next->_bases(), QStringList({"https://a.example.com", "https://b.example.com"}));
        // A null announcement is not ignored: it clears the learned bases and stores an empty
        // list, leaving the built-in one.
        next->_learn(QJsonValue::Null);
        QCOMPARE(next->_bases(), QStringList{"https://a.example.com"});
        QCOMPARE(_store->value("panel_extra").toString(), QString("[]"));
    }

    // None of the three values can be read as intended. The transport must then behave as with an
    // empty store: no learned bases, and a request that still succeeds.
    void brokenStoredStateIsIgnored() {
        _store->setValue("panel_extra", "[not json");
        _store->setValue("panel_idx_at", "soon");
        _store->setValue("panel_idx", "x");
        auto t = _transport(_panel->bases().mid(0, 1));
        QVERIFY(awaitResult(t->_post(kProbe)).has_value());
        QCOMPARE(t->_bases(), _panel->bases().mid(0, 1));
    }

    // Any reply below the 500s means online, even a 404, since it proves that the server was
    // reached. A server error, a refusal or silence means offline.
    void connectivityCheck_data() {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<bool>("online");
        QTest::newRow("204") << Behaviour::Answer << true;
        QTest::newRow("404 counts as reachable") << Behaviour::NotFoundEmpty << true;
        QTest::newRow("500") << Behaviour::ServerError << false;
        QTest::newRow("refused") << Behaviour::Refuse << false;
        QTest::newRow("never answers") << Behaviour::Hang << false;
        QTest::newRow("endless body: its status, the body cut at the cap")
            << Behaviour::Answer << true;
    }
    void connectivityCheck() {
        QFETCH(Behaviour, behaviour);
        QFETCH(bool, online);
        _panel->setBehaviour(2, behaviour);
        // This configuration has no panel bases at all: the check relies on its own URL and time
        // limit.
        PanelTransportConfig c;
        c.connectivityCheckUrl = _panel->connectivityUrl(2);
        c.connectivityLimitMs = 300;
        const bool endless = QString(QTest::currentDataTag()).startsWith("endless");
        if (endless) {
            // The check's GET has no action; a time limit it never needs to reach.
            _panel->setStreamedReply("", {"", qint64(1) << 50, false});
            c.connectivityLimitMs = 10'000;
            c.maxAnswerBytes = 64 * 1024;
        }
        PanelTransport t(c, _store.get(), &_network);
        QCOMPARE(awaitResult(t._checkConnectivity()), online);
        if (endless) {
            // What the panel could write before the cut: the cap and what the sockets hold.
            QVERIFY2(_panel->streamedBytes() < 16 * 1024 * 1024,
                     qPrintable(QString::number(_panel->streamedBytes())));
        }
        // With no URL configured, the check reports offline.
        PanelTransport unset(PanelTransportConfig{}, _store.get(), &_network);
        QCOMPARE(awaitResult(unset._checkConnectivity()), false);
    }

    // The panel key travels only in the form body: never in what the transport logs.
    void keysStayOutOfTheLogs() {
        // Static because the message handler must be a plain function pointer, so the lambda
        // cannot capture a local list. It outlives the test, hence the clear().
        static QStringList logged;
        logged.clear();
        // Switches on every level of these categories, so that messages normally kept quiet are
        // searched as well.
        QLoggingCategory::setFilterRules("ombrix.*=true");
        const auto previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
        // Each base fails in a different way, which takes the post through three failure paths and
        // their messages.
        _panel->setBehaviour(0, Behaviour::ServerError);
        _panel->setBehaviour(1, Behaviour::NotJson);
        _panel->setBehaviour(2, Behaviour::Refuse);
        auto t = _transport(_panel->bases());
        const PanelFields fields{{"k", kAppKey}, {"mac", "0a:1b:2c:3d:4e"}, {"key", "654321"}};
        QVERIFY(!awaitResult(t->_post(fields)).has_value());
        // The earlier handler returns before the checks, so a failure below is reported in the
        // usual way and not added to the list.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
        // Without this, a transport that logged nothing would pass the loop with no line examined.
        QVERIFY(!logged.isEmpty());
        for (const QString& line : logged) {
            QVERIFY2(!line.contains(kAppKey) && !line.contains("654321"), qPrintable(line));
        }
    }
};

// Starts a core application without a display; its event loop is what the network replies need.
// The .moc include serves the Q_OBJECT class defined above.
QTEST_GUILESS_MAIN(TestPanelTransport)
#include "tst_panel_transport.moc"
