/*
 * Checks the matches list in three layers: MatchListModel filled directly from JSON built here,
 * MatchesController fetching from a fake panel, and the running program driven by keys and clicks.
 * match() and items() produce the feed for the model, which passes through MatchDay::fromJson, so
 * parsing is exercised along with it. In the model each league's header row comes before its
 * matches, which is why match rows start at 1. The controller turns a fetch into a state string
 * and a filled or emptied model, or keeps both after a failed refresh.
 */
#include "../accounts/app_state_fixture.h"
#include "../screens/screen_harness.h"
#include "controllers/matches/match_list_model.h"
#include "controllers/matches/matches_controller.h"

#include <QAbstractItemModelTester>
#include <QDir>

// The matches feed as listed (grouping, languages, status, score, the feed's clock) and the
// screen's fetching: refreshes, failures, the timer's end with the screen.
namespace {

// Defaults to a finished match with an Arabic away name and status and no English names; extra is
// laid over these, so an equal key replaces the default.
QJsonObject match(const QString& league, const QString& home, const QJsonObject& extra = {}) {
    QJsonObject m{{"league", league}, {"home", home}, {"away", "ضيف"}, {"status", "انتهت"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

QList<MatchItem> items(const QJsonArray& list) {
    return MatchDay::fromJson(QJsonObject{{"on", true}, {"matches", list}}).matches;
}

QString roleOf(const MatchListModel& model, int row, int role) {
    return model.index(row, 0).data(role).toString();
}

// One string for each row: headers carry "# " and have no home team, so league A reads "# A:" and
// its match "A:One".
QStringList rows(const MatchListModel& model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << (model.index(row, 0).data(MatchListModel::HeaderRole).toBool() ? "# " : "") +
                   roleOf(model, row, MatchListModel::LeagueRole) + ":" +
                   roleOf(model, row, MatchListModel::HomeRole);
    return out;
}

// Seconds since 1970 of a UTC time on a day of the feed.
qint64 utc(int hour, int minute, int second = 0) {
    // The day is fixed so that expected texts don't move with the date. The feed's zone is three
    // hours ahead of UTC in the cases below, so 18:05 here reads 9:05 in the evening.
    return QDateTime(QDate(2026, 12, 16), QTime(hour, minute, second), Qt::UTC).toSecsSinceEpoch();
}

} // namespace

class TestMatches : public QObject {
    Q_OBJECT

private slots:
    // 22:13:20 UTC is 1:13 on the next day, with the seconds dropped; 9:00 becomes noon and 21:00
    // midnight, the two hours that a 12-hour clock writes as 12 rather than 0.
    void clockTextIsInTheFeedsZone_data() {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("after midnight") << utc(22, 13, 20) << "en"
                                        << "1:13 AM";
        QTest::newRow("after midnight ar") << utc(22, 13, 20) << "ar"
                                           << "1:13 ص";
        QTest::newRow("noon") << utc(9, 0) << "en"
                              << "12:00 PM";
        QTest::newRow("midnight") << utc(21, 0) << "en"
                                  << "12:00 AM";
        QTest::newRow("evening ar") << utc(18, 5) << "ar"
                                    << "9:05 م";
    }
    void clockTextIsInTheFeedsZone() {
        QFETCH(qint64, time);
        QFETCH(QString, lang);
        QFETCH(QString, text);
        // The QDateTime is built in the machine's zone, yet the text must come out in the feed's.
        QCOMPARE(MatchListModel::clockText(QDateTime::fromSecsSinceEpoch(time), lang), text);
    }

    // Status column and score of one match, English names falling back to Arabic ones.
    void aMatchRowReadsAsTheFeedSays_data() {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("scoreKnown");
        // Goals may come as numbers or as numeric strings: "0" still makes the score known.
        QTest::newRow("live minute")
            << QJsonObject{{"live", true}, {"min", 67}, {"hg", 1}, {"ag", "0"}} << "live"
            << "67'" << true;
        // With "st" at HT the status text wins over the minute, though "min" is given and the
        // match counts as live.
        QTest::newRow("half time")
            << QJsonObject{{"live", true}, {"min", "45"}, {"st", "HT"}, {"status_en", "Half time"}}
            << "live"
            << "Half time" << false;
        QTest::newRow("not started")
            << QJsonObject{{"st", "NS"}, {"ts", utc(22, 13, 20)}} << "kickoff"
            << "1:13 AM" << false;
        // A "ts" of 0 means no kick-off time, so the row falls back to the status text instead of
        // showing a clock time for 1970.
        QTest::newRow("time to be decided without a time")
            << QJsonObject{{"st", "TBD"}, {"ts", 0}, {"status_en", "TBD"}} << "status"
            << "TBD" << false;
        // The score is known only when both sides parse, so a lone away value or an "x" leaves it
        // unknown rather than 0. With no English status the Arabic one shows.
        QTest::newRow("only the away goals") << QJsonObject{{"ag", 2}} << "status"
                                             << "انتهت" << false;
        QTest::newRow("unparsable goals") << QJsonObject{{"hg", "x"}, {"ag", 1}} << "status"
                                          << "انتهت" << false;
    }
    void aMatchRowReadsAsTheFeedSays() {
        QFETCH(QJsonObject, extra);
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(bool, scoreKnown);
        MatchListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMatches(items({match("دوري", "مضيف", extra)}), "en");
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(roleOf(model, 1, MatchListModel::StatusKindRole), kind);
        QCOMPARE(roleOf(model, 1, MatchListModel::StatusTextRole), status);
        QCOMPARE(model.index(1, 0).data(MatchListModel::ScoreKnownRole).toBool(), scoreKnown);
        QCOMPARE(roleOf(model, 1, MatchListModel::HomeRole), QString("مضيف"));
    }

    // Leagues in the order of their first match, matches in feed order; non-object entries
    // skipped; names in the interface language.
    void leaguesGroupInFeedOrder() {
        MatchListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The third match belongs to the first league and joins that group although another league
        // came between. An empty "home_en" counts as missing, so "3" shows.
        const QJsonArray feed{match("أ", "1", {{"league_en", "A"}, {"home_en", "One"}}), 7,
                              match("ب", "2", {{"league_en", "B"}}), "x",
                              match("أ", "3", {{"league_en", "A"}, {"home_en", ""}})};
        model.setMatches(items(feed), "en");
        QCOMPARE(rows(model), (QStringList{"# A:", "A:One", "A:3", "# B:", "B:2"}));
        model.setMatches(items(feed), "ar");
        QCOMPARE(rows(model), (QStringList{"# أ:", "أ:1", "أ:3", "# ب:", "ب:2"}));
        // matchRow steps from a row in the given direction to the next match, over headers: from 2
        // downwards, header 3 is skipped and 4 returned. Starting at -1 finds the first match, and
        // -1 comes back when none is left.
        QCOMPARE(model.matchRow(-1, 1), 1);
        QCOMPARE(model.matchRow(2, 1), 4);
        QCOMPARE(model.matchRow(4, -1), 2);
        QCOMPARE(model.matchRow(1, -1), -1);
        QCOMPARE(model.matchRow(4, 1), -1);
    }

    // Five thousand matches with an empty league name and unknown codes list without trouble.
    void aLargeMessyFeedLists() {
        QJsonArray feed;
        // Every third match has an empty league name, which forms a group of its own; the others
        // spread over L0 to L39. That makes 41 headers beside the 5000 matches.
        for (int i = 0; i < 5000; ++i)
            feed << match(i % 3 ? QString("L%1").arg(i % 40) : QString(), QString::number(i),
                          {{"st", "ZZ"}, {"ts", 0}});
        MatchListModel model;
        model.setMatches(items(feed), "en");
        QCOMPARE(model.rowCount(), 5000 + 41);
        QCOMPARE(roleOf(model, 1, MatchListModel::StatusKindRole), QString("status"));
    }

    // A failed refresh keeps the last good feed; the panel's "error" replaces it; the state
    // follows "on" and an empty list.
    void refreshesKeepTheLastGoodFeed() {
        AppStateFixture f;
        MatchesController controller;
        controller.setPanelSync(f.state->panel());
        QCOMPARE(controller.state(), QString("loading"));
        f.panel.setAnswer("matches", QJsonObject{{"on", true},
                                                 {"updated", utc(18, 5)},
                                                 {"matches", QJsonArray{match("أ", "1")}}});
        controller.load();
        controller.load(); // one fetch at a time
        QTRY_COMPARE(controller.state(), QString("list"));
        QCOMPARE(f.panelActions().count("matches"), 1);
        QCOMPARE(controller.updatedText(), QString("9:05 PM"));

        f.panel.setBehaviour(0, FakePanel::Behaviour::ServerError);
        // The state stays "list" through a failed refresh, so loading() is what tells that the
        // fetch is over. The two rows left are the header and match of the first answer.
        controller.load();
        QTRY_VERIFY(!controller.loading());
        QCOMPARE(controller.state(), QString("list"));
        QCOMPARE(controller.matches()->rowCount(), 2);

        f.panel.setBehaviour(0, FakePanel::Behaviour::Answer);
        // Each expected state differs from the one before it, so the wait cannot be met by the
        // previous answer. The "error" case is a valid reply with "on" set, and unlike a failed
        // request it empties the list.
        for (const auto& [answer, state] :
             {std::pair{QJsonObject{{"on", true}, {"error", true}}, "error"},
              std::pair{QJsonObject{{"on", false}}, "off"},
              std::pair{QJsonObject{{"on", true}, {"matches", QJsonArray{}}}, "empty"}}) {
            f.panel.setAnswer("matches", answer);
            controller.load();
            QTRY_COMPARE(controller.state(), QString(state));
            QCOMPARE(controller.matches()->rowCount(), 0);
        }
    }

    void aFailedFirstFetchIsAnError() {
        AppStateFixture f;
        // A reply that is not JSON counts as a failure, and with no earlier feed to keep, the
        // state becomes "error" instead of staying "list".
        f.panel.setBehaviour(0, FakePanel::Behaviour::NotJson);
        MatchesController controller;
        controller.setPanelSync(f.state->panel());
        controller.load();
        QTRY_COMPARE(controller.state(), QString("error"));
    }

    // On the real program: the home card opens the screen, which refreshes on its timer until
    // it is closed. With OMBRIX_SCREENSHOTS set the screen is saved in Arabic (dark) and
    // English (light).
    void theScreenRefreshesOnlyWhileOpen_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("appearance");
        QTest::newRow("ar") << "ar"
                            << "dark";
        QTest::newRow("en") << "en"
                            << "light";
    }
    void theScreenRefreshesOnlyWhileOpen() {
        QFETCH(QString, language);
        QFETCH(QString, appearance);
        ScreenHarness h;
        h.server.setCatalogue(FakeXtreamCatalogue::sample());
        // The config must offer the matches; the test waits for it to load and checks
        // matchesOffered() before it looks for the home card.
        h.panel.setAnswer("config", QJsonObject{{"matches", true}});
        h.panel.setAnswer(
            "matches", QJsonObject{{"on", true},
                                   {"updated", utc(18, 5)},
                                   {"matches", QJsonArray{match("الدوري الإنجليزي", "أرسنال",
                                                                {{"league_en", "Premier League"},
                                                                 {"home_en", "Arsenal"},
                                                                 {"away", "تشيلسي"},
                                                                 {"away_en", "Chelsea"},
                                                                 {"live", true},
                                                                 {"min", 67},
                                                                 {"hg", 2},
                                                                 {"ag", 1},
                                                                 {"note", "beIN Sports 1"}}),
                                                          match("الدوري الإسباني", "ريال مدريد",
                                                                {{"league_en", "La Liga"},
                                                                 {"home_en", "Real Madrid"},
                                                                 {"away", "برشلونة"},
                                                                 {"away_en", "Barcelona"},
                                                                 {"st", "NS"},
                                                                 {"ts", utc(19, 0)}}),
                                                          match("الدوري الإنجليزي", "ليفربول",
                                                                {{"league_en", "Premier League"},
                                                                 {"home_en", "Liverpool"},
                                                                 {"away", "مانشستر سيتي"},
                                                                 {"away_en", "Manchester City"},
                                                                 {"hg", 0},
                                                                 {"ag", 0},
                                                                 {"status_en", "Full time"}})}}});
        h.seed({h.account("a1")}, "a1");
        h.start(true, language);
        h.startup->settings()->setAppearance(appearance);
        QVERIFY(h.wait(h.state()->panel()->loadPanelInfo().future()));
        QVERIFY(h.state()->panel()->matchesOffered());
        QVERIFY(h.showApp());
        QTRY_VERIFY(h.item("cardMatches"));
        h.click(h.item("cardMatches"));
        QTRY_COMPARE(h.topName(), QString("matchesScreen"));
        auto* controller = h.top()->findChild<MatchesController*>("matchesController");
        QVERIFY(controller);
        QTRY_COMPARE(controller->state(), QString("list"));
        QTRY_COMPARE(h.focusName(), QString("match_1"));
        // The third match in the feed joins the first league's group as row 2; row 3 is the second
        // league's header and row 4 its match, so the focus goes from 2 to 4.
        h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("match_2"));
        h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("match_4")); // over the second league's header

        const QString shots = qEnvironmentVariable("OMBRIX_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            QTest::qWait(300);
            QVERIFY(h.view.grabWindow().save(
                QString("%1/matches-%2-%3.png").arg(shots, language, appearance)));
        }

        // A 20 ms interval makes the timer run within the test. Two further requests are asked
        // for, since one alone would not show that it repeats.
        const int before = h.panelAsked("matches");
        controller->setRefreshInterval(std::chrono::milliseconds(20));
        controller->start();
        QTRY_VERIFY(h.panelAsked("matches") >= before + 2);
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        QTest::qWait(50); // a fetch already on its way may still arrive
        const int closed = h.panelAsked("matches");
        // 150 ms spans seven intervals of 20 ms, so a timer still running would raise the count.
        QTest::qWait(150);
        QCOMPARE(h.panelAsked("matches"), closed);
    }
};

QTEST_MAIN(TestMatches)
#include "tst_matches.moc"
