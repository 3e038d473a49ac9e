/*
 * Drives the controller behind the programme guide card against a fake server, then draws the card
 * itself in both languages. A test puts a guide into the server's catalogue, gives the card a
 * stream and shows it; the answer is split into the programme on now and the ones after it. Time
 * is moved by hand: assigning Card::now shifts the clock, and tick() stands for one minute of the
 * timer. The tests count requests as well as rows, because when the card fetches matters as much
 * as what it shows.
 */
#include "../accounts/app_state_fixture.h"
#include "../screens/screen_harness.h"
#include "controllers/live/epg_card_controller.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Minutes are relative, so a negative start is a programme already running: -10 to 20 is a third
// through.
struct Programme {
    QString title;
    int startMinutes; // from the card's "now"
    int stopMinutes;
};

// Formats the expected times without calling EpgCardController::clockText, so the comparisons do
// not lean on the code under test.
QString hhmm(const QDateTime& time) {
    return QString::asprintf("%02d:%02d", time.time().hour(), time.time().minute());
}

// A guide as a server sends it, anchored on `now`.
QJsonArray listings(const QDateTime& now, const QList<Programme>& programmes) {
    // Titles go out as Base64 of their UTF-8 bytes and times as strings of epoch seconds, so the
    // controller has to decode both before a row can match.
    QJsonArray out;
    for (const Programme& p : programmes)
        out << QJsonObject{{"title", QString::fromLatin1(p.title.toUtf8().toBase64())},
                           {"start_timestamp",
                            QString::number(now.addSecs(p.startMinutes * 60).toSecsSinceEpoch())},
                           {"stop_timestamp",
                            QString::number(now.addSecs(p.stopMinutes * 60).toSecsSinceEpoch())}};
    return out;
}

QStringList titlesOf(const QVariantList& rows) {
    QStringList out;
    for (const QVariant& row : rows)
        out << row.toMap().value("title").toString();
    return out;
}

// A card on a real AppState signed in to the fake server, with its clock fixed at `now` (the
// server's guide is cut at the real clock, so `now` starts there) and its minute timer parked.
struct Card {
    // Members are destroyed in reverse order, so the controller goes first, while the session and
    // the clock value it uses still exist. Keep card last.
    AppStateFixture f;
    // Cut to whole seconds because the guide's timestamps are whole seconds; leftover milliseconds
    // would spoil exact checks such as a progress of 1/3.
    QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    EpgCardController card;

    Card() {
        f.wait(f.state->session()->login(f.account("a1")).future());
        // The lambda reads the member at each call, so a test moves the card's time by assigning
        // c.now, but sees the effect only after tick().
        card.setClock([this] { return now; });
        card.setTickInterval(std::chrono::hours(1));
        card.setSession(f.state->session());
    }
    // Times are fixed from the value of now at this call; moving the clock later does not move the
    // guide.
    void guide(const QString& streamId, const QList<Programme>& programmes) {
        f.server.catalogue().epg.insert(streamId, listings(now, programmes));
    }
    // Counts requests that have reached the server. One that was just issued may not be included
    // yet, hence the QTRY checks in the tests.
    int asked() const { return f.server.count("get_short_epg"); }
    QString lastAskedId() const { return f.server.requests().last().param("stream_id"); }
    // Returns at once if nothing is loading, so call it after the step that starts a fetch;
    // loading() is already true when setShown(true) returns.
    bool settled() {
        return QTest::qWaitFor([&] { return !card.loading(); }, 5000);
    }
    QString nowTitle() const { return card.now().toMap().value("title").toString(); }
};

// Four programmes without gaps: one running and three to come, more than a card with the default
// count lists.
const QList<Programme> kEvening = {
    {"News", -10, 20}, {"Film", 20, 120}, {"Late show", 120, 180}, {"Night", 180, 240}};

} // namespace

