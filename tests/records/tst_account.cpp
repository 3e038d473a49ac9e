/*
 * Checks how an account cleans up its server addresses, reads itself from JSON, writes itself back
 * and compares its addresses with those of another account. The *_data slots fill tables, and Qt
 * Test runs the slot of the same base name once per row, fetching columns by name, so column names
 * and types must match in both. The remaining slots build accounts directly and check one rule
 * group each. They share no state, so slots can be run singly or in another order. Expected
 * addresses are in normalised form, which the JSON round trip, the list of servers and the
 * comparison all build on.
 */
#include "models/account.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object here, which
// an account then reads as having no fields at all.
QJsonObject obj(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestAccount : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs an address as typed with its normal form. The normal form is also fed back
    // in, so it must itself be a valid input that comes out unchanged.
    void normalizeServer_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normal");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("bare host, port, slash, blanks") << "  tvhost:8080/ "
                                                        << "http://tvhost:8080";
        QTest::newRow("bare host with slash") << "tvhost/"
                                              << "http://tvhost";
        QTest::newRow("https, upper case, path, query") << "https://TVHOST/get.php?u=1"
                                                        << "https://tvhost";
        // A port is dropped only when it is the default of the address's own scheme: 80 for http
        // and 443 for https. The next three rows cover the other pairings, where dropping the port
        // would point to a different server.
        QTest::newRow("explicit default http port") << "http://tvhost:80"
                                                    << "http://tvhost";
        QTest::newRow("explicit default https port") << "https://tvhost:443/"
                                                     << "https://tvhost";
        QTest::newRow("443 on http is kept") << "http://tvhost:443"
                                             << "http://tvhost:443";
        QTest::newRow("80 on https is kept") << "https://tvhost:80"
                                             << "https://tvhost:80";
        // Only scheme, host and port survive. The user info u:p, the path and the fragment go,
        // which leaves tv.example.com and port 25461.
        QTest::newRow("user info and fragment") << "http://u:p@tv.example.com:25461/x#y"
                                                << "http://tv.example.com:25461";
        QTest::newRow("ip address") << "10.0.0.7:8000"
                                    << "http://10.0.0.7:8000";
        // The brackets must stay, or the colons of the address could not be told from the one
        // before the port.
        QTest::newRow("ipv6") << "http://[::1]:8080/"
                              << "http://[::1]:8080";
        QTest::newRow("capitalised scheme") << "Http://tv.example.com:8080"
                                            << "http://tv.example.com:8080";
        QTest::newRow("upper-case https scheme") << "HTTPS://tv.example.com/"
                                                 << "https://tv.example.com";
        QTest::newRow("mixed-case scheme, default port") << " hTtP://TV:80 "
                                                         << "http://tv";
        QTest::newRow("another scheme is a host") << "ftp://tv"
                                                  << "http://ftp";
        QTest::newRow("no host keeps text without trailing slashes") << "http:///a//"
                                                                     << "http:///a";
        QTest::newRow("already normal") << "http://tvhost:8080"
                                        << "http://tvhost:8080";
    }
    void normalizeServer() {
        QFETCH(QString, text);
        QFETCH(QString, normal);
        QCOMPARE(Account::normalizeServer(text), normal);
        // Normalising twice must equal normalising once. Stored accounts are read through the same
        // rules again, so an address that changed on the second pass would break the round trips
        // below.
        QCOMPARE(Account::normalizeServer(normal), normal);
    }

    void constructionNormalises() {
        // Every address field passes through the same rules. The two blank backups are dropped, so
        // four entries become two, and b1:80 loses its default port.
        const Account a({.id = "a1",
                         .server = "tvhost:8080/",
                         .primary = " MAIN ",
                         .backups = {" ", "", "b1:80", "https://b2/"}});
        QCOMPARE(a.server(), "http://tvhost:8080");
        QCOMPARE(a.primary(), "http://main");
        QCOMPARE(a.backups(), QStringList({"http://b1", "https://b2"}));
        QCOMPARE(a.fromPanel(), false);
        // Numbers that were not given are empty optionals, not 0.
        QVERIFY(!a.dnsId());
        QVERIFY(!a.rid());
        // A primary that was not given stays empty. It is not filled in from the server.
        QVERIFY(Account({.server = "x"}).primary().isEmpty());
    }

    void fromJson_data() {
        QTest::addColumn<QJsonObject>("json");
        // An invalid QVariant marks a number that must be absent, which keeps 0 free as a real
        // value.
        QTest::addColumn<QVariant>("dnsId");
        QTest::addColumn<QVariant>("rid");
        QTest::addColumn<bool>("fromPanel");
        QTest::addColumn<QStringList>("backups");
        QTest::newRow("numbers") << obj(R"({"dnsId": 12, "rid": 3, "fromPanel": true})")
                                 << QVariant(12ll) << QVariant(3ll) << true << QStringList();
        QTest::newRow("numeric texts") << obj(R"({"dnsId": "12", "rid": " 4 "})") << QVariant(12ll)
                                       << QVariant(4ll) << false << QStringList();
        // A fraction counts as unreadable. 1.5 gives no value instead of being cut to 1.
        QTest::newRow("not numbers") << obj(R"({"dnsId": "abc", "rid": 1.5})") << QVariant()
                                     << QVariant() << false << QStringList();
        // Only the JSON value true sets the flag. The text "true" and the number 1 leave it false.
        QTest::newRow("fromPanel only for the boolean")
            << obj(R"({"fromPanel": "true"})") << QVariant() << QVariant() << false
            << QStringList();
        QTest::newRow("fromPanel 1")
            << obj(R"({"fromPanel": 1})") << QVariant() << QVariant() << false << QStringList();
        QTest::newRow("backups: blanks dropped, default port dropped")
            << obj(R"({"backups": ["  ", "", "tv2.example:80"]})") << QVariant() << QVariant()
            << false << QStringList({"http://tv2.example"});
        // A null element reads as an empty text and so goes the same way as a blank one.
        QTest::newRow("backups: null elements dropped")
            << obj(R"({"backups": [null, "b:9000"]})") << QVariant() << QVariant() << false
            << QStringList({"http://b:9000"});
        // A single text is not wrapped into a list of one; it is ignored.
        QTest::newRow("backups not a list")
            << obj(R"({"backups": "b1"})") << QVariant() << QVariant() << false << QStringList();
    }
    void fromJson() {
        QFETCH(QJsonObject, json);
        QFETCH(QVariant, dnsId);
        QFETCH(QVariant, rid);
        QFETCH(bool, fromPanel);
        QFETCH(QStringList, backups);
        const Account a = Account::fromJson(json);
        // Presence is compared first. QCOMPARE leaves the slot on a mismatch, so the dereference
        // below is reached only when the optional holds a value.
        QCOMPARE(a.dnsId().has_value(), dnsId.isValid());
        if (dnsId.isValid())
            QCOMPARE(*a.dnsId(), dnsId.toLongLong());
        QCOMPARE(a.rid().has_value(), rid.isValid());
        if (rid.isValid())
            QCOMPARE(*a.rid(), rid.toLongLong());
        QCOMPARE(a.fromPanel(), fromPanel);
        QCOMPARE(a.backups(), backups);
    }

    // A field of another type does not spoil the record: the number 7 becomes "7", null becomes an
    // empty text and a blank primary becomes empty.
    void fromJsonReadsTextsTolerantly() {
        const Account a = Account::fromJson(
            obj(R"({"id": 7, "name": null, "server": "TV:80/", "username": "u", "password": 1234,
                    "primary": "  "})"));
        QCOMPARE(a.id(), "7");
        QCOMPARE(a.name(), "");
        QCOMPARE(a.server(), "http://tv");
        QCOMPARE(a.password(), "1234");
        QCOMPARE(a.primary(), "");
        const Account empty = Account::fromJson(QJsonObject());
        QVERIFY(empty.server().isEmpty());
        // Even an account without addresses lists one server, the empty text, so the list has an
        // element to take.
        QCOMPARE(empty.servers(), QStringList({""}));
    }

    void toJsonWritesTheFixedKeysAndReadsBack() {
        const Account bare(
            {.id = "a", .name = "n", .server = "s", .username = "u", .password = "p"});
        const QJsonObject j = bare.toJson();
        // QJsonObject keeps its keys sorted, hence the alphabetical order. The keys primary and
        // backups are left out while they are empty.
        QCOMPARE(j.keys(), QStringList({"dnsId", "fromPanel", "id", "name", "password", "rid",
                                        "server", "username"}));
        // The key is written with null instead of being left out. A missing key would give an
        // undefined value, for which isNull() is false.
        QVERIFY(j.value("dnsId").isNull());
        QVERIFY(j.value("rid").isNull());
        QCOMPARE(j.value("fromPanel"), QJsonValue(false));
        QCOMPARE(Account::fromJson(j), bare);

        // The server b1 differs from the primary and is also one of the backups. Both places must
        // survive the round trip.
        const Account full({.id = "a",
                            .name = "n",
                            .server = "b1",
                            .username = "u",
                            .password = "p",
                            .dnsId = 12,
                            .fromPanel = true,
                            .rid = 9,
                            .primary = "main",
                            .backups = {"b1", "b2:8080"}});
        const QJsonObject fj = full.toJson();
        QCOMPARE(fj.value("dnsId"), QJsonValue(12));
        QCOMPARE(fj.value("primary"), QJsonValue("http://main"));
        QCOMPARE(fj.value("backups").toArray().size(), 2);
        QCOMPARE(Account::fromJson(fj), full);
        // Through the text form as well, as the store keeps it.
        QCOMPARE(Account::fromJson(QJsonDocument::fromJson(QJsonDocument(fj).toJson()).object()),
                 full);
    }

    void serversPutsTheMainAddressFirstWithoutRepeats() {
        // The main address is the primary, or the server when no primary is set. The backups
        // follow in their order without those already listed, so main, b1, main, b2, b1 shrinks to
        // three.
        const Account onMain({.server = "main", .backups = {"b1", "main", "b2", "b1"}});
        QCOMPARE(onMain.servers(), QStringList({"http://main", "http://b1", "http://b2"}));
        // The account is currently on b2, but its primary still leads the list, and b2 keeps its
        // place among the backups.
        const Account onBackup({.server = "b2", .primary = "main", .backups = {"b1", "b2"}});
        QCOMPARE(onBackup.mainServer(), "http://main");
        QCOMPARE(onBackup.servers(), QStringList({"http://main", "http://b1", "http://b2"}));
    }

    // Two accounts match when their lists from servers() are equal. The address currently in use
    // does not matter, but the main address, the order and the number of backups do.
    void sameServers() {
        const Account a({.server = "main", .backups = {"b1", "b2"}});
        // With b1 in use and main as primary, the other account also lists main, b1, b2.
        QVERIFY(
            a.sameServers(Account({.server = "b1", .primary = "main", .backups = {"b1", "b2"}})));
        QVERIFY(a.sameServers(Account({.server = "MAIN:80/", .backups = {"b1:80", "b2"}})));
        QVERIFY(!a.sameServers(Account({.server = "main", .backups = {"b2", "b1"}})));
        QVERIFY(!a.sameServers(Account({.server = "main", .backups = {"b1"}})));
        QVERIFY(!a.sameServers(Account({.server = "other", .backups = {"b1", "b2"}})));
    }

    void copyWithKeepsIdentityAndAppliesTheRulesAgain() {
        const Account a({.id = "a",
                         .name = "n",
                         .server = "main",
                         .username = "u",
                         .password = "p",
                         .dnsId = 3,
                         .fromPanel = true,
                         .rid = 4,
                         .backups = {"b1"}});
        const Account moved = a.copyWith("main", "B1:80/");
        QCOMPARE(moved.server(), "http://b1");
        QCOMPARE(moved.primary(), "http://main");
        QCOMPARE(moved.backups(), QStringList({"http://b1"}));
        QCOMPARE(moved.id(), a.id());
        QCOMPARE(moved.name(), a.name());
        QCOMPARE(moved.username(), a.username());
        QCOMPARE(moved.password(), a.password());
        QCOMPARE(moved.dnsId(), a.dnsId());
        QCOMPARE(moved.fromPanel(), a.fromPanel());
        QCOMPARE(moved.rid(), a.rid());
        // An empty primary clears the old one, and a given list replaces the backups, with blanks
        // dropped as in the constructor.
        const Account back = moved.copyWith("", "main", QStringList({" ", "b3"}));
        QCOMPARE(back.primary(), "");
        QCOMPARE(back.server(), "http://main");
        QCOMPARE(back.backups(), QStringList({"http://b3"}));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAccount)
#include "tst_account.moc"
