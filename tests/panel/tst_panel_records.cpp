/*
 * Checks how JSON from the panel is read into value types and written back: messages, update
 * notices, hosts, play-error settings, the whole configuration and a day of matches. Snippets go
 * through the fromJson readers and the resulting fields are compared; several cases also write the
 * value with toJson and read it again, expecting an equal value. Input of the wrong shape is
 * expected to give an absent optional, an empty list or a default. The slots share no state, so
 * their order does not matter, and a slot ending in _data supplies the rows for its namesake.
 */
#include "models/match_day.h"
#include "models/panel_config.h"
#include "models/panel_host.h"
#include "models/reseller_info.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// The brackets let a bare scalar such as "null" or "12" be parsed, since a JSON document in Qt is
// an array or an object. A snippet with a syntax error gives an empty array, and first() then
// returns Undefined, so a typo here looks like a missing value.
QJsonValue json(const char* text) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text + "]");
    return doc.array().first();
}

QDateTime utc(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

class TestPanelRecords : public QObject {
    Q_OBJECT
private slots:
    // The title and text columns are compared only when a message is present; in the absent rows
    // they are fillers. A lone title is enough, and a number is taken as its text, so 12 reads as
    // "12".
    void messages_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("not an object") << json("\"hi\"") << false << ""
                                       << "";
        QTest::newRow("empty texts clear it") << json(R"({"title":"","text":""})") << false << ""
                                              << "";
        QTest::newRow("missing texts") << json(R"({"other":1})") << false << ""
                                       << "";
        QTest::newRow("title only") << json(R"({"title":"Hi"})") << true << "Hi"
                                    << "";
        QTest::newRow("number as text") << json(R"({"text":12})") << true << ""
                                        << "12";
    }
    void messages() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const auto m = PanelMessage::fromJson(value);
        QCOMPARE(m.has_value(), present);
        if (m) {
            QCOMPARE(m->title, title);
            QCOMPARE(m->text, text);
            // Compares optional with optional, so a message that is lost on the way back shows up
            // as a mismatch.
            QCOMPARE(PanelMessage::fromJson(m->toJson()), m);
        }
    }

    // Any one non-empty field makes a welcome, here the image alone. Three empty strings, or a
    // list in place of the object, give none.
    void welcomeNeedsOneText() {
        QVERIFY(!PanelWelcome::fromJson(json(R"({"title":"","text":"","image":""})")));
        QVERIFY(!PanelWelcome::fromJson(json("[]")));
        const auto w = PanelWelcome::fromJson(json(R"({"image":"x/p.png"})"));
        QVERIFY(w);
        QCOMPARE(w->image, QString("x/p.png"));
        QCOMPARE(PanelWelcome::fromJson(w->toJson()), w);
    }

    void update() {
        QVERIFY(!PanelUpdate::fromJson(json("null")));
        const auto forced = PanelUpdate::fromJson(
            json(R"({"mode":"force","title":"T","text":"X","url":"U","min":"2.9.6"})"));
        // A failed QVERIFY leaves the slot, so the lines below dereference the optional only when
        // it holds a value.
        QVERIFY(forced && forced->force);
        // The key is compared as exact text: field order, separators and the place of empty values
        // all count.
        QCOMPARE(forced->key(), QString("{mode: force, title: T, text: X, url: U, min: 2.9.6}"));
        QCOMPARE(forced->toJson().value("mode").toString(), QString("force"));
        QCOMPARE(PanelUpdate::fromJson(forced->toJson()), forced);

        // The mode is matched by case: "FORCE" is not "force" and ends up optional. The numeric
        // min becomes the text "3".
        const auto optional = PanelUpdate::fromJson(json(R"({"mode":"FORCE","min":3})"));
        QVERIFY(optional && !optional->force);
        QCOMPARE(optional->key(), QString("{mode: optional, title: , text: , url: , min: 3}"));
        // Unlike null, an empty object still gives an update. It differs from the one above in
        // min, which must be enough to change the key.
        QVERIFY(optional->key() != PanelUpdate::fromJson(json("{}"))->key());
    }

    void playErrors() {
        // Texts are trimmed, and blank, null or unknown entries are dropped, which leaves one of
        // four. The off list keeps the first of two equal names and skips unknown names and
        // non-strings, so five entries become two, in their original order.
        const PlayErrors e = PlayErrors::fromJson(json(R"({
            "on": true,
            "texts": {"limit": "  Too many devices  ", "nope": "ignored", "server": "   ",
                      "expired": null},
            "off": ["stream", "stream", "bogus", 5, "offline"]})"));
        QVERIFY(e.on);
        QCOMPARE(e.texts, (QMap<QString, QString>{{"limit", "Too many devices"}}));
        QCOMPARE(e.off, QStringList({"stream", "offline"}));
        QCOMPARE(PlayErrors::fromJson(e.toJson()), e);

        QVERIFY(!PlayErrors::fromJson(json(R"({"on":"true"})")).on);
        const PlayErrors none = PlayErrors::fromJson(json("[1]"));
        QVERIFY(!none.on && none.texts.isEmpty() && none.off.isEmpty());
    }

    // Three of the eight entries survive. An id may be a whole number or its text, so "2" is kept,
    // while "x", 4.5 and a missing id drop the entry, as does an empty url. Backups are cleaned
    // one by one: " b " is trimmed, 7 becomes "7", and the empty string and null go.
    void hosts() {
        const auto hosts = PanelHost::listFromJson(json(R"([
            {"id": 1, "url": "a.example.com", "backups": [" b ", "", 7, null]},
            {"id": "2", "url": "c.example.com", "backups": "d"},
            {"id": "x", "url": "skipped"},
            {"id": 4.5, "url": "skipped"},
            {"url": "skipped"},
            {"id": 5, "url": ""},
            "not an object",
            {"id": 6, "url": "e.example.com"}])"));
        QCOMPARE(hosts.size(), 3);
        QCOMPARE(hosts[0], (PanelHost{1, "a.example.com", {"b", "7"}}));
        // Backups that are not a list cost the host only its backups, not its place.
        QCOMPARE(hosts[1], (PanelHost{2, "c.example.com", {}}));
        QCOMPARE(hosts[2].id, 6);
        QVERIFY(PanelHost::listFromJson(json(R"({"id":1,"url":"u"})")).isEmpty());
    }

    // toJson leaves the hosts out, so a copy read back from it has none. Whoever restores one must
    // put the hosts back, as done here, before it equals the original.
    void resellerInfoKeepsItsHostsOutOfStorage() {
        const auto info = ResellerInfo::fromJson(
            json(R"({"status":"active","hosts":[{"id":1,"url":"a"}],"support":"+2010",
                     "logo":"l"})")
                .toObject());
        QCOMPARE(info.status, QString("active"));
        QCOMPARE(info.hosts.size(), 1);
        QVERIFY(!info.toJson().contains("hosts"));
        ResellerInfo stored = ResellerInfo::fromJson(info.toJson());
        QVERIFY(stored.hosts.isEmpty());
        stored.hosts = info.hosts;
        QCOMPARE(stored, info);
    }

    // Each section follows the rules of its own type inside the larger object: a notice with two
    // empty texts is absent, and the number 1 does not switch pair on.
    void config() {
        const auto c = PanelConfig::fromJson(json(R"({
            "login_message": {"title": "Sign in", "text": "Use your code"},
            "notice": {"title": "", "text": ""},
            "welcome": {"image": "w"},
            "home_greeting": {"text": "Hello"},
            "manual_host": "true",
            "update": {"mode": "optional", "url": "u"},
            "matches": true,
            "pair": 1,
            "play_errors": {"on": true, "off": ["banned"]}})")
                                                 .toObject());
        QCOMPARE(c.login, (PanelMessage{"Sign in", "Use your code"}));
        QVERIFY(!c.notice);
        QCOMPARE(c.welcome->image, QString("w"));
        QCOMPARE(c.home->text, QString("Hello"));
        QVERIFY(!c.manualHost); // a text "true" is not the boolean
        QVERIFY(c.update && !c.update->force);
        QVERIFY(c.matches);
        QVERIFY(!c.pair);
        QVERIFY(c.playErrors.on);
        QCOMPARE(c.playErrors.off, QStringList{"banned"});

        const auto empty = PanelConfig::fromJson({});
        QVERIFY(!empty.login && !empty.update && !empty.manualHost && !empty.playErrors.on);
    }

    // Numbers may come as text ("2"), as integers or as whole reals (67.0), and the note loses its
    // surrounding blanks and line break.
    void matchItem() {
        const auto m = MatchItem::fromJson(json(R"({
            "league": "الدوري", "home": "الأهلي", "away": "الزمالك", "status": "مباشر",
            "st": "2H", "league_en": "League", "home_en": "", "away_en": "Zamalek",
            "note": "  beIN 1 \n", "hg": "2", "ag": 1, "min": 67.0, "live": true,
            "ts": "1700000000"})")
                                               .toObject());
        QCOMPARE(m.home, QString("الأهلي"));
        QCOMPARE(m.note, QString("beIN 1"));
        QCOMPARE(m.homeGoals, 2);
        QCOMPARE(m.awayGoals, 1);
        QCOMPARE(m.minute, 67);
        QVERIFY(m.live);
        QCOMPARE(m.kickoff, utc(1700000000));
        QVERIFY(!m.notStarted());

        // Each text is replaced by its English form when there is one, and the English fields are
        // then cleared. An empty home_en and a missing status_en both leave the Arabic text
        // standing.
        const MatchItem en = MatchItem::inLanguage(m, "en");
        QCOMPARE(en.league, QString("League"));
        QCOMPARE(en.home, QString("الأهلي")); // no English name: the Arabic one
        QCOMPARE(en.away, QString("Zamalek"));
        QCOMPARE(en.status, QString("مباشر"));
        QVERIFY(en.leagueEn.isEmpty() && en.awayEn.isEmpty() && en.statusEn.isEmpty());
        // Asking for Arabic changes nothing, so the English fields are still filled in the result.
        QCOMPARE(MatchItem::inLanguage(m, "ar"), m);
    }

    // A fraction is refused, not rounded: 7.5 gives no number, although matchItem accepts 67.0
    // because it is whole.
    void matchNumbers_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("number");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false << qint64(0);
        QTest::newRow("null") << json("null") << false << qint64(0);
        QTest::newRow("number") << json("45") << true << qint64(45);
        QTest::newRow("text") << json("\"12\"") << true << qint64(12);
        QTest::newRow("real") << json("7.5") << false << qint64(0);
        QTest::newRow("words") << json("\"abc\"") << false << qint64(0);
        QTest::newRow("bool") << json("true") << false << qint64(0);
    }
    void matchNumbers() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        QFETCH(qint64, number);
        QJsonObject o;
        // Undefined marks the row where the key is left out altogether; the null row does store
        // "hg", with null in it.
        if (!value.isUndefined())
            o.insert("hg", value);
        const auto goals = MatchItem::fromJson(o).homeGoals;
        QCOMPARE(goals.has_value(), present);
        if (present)
            QCOMPARE(*goals, number);
    }

    // Zero can stand for "absent" because a time must be positive: 0 and -5 are refused, and 1 is
    // the smallest value accepted.
    void matchTimes_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("seconds"); // 0: absent
        QTest::newRow("number") << json("1700000000") << qint64(1700000000);
        QTest::newRow("text") << json("\"1700000000\"") << qint64(1700000000);
        QTest::newRow("one") << json("1") << qint64(1);
        QTest::newRow("zero") << json("0") << qint64(0);
        QTest::newRow("negative") << json("-5") << qint64(0);
        QTest::newRow("words") << json("\"soon\"") << qint64(0);
        QTest::newRow("real") << json("1.5") << qint64(0);
    }
    void matchTimes() {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, seconds);
        const auto time = MatchItem::timeOf(value);
        QCOMPARE(time.has_value(), seconds > 0);
        if (time) {
            QCOMPARE(*time, utc(seconds));
            // Date-times compare equal when they name the same moment, whatever their zone, so UTC
            // needs a check of its own.
            QCOMPARE(time->timeSpec(), Qt::UTC);
        }
    }

    // Items that are not objects are skipped, so four entries give two matches. Both status codes,
    // "NS" and "TBD", count as not started, and the text "true" does not set error.
    void matchDay() {
        const auto day = MatchDay::fromJson(json(R"({
            "on": true, "error": "true", "updated": "1700000100",
            "matches": [{"st": "NS"}, 3, null, {"st": "TBD"}]})")
                                                .toObject());
        QVERIFY(day.on);
        QVERIFY(!day.error);
        QCOMPARE(day.updated, utc(1700000100));
        QCOMPARE(day.matches.size(), 2);
        QVERIFY(day.matches[0].notStarted() && day.matches[1].notStarted());
        QVERIFY(day.matches[0].league.isEmpty() && !day.matches[0].kickoff);

        // Every value here has the wrong type or is out of range: 1 is no boolean, {} is no list
        // and 0 is no time. All of them fall back to off, empty or absent.
        const auto off =
            MatchDay::fromJson(json(R"({"on":1,"matches":{},"updated":0})").toObject());
        QVERIFY(!off.on && off.matches.isEmpty() && !off.updated);
    }
};

// Runs the slots with a core application only, so no display is needed. The .moc include has to
// follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPanelRecords)
#include "tst_panel_records.moc"