class TestEpgCard : public QObject {
    Q_OBJECT

private slots:
    void clockTextHasTwoDigitsEach_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << QTime(7, 5) << "07:05";
        QTest::newRow("midnight") << QTime(0, 0) << "00:00";
        // Seconds are cut off, not rounded, or this would turn into 00:00 of the next day.
        QTest::newRow("last minute") << QTime(23, 59, 59) << "23:59";
    }
    void clockTextHasTwoDigitsEach() {
        QFETCH(QTime, time);
        QTEST(EpgCardController::clockText(QDateTime(QDate(2026, 3, 1), time)), "text");
    }

    void aGuideNotStartedYetHasNoNowRow() {
        Card c;
        c.guide("7", {{"Soon", 5, 35}, {"Then", 35, 65}, {"Later", 65, 95}, {"Last", 95, 125}});
        c.card.setCount(3);
        c.card.setStreamId("7");
        QCOMPARE(c.asked(), 0); // nothing is fetched for a card not on screen
        c.card.setShown(true);
        QVERIFY(c.card.loading());
        // While the first answer is pending the card is loading, not empty, so the "no guide" text
        // does not flash up before the rows.
        QVERIFY(!c.card.empty());
        QVERIFY(c.settled());
        // The card asks for two more than its count: 3 gives 5 here, and the default count of 1
        // gives 3 in the next test.
        QCOMPARE(c.f.server.requests().last().param("limit"), "5");
        QVERIFY(c.card.now().isNull());
        // Without a running programme the list still holds count rows, so "Last" is left out.
        QCOMPARE(titlesOf(c.card.next()), QStringList({"Soon", "Then", "Later"}));
        QCOMPARE(c.card.next().first().toMap().value("start"), hhmm(c.now.addSecs(5 * 60)));
        QVERIFY(!c.card.empty());
    }

    void countOneWithAProgrammeOnListsExactlyOneMore() {
        Card c;
        c.guide("7", kEvening);
        c.card.setStreamId("7");
        c.card.setShown(true);
        QVERIFY(c.settled());
        QCOMPARE(c.f.server.requests().last().param("limit"), "3");
        const QVariantMap now = c.card.now().toMap();
        QCOMPARE(now.value("title"), "News");
        QCOMPARE(now.value("start"), hhmm(c.now.addSecs(-10 * 60)));
        QCOMPARE(now.value("stop"), hhmm(c.now.addSecs(20 * 60)));
        // News runs from -10 to 20, so 10 of its 30 minutes are over.
        QCOMPARE(now.value("progress").toDouble(), 1.0 / 3);
        QCOMPARE(titlesOf(c.card.next()), QStringList({"Film"})); // the server sent three more
        QCOMPARE(c.card.next().first().toMap().value("start"), hhmm(c.now.addSecs(20 * 60)));

        // A new count is applied to the rows already held, with no wait for a fetch, and leaves
        // the current programme alone.
        c.card.setCount(0);
        QCOMPARE(c.card.next(), QVariantList());
        QCOMPARE(c.nowTitle(), "News");
    }

    void noGuideShowsNone_data() {
        QTest::addColumn<QByteArray>("reply"); // a raw answer; empty: the server fails
        QTest::addColumn<bool>("fails");
        QTest::newRow("no listings") << QByteArray(R"({"epg_listings": []})") << false;
        QTest::newRow("listings not a list")
            << QByteArray(R"({"epg_listings": {"a": 1}})") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
        QTest::newRow("server error") << QByteArray() << true;
    }
    void noGuideShowsNone() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, fails);
        Card c;
        // The Card constructor has logged in by now, so the failure meets the guide request and
        // not the login.
        if (fails)
            c.f.server.setBehaviour(0, FakeXtreamServer::Behaviour::ServerError);
        else
            c.f.server.setReply("get_short_epg", 200, reply);
        // Attached before the card is shown, so one signal means a single step from not empty to
        // empty, without flicker in between.
        QSignalSpy emptied(&c.card, &EpgCardController::emptyChanged);
        c.card.setStreamId("7");
        QVERIFY(!c.card.empty()); // not asked yet is not "no guide"
        c.card.setShown(true);
        QVERIFY(c.settled());
        QVERIFY(c.card.empty());
        QCOMPARE(emptied.count(), 1);
        QVERIFY(c.card.now().isNull());
        QVERIFY(c.card.next().isEmpty());
        QVERIFY(c.card.ticking()); // tries again at the next reload
    }

    void programmesThatEndWhileShownLeaveTheCard() {
        Card c;
        c.guide("7", {{"News", -10, 20}, {"Film", 20, 50}});
        c.card.setCount(3);
        c.card.setStreamId("7");
        c.card.setShown(true);
        QVERIFY(c.settled());
        QSignalSpy nowChanged(&c.card, &EpgCardController::nowChanged);
        c.card.tick(); // same minute on the clock: nothing moved
        QCOMPARE(nowChanged.count(), 0);
        // A stop time is exclusive: at minute 20 News is over and Film is on with a progress of 0.
        c.now = c.now.addSecs(20 * 60); // News ended on the stroke
        c.card.tick();
        QCOMPARE(c.nowTitle(), "Film");
        QCOMPARE(c.card.now().toMap().value("progress").toDouble(), 0.0);
        QVERIFY(c.card.next().isEmpty());
        // Now 50 minutes on, the end of Film, so nothing is left and the card counts as empty
        // without asking again. Only three ticks were made, and the reload counts ticks, not clock
        // time.
        c.now = c.now.addSecs(30 * 60);
        c.card.tick();
        QVERIFY(c.card.empty());
        QCOMPARE(c.asked(), 1); // redraws only, no fetch before the tenth minute
    }

    void aLateAnswerForThePreviousChannelIsDropped() {
        Card c;
        c.guide("1", {{"Old channel", -10, 20}});
        c.guide("2", {{"New channel", -5, 25}, {"After", 25, 55}});
        c.f.server.setDelay(0, 150);
        c.card.setStreamId("1");
        c.card.setShown(true);
        // The slow request must have arrived before the delay is lifted; otherwise it could be
        // answered quickly and no late answer would occur.
        QTRY_COMPARE(c.asked(), 1);
        c.f.server.setDelay(0, 0);
        c.card.setStreamId("2");
        QVERIFY(c.card.now().isNull()); // the old channel's rows are gone at once
        QTRY_COMPARE(c.nowTitle(), "New channel");
        QVERIFY(!c.card.loading());
        // The spies start after the new channel has settled, so any signal they catch comes from
        // the late answer.
        QSignalSpy nowChanged(&c.card, &EpgCardController::nowChanged);
        QSignalSpy nextChanged(&c.card, &EpgCardController::nextChanged);
        QSignalSpy loadingChanged(&c.card, &EpgCardController::loadingChanged);
        QTest::qWait(300); // the first answer arrives meanwhile
        QCOMPARE(c.nowTitle(), "New channel");
        QCOMPARE(titlesOf(c.card.next()), QStringList({"After"}));
        QCOMPARE(nowChanged.count() + nextChanged.count() + loadingChanged.count(), 0);
    }

    void channelChangesLoadAtOnceAndTheTenthMinuteStillReloads() {
        Card c;
        c.guide("1", kEvening);
        c.guide("2", kEvening);
        c.card.setStreamId("1");
        c.card.setShown(true);
        QVERIFY(c.settled());
        // The count of minutes goes 4, then 7 after the second loop, while the stream goes 1, 2,
        // 1. That makes three fetches, and setting "2" twice adds none.
        for (int i = 0; i < 4; ++i)
            c.card.tick();
        c.card.setStreamId("2");
        QVERIFY(c.settled());
        c.card.setStreamId("2"); // the same channel again is no change
        for (int i = 0; i < 3; ++i)
            c.card.tick();
        c.card.setStreamId("1");
        QVERIFY(c.settled());
        QCOMPARE(c.asked(), 3);
        QCOMPARE(c.card.minutes(), 7); // the counter kept counting through both changes
        c.card.tick();
        c.card.tick();
        QCOMPARE(c.asked(), 3);
        c.card.tick(); // the tenth minute since the card appeared
        QVERIFY(c.card.loading());
        QCOMPARE(c.nowTitle(), "News"); // a timed reload keeps the rows while it runs
        QTRY_COMPARE(c.asked(), 4);
        QCOMPARE(c.lastAskedId(), "1");
        QVERIFY(c.settled());
        // Ten further ticks bring exactly one more timed reload, so the interval starts over after
        // each one.
        for (int i = 0; i < 10; ++i)
            c.card.tick();
        QTRY_COMPARE(c.asked(), 5);
    }

    void theTimerRunsOnlyWhileShown() {
        Card c;
        c.guide("1", kEvening);
        // Two milliseconds in place of a minute, so the ten ticks to a reload take a fraction of a
        // second.
        c.card.setTickInterval(std::chrono::milliseconds(2));
        c.card.setStreamId("1");
        QVERIFY(!c.card.ticking());
        c.card.setShown(true);
        QVERIFY(c.card.ticking());
        QTRY_VERIFY(c.card.minutes() >= 10);
        QTRY_VERIFY(c.asked() >= 2); // the timed reload
        c.card.setShown(false);
        QVERIFY(!c.card.ticking());
        const int minutes = c.card.minutes();
        c.card.tick(); // a tick already queued does nothing for a hidden card
        // Room for about ten intervals: a timer still running would have raised the count by then.
        QTest::qWait(20);
        QCOMPARE(c.card.minutes(), minutes);

        const int asked = c.asked();
        c.card.setShown(true);      // shown again: a fresh fetch, counting from the start
        QCOMPARE(c.asked(), asked); // the request leaves asynchronously
        QVERIFY(c.card.loading());
        QVERIFY(c.card.minutes() < minutes);
        QTRY_COMPARE(c.asked(), asked + 1);
    }

    void anotherAccountFetchesItsOwnGuide() {
        Card c;
        c.guide("1", kEvening);
        c.card.setStreamId("1");
        c.card.setShown(true);
        QVERIFY(c.settled());
        QCOMPARE(c.nowTitle(), "News");
        c.f.server.addAccount("bob", "hunter2");
        // Neither the stream nor the visibility is touched; the new login alone has to make the
        // card fetch again.
        c.f.wait(c.f.state->session()->login(c.f.account("b1", 1, "bob", "hunter2")).future());
        // The count is tested first because last() must not be called on an empty list, and this
        // expression is evaluated repeatedly while waiting.
        QTRY_COMPARE(c.f.server.requestsTo(1).count() > 0 &&
                         c.f.server.requestsTo(1).last().action() == "get_short_epg",
                     true);
        QVERIFY(c.settled());
        // Both accounts get the same title, so the request seen at server 1 above is the proof of
        // the new fetch; this shows that the rows came back.
        QCOMPARE(c.nowTitle(), "News");
    }

    // The card on screen, in both languages.
    void theCardDrawsNoneAndNowRows_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("ar") << "ar";
        QTest::newRow("en") << "en";
    }
    void theCardDrawsNoneAndNowRows() {
        QFETCH(QString, language);
        ScreenHarness h;
        h.start(false, language);
        // This card runs on the real clock. News started ten minutes ago and has twenty to go, so
        // the seconds the test takes do not change which programme is on.
        const QDateTime now = QDateTime::currentDateTime();
        h.server.catalogue().epg.insert("7", listings(now, kEvening));
        QVERIFY(h.wait(h.state()->session()->login(h.account("a1")).future()));
        // Stream 8 has no guide, so the card first shows its "no guide" text; switching to stream
        // 7 below then has to replace that text with rows.
        QVERIFY(h.showScene(R"(
            import QtQuick
            import Ombrix
            Item {
                LayoutMirroring.enabled: Tr.lang === "ar"
                LayoutMirroring.childrenInherit: true
                EpgCard { objectName: "card"; width: 360; streamId: "8"; count: 2 }
            })"));
        QQuickItem* card = h.item("card");
        QVERIFY(card);
        QTRY_VERIFY(h.item("epgNone"));
        const QString none = h.text("epgNone");
        QCOMPARE(none, language == "ar" ? "لا يتوفر دليل برامج لهذه القناة"
                                        : "No TV guide for this channel");

        card->setProperty("streamId", "7");
        QTRY_VERIFY(h.item("epgNowRow"));
        QVERIFY(!h.item("epgNone"));
        QList<QQuickItem*> rows;
        // Walks childItems, the visual tree, because that is where the row delegates sit whichever
        // object owns them. It is a std::function so that it can call itself.
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->objectName() == "epgNext")
                rows << item;
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(card);
        QCOMPARE(rows.size(), 2);
        // The start time sits on the reading side: right in Arabic, left in English.
        QQuickItem* time = rows.first()->childItems().first();
        // Rows are placed when the layout is next polished.
        QTRY_COMPARE(time->mapToItem(card, QPointF()).x() > card->width() / 2, language == "ar");

        QAccessibleInterface* nowRow = QAccessible::queryAccessibleInterface(h.item("epgNowRow"));
        QVERIFY(nowRow);
        QCOMPARE(nowRow->role(), QAccessible::StaticText);
        // A screen reader gets the whole row as one name: label, title, then start and stop.
        QCOMPARE(nowRow->text(QAccessible::Name),
                 QString("%1, News, %2 - %3")
                     .arg(language == "ar" ? "الآن" : "Now", hhmm(now.addSecs(-10 * 60)),
                          hhmm(now.addSecs(20 * 60))));
        QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(card);
        QCOMPARE(pane->role(), QAccessible::Pane);
        QCOMPARE(pane->text(QAccessible::Name), language == "ar" ? "دليل البرامج" : "TV guide");

        QQuickItem* fill = h.item("epgProgress");
        QVERIFY(fill);
        // News is a third over, so the bar must have some width; the wait allows for a layout that
        // is not done yet.
        QTRY_VERIFY(fill->width() > 0);
    }
};

QTEST_MAIN(TestEpgCard)
#include "tst_epg_card.moc"
