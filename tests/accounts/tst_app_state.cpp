#include "app_state_fixture.h"
#include "services/accounts/personal_library.h"

#include <QJsonDocument>
#include <QPromise>
#include <QSignalSpy>
#include <memory>
#include <vector>

using B = FakeXtreamServer::Behaviour;
using namespace std::chrono_literals;

namespace {

// A keyring that answers only when the test says so: how many reads wait at the same time.
class HeldKeyring : public CredentialStore {
public:
    using CredentialStore::CredentialStore;
    // One promise for each read() in the order of the calls. Answered promises stay in the list,
    // so its size counts the reads so far: 3 after the first round for three accounts, 6 after the
    // second.
    QList<std::shared_ptr<QPromise<CredentialResult>>> waiting;

    QFuture<CredentialResult> read(const QString&) override {
        // QPromise can only be moved, so a shared pointer lets the list hold it. The list also
        // keeps it alive: a promise destroyed unfinished would cancel the future its reader waits
        // on.
        auto promise = std::make_shared<QPromise<CredentialResult>>();
        promise->start();
        waiting << promise;
        return promise->future();
    }
    // Gives the same result to every read from index from onwards. The caller passes the index of
    // the first unanswered read, since a finished promise takes no further result: answer(0) for
    // the first round, answer(3) for the next.
    void answer(int from, const CredentialResult& result) {
        for (int i = from; i < waiting.size(); ++i) {
            waiting[i]->addResult(result);
            waiting[i]->finish();
        }
    }
};

// What replaces (or keeps) the current account's client.
enum ClientCause { Moved, Renamed, KeyringLate, OtherMadeCurrent, SameAssignment };

} // namespace

class TestAppState : public QObject {
    Q_OBJECT

private slots:
    // Each property tells its own changes: what an operation changes wakes its signal, and
    // nothing else does (a library change wakes none of them).
    void eachPropertyTellsOnlyItsOwnChanges_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("woken");
        QTest::newRow("favourite") << "favourite" << QStringList{};
        QTest::newRow("rename another") << "rename" << QStringList{"accountsChanged"};
        QTest::newRow("remove another") << "remove" << QStringList{"accountsChanged"};
        QTest::newRow("switch") << "switch" << QStringList{"currentChanged"};
        QTest::newRow("pairing offered") << "pair" << QStringList{"pairOfferedChanged"};
        QTest::newRow("same configuration") << "config" << QStringList{};
    }
    void eachPropertyTellsOnlyItsOwnChanges() {
        QFETCH(QString, action);
        QFETCH(QStringList, woken);
        AppStateFixture f;
        AccountSession* session = f.state->session();
        PanelSync* panel = f.state->panel();
        f.wait(session->login(f.account("a")).future());
        f.wait(session->login(f.account("b")).future());
        f.wait(panel->loadPanelInfo().future());
        QTest::qWait(20); // the sign-ins' reports and notices are behind us

        std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
        const auto spy = [&](auto* object, const char* name, auto signal) {
            spies.emplace_back(name, std::make_unique<QSignalSpy>(object, signal));
        };
        spy(session, "currentChanged", &AccountSession::currentChanged);
        spy(session, "accountsChanged", &AccountSession::accountsChanged);
        spy(session, "userInfoChanged", &AccountSession::userInfoChanged);
        spy(session, "passwordsUnreadChanged", &AccountSession::passwordsUnreadChanged);
        spy(panel, "supportNumberChanged", &PanelSync::supportNumberChanged);
        spy(panel, "brandLogoChanged", &PanelSync::brandLogoChanged);
        spy(panel, "manualHostChanged", &PanelSync::manualHostChanged);
        spy(panel, "pairOfferedChanged", &PanelSync::pairOfferedChanged);
        spy(panel, "matchesOfferedChanged", &PanelSync::matchesOfferedChanged);

        const Account a = session->accounts().first();
        if (action == "favourite") {
            session->library()->toggleFavorite(SavedItem{"movie", "1", "Film", {}, {}});
        } else if (action == "rename") {
            f.wait(session->edit("a", "Renamed", a.server(), "alice", "").future());
        } else if (action == "remove") {
            f.wait(session->remove(a).future());
        } else if (action == "switch") {
            f.wait(session->switchTo(a).future());
        } else {
            if (action == "pair")
                f.panel.setAnswer("config", QJsonObject{{"pair", true}});
            f.wait(panel->loadPanelInfo().future());
        }
        QTest::qWait(20);

        QStringList fired;
        for (const auto& [name, recorded] : spies)
            if (recorded->count() > 0)
                fired << name;
        QCOMPARE(fired, woken);
    }

    void signingInAgainReplacesTheAccountAtTheEnd() {
        AppStateFixture f;
        QSignalSpy spy(f.state->session(), &AccountSession::accountsChanged);
        f.wait(f.state->session()->login(f.account("a")).future());
        QVERIFY(spy.count() >= 1);
        f.wait(f.state->session()->login(f.account("b")).future());
        Account renamed({.id = "a",
                         .name = "Renamed",
                         .server = f.server.address(0),
                         .username = "alice",
                         .password = "secret"});
        f.wait(f.state->session()->login(renamed).future());
        QCOMPARE(f.ids(), (QStringList{"b", "a"}));
        QCOMPARE(f.state->session()->current()->name(), QString("Renamed"));
        QVERIFY(f.state->session()->userInfo().has_value());
        // The fake (and the demo built on it) is active until a date still to come.
        QVERIFY(f.state->session()->userInfo()->expDate > QDateTime::currentDateTime());
        QVERIFY(f.prefs->contains("userInfo_a"));
        // A user-added account is reported to the panel.
        QTRY_VERIFY(f.panelActions().contains("report"));
    }

    void aFailedSignInChangesNothing() {
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a")).future());
        const QString storedBefore = f.prefs->value("accounts").toString();
        QCOMPARE(f.failure(f.state->session()->login(f.account("x", 0, "alice", "wrong")).future()),
                 QString("invalidLogin"));
        f.server.setBehaviourAll(B::Refuse);
        QCOMPARE(f.failure(f.state->session()->login(f.account("y")).future()),
                 QString("connectionError"));
        QCOMPARE(f.ids(), QStringList{"a"});
        QCOMPARE(f.state->session()->currentId(), QString("a"));
        QCOMPARE(f.prefs->value("accounts").toString(), storedBefore);
    }

    void hostCodeSignsInOnTheHostThatAnswers() {
        AppStateFixture f;
        f.panel.setAnswer(
            "code",
            QJsonObject{
                {"hosts",
                 QJsonArray{QJsonObject{{"id", 1}, {"url", FakeXtreamServer::refusingAddress()}},
                            QJsonObject{{"id", 2}, {"url", f.server.address(1)}}}},
                {"rid", 7},
                {"support", "+100"},
                {"logo", "http://logo.test/l.png"}});
        f.wait(f.state->panel()->loginWithCode("alice", "secret", "ABC", "").future());
        const Account current = *f.state->session()->current();
        QCOMPARE(current.server(), f.server.address(1));
        QCOMPARE(current.dnsId(), std::optional<qint64>(2));
        QCOMPARE(current.rid(), std::optional<qint64>(7));
        QCOMPARE(current.name(), QString("alice"));
        QCOMPARE(f.state->panel()->supportNumber(), QString("+100"));
        QCOMPARE(f.state->panel()->brandLogo(), QString("http://logo.test/l.png"));
    }

    void hostCodeFailures() {
        AppStateFixture f;
        // One host refuses the account, the other never answers: the refusal decides.
        f.server.setBehaviour(0, B::Unauthorized);
        f.server.setBehaviour(1, B::Hang);
        f.panel.setAnswer(
            "code",
            QJsonObject{{"hosts", QJsonArray{QJsonObject{{"id", 1}, {"url", f.server.address(0)}},
                                             QJsonObject{{"id", 2}, {"url", f.server.address(1)}}}},
                        {"rid", 9},
                        {"support", "+900"}});
        QCOMPARE(
            f.failure(f.state->panel()->loginWithCode("alice", "secret", "ABC", "TV").future()),
            QString("invalidLogin"));
        // The reseller's entry is kept even though nobody could sign in.
        QCOMPARE(f.state->panel()->resellers().value(9).support, QString("+900"));
        QVERIFY(f.state->session()->accounts().isEmpty());

        f.panel.setAnswer("code", QJsonObject{{"hosts", QJsonArray{}}});
        QCOMPARE(f.failure(f.state->panel()->loginWithCode("alice", "secret", "ABC", "").future()),
                 QString("connectionError"));
        f.panel.setAnswer("code", QJsonObject{{"error", "code_invalid"}});
        QCOMPARE(f.failure(f.state->panel()->loginWithCode("alice", "secret", "ABC", "").future()),
                 QString("codeInvalid"));
    }

    void panelAssignsAPlaylistToADeviceWithoutAccounts() {
        AppStateFixture f;
        f.assign({AppStateFixture::playlist("p1", f.server.address(0))});
        QCOMPARE(f.wait(f.state->panel()->applyAssigned().future()), true);
        QCOMPARE(f.state->session()->currentId(), QString("panel-p1"));
        QVERIFY(f.state->session()->current()->fromPanel());

        AppStateFixture g;
        g.assign({AppStateFixture::playlist("p2", g.server.address(0), {}, "wrong")});
        QCOMPARE(g.wait(g.state->panel()->applyAssigned().future()), false);
        QCOMPARE(g.ids(), QStringList{"panel-p2"});
        QVERIFY(!g.state->session()->hasCurrent());
    }

    void stalePanelAccounts() {
        AppStateFixture f;
        f.assign({AppStateFixture::playlist("p1", f.server.address(0))});
        QVERIFY(f.wait(f.state->panel()->applyAssigned().future()));
        // No longer assigned, but the only and current account: it stays.
        f.assign({});
        f.wait(f.state->panel()->applyAssigned().future());
        QCOMPARE(f.ids(), QStringList{"panel-p1"});

        f.wait(f.state->session()->login(f.account("u1")).future());
        f.wait(f.state->session()->switchTo(f.state->session()->accounts().first()).future());
        QCOMPARE(f.state->session()->currentId(), QString("panel-p1"));
        f.wait(f.state->panel()->applyAssigned().future());
        QCOMPARE(f.ids(), QStringList{"u1"});
        QCOMPARE(f.state->session()->currentId(), QString("u1"));
    }

    void panelAccountStaysOnItsBackup() {
        AppStateFixture f;
        f.server.setBehaviour(0, B::Refuse);
        const QJsonObject p =
            AppStateFixture::playlist("p1", f.server.address(0), {f.server.address(1)});
        f.assign({p});
        QVERIFY(f.wait(f.state->panel()->applyAssigned().future()));
        QCOMPARE(f.state->session()->current()->server(), f.server.address(1));
        QCOMPARE(f.state->session()->current()->primary(), f.server.address(0));

        f.server.setBehaviour(0, B::Answer);
        const QString storedBefore = f.prefs->value("accounts").toString();
        f.assign({p}); // main address first again
        QCOMPARE(f.wait(f.state->panel()->applyAssigned().future()), false);
        QCOMPARE(f.state->session()->current()->server(), f.server.address(1));
        QCOMPARE(f.prefs->value("accounts").toString(), storedBefore);
    }

    void currentWorks_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("serverBehaviour");
        QTest::addColumn<int>("panelBehaviour");
        QTest::addColumn<bool>("works");
        const int answer = int(B::Answer);
        const int panelAnswers = int(FakePanel::Behaviour::Answer);
        const int panelRefuses = int(FakePanel::Behaviour::Refuse);
        QTest::newRow("active") << "Active" << answer << panelAnswers << true;
        // A server that sends no status text is not held against the account.
        QTest::newRow("empty status") << "" << answer << panelAnswers << true;
        QTest::newRow("expired") << "Expired" << answer << panelAnswers << false;
        QTest::newRow("wrong password")
            << "Active" << int(B::Unauthorized) << panelAnswers << false;
        QTest::newRow("dead server, network up")
            << "Active" << int(B::Refuse) << panelAnswers << false;
        // Differs from the row before only in the panel, which refuses as well. When nothing can
        // be reached the network is taken to be down, so the account still counts as working.
        QTest::newRow("offline") << "Active" << int(B::Refuse) << panelRefuses << true;
        // The server can be reached but its reply is no account data, so being offline is no
        // excuse here.
        QTest::newRow("server sends html") << "Active" << int(B::Html) << panelAnswers << false;
    }

    void currentWorks() {
        QFETCH(QString, status);
        QFETCH(int, serverBehaviour);
        QFETCH(int, panelBehaviour);
        QFETCH(bool, works);
        AppStateFixture f;
        f.server.addAccount("bob", "pw", QJsonObject{{"status", status}});
        f.wait(f.state->session()->login(f.account("b", 0, "bob", "pw")).future());
        f.server.setBehaviourAll(B(serverBehaviour));
        f.panel.setBehaviour(0, FakePanel::Behaviour(panelBehaviour));
        QCOMPARE(f.wait(f.state->session()->currentWorks().future()), works);
    }

    void currentWorksWithoutPanelOrAccount() {
        AppStateFixture f(false);
        QCOMPARE(f.wait(f.state->session()->currentWorks().future()), false); // no account at all
        f.wait(f.state->session()->login(f.account("a")).future());
        f.server.setBehaviourAll(B::Refuse);
        QCOMPARE(f.wait(f.state->session()->currentWorks().future()),
                 true); // cannot tell: assume offline
        QVERIFY(f.panel.requests().isEmpty());
    }

    void removingAccounts() {
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a")).future());
        f.wait(f.state->session()->login(f.account("b")).future());
        f.state->session()->library()->toggleFavorite(SavedItem{"movie", "1", "M", {}, {}});
        QVERIFY(f.prefs->contains("favorites_b"));
        f.prefs->setValue("locked_b", R"({"movie":["7"]})"); // categories locked by hand
        f.wait(f.state->session()->remove(*f.state->session()->current()).future());
        QCOMPARE(f.state->session()->currentId(), QString("a"));
        QCOMPARE(f.prefs->value("currentAccount").toString(), QString("a"));
        QVERIFY(!f.prefs->contains("favorites_b"));
        QVERIFY(!f.prefs->contains("locked_b"));
        QVERIFY(!f.prefs->contains("userInfo_b"));
        QTRY_VERIFY(f.panelActions().contains("remove"));

        f.wait(f.state->session()->remove(*f.state->session()->current()).future());
        QVERIFY(!f.state->session()->hasCurrent());
        QVERIFY(!f.prefs->contains("currentAccount"));
        QVERIFY(f.state->session()->accounts().isEmpty());
        f.restart();
        QVERIFY(f.state->session()->accounts().isEmpty());
    }

    void removingAnAccountDeletesItsPassword() {
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a")).future());
        QCOMPARE(f.stored("a"), QString("done:secret"));
        f.wait(f.state->session()->remove(*f.state->session()->current()).future());
        QCOMPARE(f.stored("a"), QString("missing"));
    }

    // Downloads keep stream addresses without credentials: the accounts make them whole on the
    // account's current server, and tell when an account is gone so its downloads stop.
    void streamAddressesOfKeptDownloads() {
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a")).future());
        QSignalSpy removed(f.state->session(), &AccountSession::accountRemoved);
        const QString kept = "http://old-host:8080/movie/7.mkv";
        QCOMPARE(
            f.state->session()->streamAddress("a", kept),
            std::optional(f.state->session()->current()->server() + "/movie/alice/secret/7.mkv"));
        QVERIFY(!f.state->session()->streamAddress("other", kept));
        f.wait(f.state->session()->remove(*f.state->session()->current()).future());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toString(), QString("a"));
        QVERIFY(!f.state->session()->streamAddress("a", kept));
    }

    void aFailedPasswordReadIsNeverWrittenOver() {
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a")).future());
        f.wait(f.state->session()->login(f.account("b")).future());
        // The secret service is too slow at the next start: the read fails, it is not "absent".
        f.credentialLimit = 0ms;
        f.restart();
        QCOMPARE(f.state->session()->passwordFailure("a").has_value(), true);
        QCOMPARE(f.state->session()->current()->password(), QString());
        QVERIFY(
            !f.state->session()->streamAddress("a", "http://h/movie/7.mkv")); // never without one
        f.wait(f.state->session()->login(f.account("c")).future());           // saves
        f.wait(f.state->session()
                   ->switchTo(f.state->session()->accounts().first())
                   .future()); // saves again
        QCOMPARE(f.state->session()->currentId(), QString("a"));
        // Signing in with the unread password reports the store, not a wrong password.
        f.server.clearRequests();
        try {
            f.wait(f.state->session()->currentWorks().future());
            QFAIL("currentWorks answered without a password");
        } catch (const PasswordUnavailable& e) {
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(f.server.requests().isEmpty());

        // Once the store answers, the password is read again and nothing was lost.
        f.credentials->setJobLimit(10s);
        QCOMPARE(f.stored("a"), QString("done:secret"));
        QCOMPARE(f.wait(f.state->session()->currentWorks().future()), true);
        QCOMPARE(f.state->session()->current()->password(), QString("secret"));
        QVERIFY(!f.state->session()->passwordFailure("a"));
        f.wait(f.state->session()
                   ->switchTo(*f.state->session()->current())
                   .future()); // now c's password is kept too
        f.credentialLimit = 10s;
        f.restart();
        QCOMPARE(f.state->session()->accounts().size(), 3);
        for (const Account& a : f.state->session()->accounts())
            QCOMPARE(a.password(), QString("secret"));
    }

    // A keyring that hangs is asked for every password at once, at start and when asked again,
    // so the wait is one time limit, not one per account.
    void aHungKeyringIsAskedForEveryPasswordAtOnce() {
        AppStateFixture f;
        for (const QString id : {"a", "b", "c"})
            f.wait(f.state->session()->login(f.account(id)).future());
        HeldKeyring keyring(f.service, f.dir.filePath("credentials.json"));
        AppState again(f.prefs.get(), &keyring, f.transport.get());
        again.setPlatformId([] { return QByteArray("test-machine"); });
        QFuture<void> loaded = again.load().future();
        QTRY_COMPARE(keyring.waiting.size(), 3);
        QVERIFY(!loaded.isFinished());
        keyring.answer(0, CredentialResult::failed("the secret service did not answer"));
        f.wait(loaded);
        QVERIFY(again.session()->passwordsUnread());
        QCOMPARE(again.session()->currentId(), QString("c"));
        QCOMPARE(again.session()->current()->password(), QString());

        const auto before = again.session()->api();
        QSignalSpy changed(again.session(), &AccountSession::passwordsUnreadChanged);
        QFuture<void> retried = again.session()->readPasswordsAgain().future();
        QTRY_COMPARE(keyring.waiting.size(), 6);
        keyring.answer(3, CredentialResult::done("secret"));
        f.wait(retried);
        QVERIFY(!again.session()->passwordsUnread());
        QVERIFY(changed.count() >= 1);
        for (const Account& a : again.session()->accounts())
            QCOMPARE(a.password(), QString("secret"));
        QVERIFY(again.session()->api() !=
                before); // the current account's client has its password now
    }

    void statusOfAnEarlierAccountArrivesAfterASwitch_data() {
        QTest::addColumn<bool>("viaCurrentWorks");
        QTest::newRow("refreshUserInfo") << false;
        QTest::newRow("currentWorks") << true;
    }

    void statusOfAnEarlierAccountArrivesAfterASwitch() {
        QFETCH(bool, viaCurrentWorks);
        AppStateFixture f;
        f.server.addAccount("bob", "pw", QJsonObject{{"status", "Expired"}});
        f.wait(f.state->session()->login(f.account("b", 1, "bob", "pw")).future());
        f.wait(f.state->session()->login(f.account("a")).future());
        f.server.setDelay(0, 120); // a's address answers late
        QFuture<void> pending = viaCurrentWorks
                                    ? QFuture<void>(f.state->session()->currentWorks().future())
                                    : f.state->session()->refreshUserInfo().future();
        f.wait(f.state->session()->switchTo(f.state->session()->accounts().first()).future());
        f.wait(pending);
        QTest::qWait(50); // b's own refresh may land too; it must be b's status either way
        QCOMPARE(f.state->session()->currentId(), QString("b"));
        QCOMPARE(f.state->session()->userInfo()->status, QString("Expired"));
    }

    // Whatever replaces the current account's client tells the screens once, so that what they
    // asked of the old one is asked again; an operation that keeps the client tells nothing.
    void theScreensHearOfANewClient_data() {
        QTest::addColumn<int>("cause");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("the panel moves the playlist to another server") << int(Moved) << true;
        QTest::newRow("the panel changes the playlist") << int(Renamed) << true;
        QTest::newRow("the keyring answers late") << int(KeyringLate) << true;
        QTest::newRow("the check makes another account current") << int(OtherMadeCurrent) << true;
        QTest::newRow("the same assignment again") << int(SameAssignment) << false;
    }
    void theScreensHearOfANewClient() {
        QFETCH(int, cause);
        QFETCH(bool, replaced);
        AppStateFixture f;
        const QJsonObject p1 = AppStateFixture::playlist("p1", f.server.address(0));
        const QJsonObject p2 = AppStateFixture::playlist("p2", f.server.address(0));
        f.assign({p1, p2});
        QVERIFY(f.wait(f.state->panel()->applyAssigned().future()));
        if (cause == KeyringLate) {
            f.credentialLimit = 0ms; // the first read at start fails
            f.restart();
            QVERIFY(f.state->session()->passwordFailure("panel-p1"));
            f.credentials->setJobLimit(10s);
        }
        QTest::qWait(10); // a notice of the set-up is behind us
        QSignalSpy notices(f.state->session(), &AccountSession::clientChanged);
        const auto before = f.state->session()->api();

        QJsonObject changed = p1;
        switch (cause) {
        case Moved:
            changed["server"] = f.server.address(1);
            f.assign({changed, p2});
            f.wait(f.state->panel()->applyAssigned().future());
            break;
        case Renamed:
            changed["title"] = "Renamed";
            f.assign({changed, p2});
            f.wait(f.state->panel()->applyAssigned().future());
            break;
        case KeyringLate:
            f.wait(f.state->session()->refreshUserInfo().future());
            QCOMPARE(f.state->session()->current()->password(), QString("secret"));
            break;
        case OtherMadeCurrent:
            f.assign({p2});
            f.wait(f.state->panel()->applyAssigned().future());
            QCOMPARE(f.state->session()->currentId(), QString("panel-p2"));
            break;
        case SameAssignment:
            f.wait(f.state->panel()->applyAssigned().future());
            break;
        }
        QCOMPARE(f.state->session()->api() != before, replaced);
        if (replaced)
            QTRY_COMPARE(notices.count(), 1);
        QTest::qWait(10);
        QCOMPARE(notices.count(), replaced ? 1 : 0);
    }

    // A stored offer carries the version it was made for and counts only while the running
    // application has that version. After an update the old offer must not come up again.
    void updateOfferOnlyForItsVersion_data() {
        QTest::addColumn<QString>("updateFor");
        QTest::addColumn<bool>("offered");
        QTest::newRow("older version") << "2.9.4" << false;
        QTest::newRow("this version") << OMBRIX_VERSION << true;
    }

    void updateOfferOnlyForItsVersion() {
        QFETCH(QString, updateFor);
        QFETCH(bool, offered);
        AppStateFixture f;
        const QJsonObject info{
            {"login", QJsonObject{{"title", "Hi"}, {"text", "Welcome"}}},
            {"notice", QJsonValue::Null},
            {"welcome", QJsonValue::Null},
            {"home", QJsonValue::Null},
            {"manualHost", true},
            {"pair", "true"},
            {"matches", false},
            {"playErrors", QJsonObject{}},
            {"update", QJsonObject{{"mode", "force"}, {"title", "New"}, {"url", "http://u"}}},
            {"updateFor", updateFor}};
        f.prefs->setValue("panelInfo", QString::fromUtf8(QJsonDocument(info).toJson()));
        f.panel.setBehaviour(0, FakePanel::Behaviour::Hang);
        f.wait(f.state->panel()->loadPanelInfo().future());
        QCOMPARE(f.state->panel()->update().has_value(), offered);
        QCOMPARE(f.state->panel()->loginMessage()->title, QString("Hi"));
        QVERIFY(f.state->panel()->manualHost());
        QVERIFY(!f.state->panel()->pairOffered()); // only the JSON true switches it on
    }

    void freshPanelConfigurationIsCached() {
        AppStateFixture f;
        f.panel.setAnswer("config", QJsonObject{{"login_message", QJsonObject{{"text", "Hello"}}},
                                                {"pair", true}});
        f.wait(f.state->panel()->loadPanelInfo().future());
        QVERIFY(f.state->panel()->pairOffered());
        const QJsonObject stored =
            QJsonDocument::fromJson(f.prefs->value("panelInfo").toString().toUtf8()).object();
        QCOMPARE(stored.value("updateFor").toString(), QString(OMBRIX_VERSION));
        QCOMPARE(stored.value("pair").toBool(), true);
        QVERIFY(stored.value("update").isNull());
    }

    void syncKeepsKnownResellersAndMovesHosts() {
        AppStateFixture f;
        f.prefs->setValue(
            "resellers",
            QString::fromUtf8(QJsonDocument(QJsonObject{{"3", QJsonObject{{"status", "ok"},
                                                                          {"support", "111"},
                                                                          {"logo", ""}}}})
                                  .toJson()));
        f.restart();
        QCOMPARE(f.state->panel()->resellers().value(3).support, QString("111"));
        // A code account on host 5 of reseller 3.
        Account a({.id = "c",
                   .name = "c",
                   .server = f.server.address(0),
                   .username = "alice",
                   .password = "secret",
                   .dnsId = 5,
                   .rid = 3});
        f.wait(f.state->session()->login(a).future());
        f.panel.setAnswer(
            "resellers",
            QJsonObject{
                {"resellers",
                 QJsonObject{
                     {"3", QJsonObject{{"status", "unknown"},
                                       {"support", "x"},
                                       {"hosts", QJsonArray{QJsonObject{
                                                     {"id", 5}, {"url", f.server.address(1)}}}}}},
                     {"0", QJsonObject{{"status", "ok"}, {"support", "999"}}}}}});
        f.wait(f.state->panel()->syncWithPanel().future());
        QCOMPARE(f.state->panel()->resellers().value(3).support, QString("111"));
        QCOMPARE(f.state->panel()->resellers().value(0).support, QString("999"));
        // The host list of an "unknown" entry still moves the account to the host's address.
        QCOMPARE(f.state->session()->current()->server(), f.server.address(1));
        QVERIFY(f.state->panel()->checkRunning());
        const QStringList rids = [&] {
            for (const auto& r : f.panel.requests())
                if (r.field("action") == "resellers")
                    return r.field("rids").split(',');
            return QStringList();
        }();
        QCOMPARE(rids, (QStringList{"0", "3"}));
    }

    void syncKeepsTheDeviceOnTheBackupItUses() {
        AppStateFixture f;
        f.server.setBehaviour(0, B::Refuse);
        Account a({.id = "c",
                   .name = "c",
                   .server = f.server.address(0),
                   .username = "alice",
                   .password = "secret",
                   .dnsId = 5,
                   .backups = {f.server.address(1)}});
        f.wait(f.state->session()->login(a).future());
        QCOMPARE(f.state->session()->current()->server(), f.server.address(1));
        const QString storedBefore = f.prefs->value("accounts").toString();
        // The panel names the same host with its main address first.
        f.panel.setAnswer(
            "resellers",
            QJsonObject{
                {"resellers",
                 QJsonObject{
                     {"0", QJsonObject{
                               {"status", "ok"},
                               {"hosts", QJsonArray{QJsonObject{
                                             {"id", 5},
                                             {"url", f.server.address(0)},
                                             {"backups", QJsonArray{f.server.address(1)}}}}}}}}}});
        f.wait(f.state->panel()->syncWithPanel().future());
        QCOMPARE(f.state->session()->current()->server(), f.server.address(1));
        QCOMPARE(f.state->session()->current()->primary(), f.server.address(0));
        QCOMPARE(f.prefs->value("accounts").toString(), storedBefore);
    }

    void thePeriodicCheckAppliesAssignments() {
        AppStateFixture f;
        f.timing.panelCheck = 50ms;
        f.restart();
        QCOMPARE(f.wait(f.state->panel()->syncWithPanel().future()), false);
        f.assign({AppStateFixture::playlist("p1", f.server.address(0))});
        QTRY_COMPARE(f.state->session()->currentId(), QString("panel-p1"));
        QVERIFY(f.panelActions().count("device") >= 2);
    }

    void theOlderSinglePanelAccountGoes() {
        AppStateFixture f;
        const QJsonArray legacy{QJsonObject{{"id", "panel"},
                                            {"name", "Panel"},
                                            {"server", f.server.address(0)},
                                            {"username", "alice"},
                                            {"password", "secret"},
                                            {"fromPanel", true}}};
        f.prefs->setValue("accounts", QString::fromUtf8(QJsonDocument(legacy).toJson()));
        f.prefs->setValue("currentAccount", "panel");
        f.restart();
        QCOMPARE(f.ids(), QStringList{"panel"});
        // An empty assignment keeps it; a real one replaces it.
        f.wait(f.state->panel()->applyAssigned().future());
        QCOMPARE(f.ids(), QStringList{"panel"});
        f.assign({AppStateFixture::playlist("p1", f.server.address(0))});
        QCOMPARE(f.wait(f.state->panel()->applyAssigned().future()), true);
        QCOMPARE(f.ids(), QStringList{"panel-p1"});
        QCOMPARE(f.state->session()->currentId(), QString("panel-p1"));
        QVERIFY(!f.prefs->value("accounts").toString().contains("\"panel\""));
    }

    void activeFollowsTheReportOfAnAccountWithBackups() {
        AppStateFixture f;
        Account a = f.account("a");
        a = a.copyWith({}, a.server(), QStringList{f.server.address(1)});
        f.wait(f.state->session()->login(a).future());
        QTRY_VERIFY(f.panelActions().contains("active"));
        const QStringList actions = f.panelActions();
        QVERIFY(actions.indexOf("report") >= 0);
        QVERIFY(actions.indexOf("report") < actions.indexOf("active"));
    }

    void panelReportsOfOneAccountArriveInOrder() {
        // The first "active" waits on a base that never answers and then goes to the second
        // base; a later "active" must not get there before it.
        AppStateFixture f;
        f.panelBases = 2;
        f.restart();
        f.wait(f.state->session()->login(f.account("a")).future());
        QTRY_VERIFY(f.panelActions().contains("report"));
        QTest::qWait(20);
        f.panel.setBehaviour(0, FakePanel::Behaviour::Hang);
        const Account main = *f.state->session()->current();
        const Account backup =
            main.copyWith(main.server(), f.server.address(1), QStringList{f.server.address(1)});
        f.panel.clearRequests();
        f.state->session()->moveToServer(backup);
        QTRY_COMPARE(f.panel.requests().size(), 1);
        f.panel.setBehaviour(0, FakePanel::Behaviour::Answer);
        f.state->session()->moveToServer(
            main.copyWith({}, main.server(), QStringList{f.server.address(1)}));
        QTRY_COMPARE(f.panel.requests().size(), 3);
        QTest::qWait(100);
        QCOMPARE(f.panel.requests().size(), 3);
        QCOMPARE(f.panel.requests().last().field("action"), QString("active"));
        QCOMPARE(f.panel.requests().last().field("active"), QString()); // back on the main address
    }

    void teardownWithPanelRequestsInFlight() {
        // Every panel answer is still pending when the state and then the transport go.
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a")).future());
        f.panel.setBehaviour(0, FakePanel::Behaviour::Hang);
        f.panel.clearRequests();
        QFuture<bool> sync = f.state->panel()->syncWithPanel().future();
        f.state->session()->moveToServer(*f.state->session()->current());
        QTRY_VERIFY(f.panelActions().contains("resellers"));
        QFuture<std::optional<PanelConfig>> config = f.state->panel()->api().config();
        f.stop();
        QTest::qWait(50);
        QVERIFY(config.isFinished() && config.isCanceled());
        QVERIFY(sync.isFinished());
    }

    void everythingComesBackAfterARestart() {
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a")).future());
        f.wait(f.state->session()->login(f.account("b", 1)).future());
        f.wait(f.state->session()->switchTo(f.state->session()->accounts().first()).future());
        f.state->session()->library()->toggleFavorite(SavedItem{"live", "9", "Ch", {}, {}});
        f.state->session()->library()->saveProgress("movie:1", 60'000, 600'000);
        QVERIFY(!f.prefs->value("accounts").toString().contains("secret"));
        f.restart();
        QCOMPARE(f.ids(), (QStringList{"a", "b"}));
        QCOMPARE(f.state->session()->currentId(), QString("a"));
        QCOMPARE(f.state->session()->current()->password(), QString("secret"));
        QCOMPARE(f.state->session()->accounts().last().password(), QString("secret"));
        QVERIFY(f.state->session()->userInfo().has_value());
        QVERIFY(f.state->session()->library()->isFavorite("live", "9"));
        QVERIFY(f.state->session()->library()->progressOf("movie:1").has_value());
        QVERIFY(f.state->session()->api());
    }

    void aPasswordStillInTheListMovesToTheCredentialStore() {
        AppStateFixture f;
        const QJsonArray legacy{QJsonObject{{"id", "old"},
                                            {"name", "Old"},
                                            {"server", f.server.address(0)},
                                            {"username", "alice"},
                                            {"password", "secret"}},
                                QJsonValue("not an account")};
        f.prefs->setValue("accounts", QString::fromUtf8(QJsonDocument(legacy).toJson()));
        f.prefs->setValue("currentAccount", "old");
        f.restart();
        QCOMPARE(f.state->session()->current()->password(), QString("secret"));
        f.wait(f.state->session()->switchTo(*f.state->session()->current()).future());
        QVERIFY(!f.prefs->value("accounts").toString().contains("secret"));
        f.restart();
        QCOMPARE(f.state->session()->current()->password(), QString("secret"));
    }

    // A playlist account: read before it is kept, its links whole in the keyring only, the
    // settings holding them without their credentials; back as a playlist after a restart.
    void aPlaylistAccountKeepsItsCredentialsInTheKeyring() {
        AppStateFixture f;
        const QString path = f.dir.filePath("list.m3u");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n#EXTINF:-1 group-title=\"News\",News One\nhttp://s.example/n1.ts\n");
        file.close();
        const QString link = QUrl::fromLocalFile(path).toString() + "?token=t0kenValue";
        const QString guide = "http://viewer:pAssWord@guide.example/"
                              "xmltv.php?username=viewerName&password=s3cr3t&x=1";
        AccountSession* session = f.state->session();
        QSignalSpy signedIn(session, &AccountSession::signedIn);
        f.wait(session
                   ->login(Account({.id = "m",
                                    .name = "M",
                                    .kind = Account::kM3u,
                                    .playlist = link,
                                    .guide = guide}))
                   .future());
        QVERIFY(session->playlist());
        QVERIFY(!session->api());
        QCOMPARE(session->catalogues(), std::shared_ptr<CatalogueProvider>(session->playlist()));
        QCOMPARE(signedIn.count(), 0); // nothing for the provider's panel to hear of
        QCOMPARE(f.stored("m"), "done:" + link + "\n" + guide);

        f.prefs->flush();
        QFile settings(f.dir.filePath("ombrix.ini"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray text = settings.readAll();
        for (const char* secret : {"t0kenValue", "pAssWord", "viewerName", "s3cr3t"})
            QVERIFY2(!text.contains(secret), secret);
        QVERIFY(text.contains("guide.example"));

        f.restart();
        session = f.state->session();
        const Account current = *session->current();
        QVERIFY(current.isPlaylist());
        QCOMPARE(current.playlist(), link);
        QCOMPARE(current.guide(), guide);
        QVERIFY(f.wait(session->currentWorks().future()));
        const auto categories = f.wait(session->catalogues()->liveCategories());
        QCOMPARE(categories.size(), 1);
        QCOMPARE(categories.at(0).name, QString("News"));
    }

    void aPlaylistThatCannotBeReadKeepsNothing() {
        AppStateFixture f;
        const Account account(
            {.id = "m", .kind = Account::kM3u, .playlist = f.dir.filePath("missing.m3u")});
        QCOMPARE(f.failure(f.state->session()->login(account).future()),
                 PlaylistClient::unreachable);
        QVERIFY(f.state->session()->accounts().isEmpty());
        QCOMPARE(f.stored("m"), QString("missing"));
    }

    void accountsStoredBeforePlaylistsAreServerAccounts() {
        const QJsonObject old{{"id", "a"}, {"server", "tv.example:8080"}, {"username", "u"}};
        const Account account = Account::fromJson(old);
        QCOMPARE(account.kind(), Account::kXtream);
        QVERIFY(!account.isPlaylist());
        QVERIFY(!account.toJson().contains("kind"));
        QCOMPARE(Account::fromJson(account.toJson()), account);
    }
};

// Runs the tests with a QCoreApplication: they need an event loop for timers and network replies,
// but no display.
QTEST_GUILESS_MAIN(TestAppState)
#include "tst_app_state.moc"
