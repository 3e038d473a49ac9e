/*
 * Exercises the controllers behind the sign-in and account screens directly as C++ objects, with
 * no window or QML. The table-driven cases pair a data slot with a test slot of the same name, and
 * QTest runs the test once per row. Wording and day counts are checked through static functions,
 * and the form through a bare LoginController. Only the account list needs the fixture, whose
 * session and panel feed the model, so its steps build on each other and must stay in order.
 */
#include "accounts/app_state_fixture.h"
#include "controllers/account_summary.h"
#include "controllers/accounts_model.h"
#include "controllers/login_controller.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// The decisions of the sign-in and account screens that need no server.
class TestScreenControllers : public QObject {
    Q_OBJECT

private slots:
    // Without the apple flag four of the keys gain a trailing C; the others, and the keys tried
    // with the flag set, come back unchanged.
    void codeTextsUseTheCodeWording_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("apple");
        QTest::addColumn<QString>("expected");
        QTest::newRow("required") << "codeRequired" << false << "codeRequiredC";
        QTest::newRow("invalid") << "codeInvalid" << false << "codeInvalidC";
        QTest::newRow("unavailable") << "codeUnavailable" << false << "codeUnavailableC";
        QTest::newRow("label") << "resellerCode" << false << "resellerCodeC";
        // Mentions a code in its name yet keeps its key, so the suffix is not added by matching on
        // the word.
        QTest::newRow("switch") << "useHostCode" << false << "useHostCode";
        QTest::newRow("login") << "invalidLogin" << false << "invalidLogin";
        QTest::newRow("network") << "connectionError" << false << "connectionError";
        QTest::newRow("apple") << "codeRequired" << true << "codeRequired";
        QTest::newRow("apple label") << "resellerCode" << true << "resellerCode";
    }
    void codeTextsUseTheCodeWording() {
        QFETCH(QString, key);
        QFETCH(bool, apple);
        QFETCH(QString, expected);
        QCOMPARE(LoginController::codeKeyFor(key, apple), expected);
    }

    void pastedLinksFillTheFields_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        // The surrounding spaces, path and query go, port 8080 stays, and %40 is decoded to @.
        QTest::newRow("m3u link")
            << "  http://tv.example.com:8080/get.php?username=al&password=p%40ss&type=m3u "
            << "http://tv.example.com:8080"
            << "al"
            << "p@ss";
        // A link without a password leaves the one already typed in place.
        QTest::newRow("no password") << "https://tv.example.com/player_api.php?username=al"
                                     << "https://tv.example.com"
                                     << "al"
                                     << "kept";
        // A missing scheme becomes http, and port 80, the default for http, drops out of the
        // address.
        QTest::newRow("no scheme") << "tv.example.com:80/x?username=al&password=pw"
                                   << "http://tv.example.com"
                                   << "al"
                                   << "pw";
        // With no credentials in the query the address is kept whole, its path and final slash
        // included.
        QTest::newRow("plain address") << "http://tv.example.com:8080/c/"
                                       << "http://tv.example.com:8080/c/"
                                       << "kept"
                                       << "kept";
    }
    void pastedLinksFillTheFields() {
        QFETCH(QString, pasted);
        QFETCH(QString, server);
        QFETCH(QString, username);
        QFETCH(QString, password);
        LoginController login;
        // Filled before the paste, because setServer may overwrite both; "kept" surviving shows
        // the paste left that field alone.
        login.setUsername("kept");
        login.setPassword("kept");
        login.setServer(pasted);
        QCOMPARE(login.server(), server);
        QCOMPARE(login.username(), username);
        QCOMPARE(login.password(), password);
    }

    void withoutAPanelTheServerFormSignsIn() {
        LoginController login;
        login.start();
        // Checked right after start() without waiting, so the form must have settled by the time
        // it returns.
        QVERIFY(!login.codeMode());
        QVERIFY(login.serverSignIn());
        QVERIFY(!login.pairShown());
        QVERIFY(!login.checking());
    }

    void daysLeftAreWholeDaysNeverNegative_data() {
        QTest::addColumn<qint64>("aheadSeconds");
        QTest::addColumn<int>("days");
        // Typed qint64 because QTest requires a streamed value to have exactly its column's type.
        const qint64 hour = 3600, day = 24 * hour;
        // 342000 seconds is about 3.96 days, which is cut down to 3, not rounded up.
        QTest::newRow("3 days 23 hours") << 3 * day + 23 * hour << 3;
        QTest::newRow("7 days") << 7 * day << 7;
        QTest::newRow("an hour") << hour << 0;
        QTest::newRow("past") << -5 * day << 0;
    }
    void daysLeftAreWholeDaysNeverNegative() {
        QFETCH(qint64, aheadSeconds);
        QFETCH(int, days);
        // A fixed moment keeps the result independent of the clock.
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
        QCOMPARE(AccountSummary::daysBetween(now, now.addSecs(aheadSeconds)), days);
    }

    void accountsModelFollowsTheAccounts() {
        AppStateFixture f;
        AccountsModel model;
        // Attached while the model is still empty, so it checks the signals of every later change
        // and reports a broken one as a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSession(f.state->session());
        model.setPanelSync(f.state->panel());
        QCOMPARE(model.count(), 0);
        // Each login is waited for before the next, which fixes the rows as a, b, c and leaves c,
        // the last one, current at row 2.
        f.wait(f.state->session()->login(f.account("a")).future());
        f.wait(f.state->session()->login(f.account("b")).future());
        f.wait(f.state->session()->login(f.account("c")).future());
        QCOMPARE(model.count(), 3);
        QCOMPARE(model.currentRow(), 2);
        QCOMPARE(model.data(model.index(0), AccountsModel::IdRole).toString(), QString("a"));

        // The spy has to exist before the call, or a signal sent at once would be missed.
        QSignalSpy switched(&model, &AccountsModel::switched);
        model.switchTo(0);
        QTRY_COMPARE(switched.count(), 1);
        QCOMPARE(model.currentRow(), 0);
        QVERIFY(model.data(model.index(0), AccountsModel::CurrentRole).toBool());

        QSignalSpy removedRows(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy removed(&model, &AccountsModel::removed);
        // Row 1 is b while a is current, so this removal leaves the current account alone.
        model.remove(1);
        QTRY_COMPARE(removed.count(), 1);
        QCOMPARE(removedRows.count(), 1); // one row goes, the others keep their place
        QCOMPARE(removed.first(), (QVariantList{true, 2}));
        // Now the current account itself goes; c is the one left and moves up to row 0.
        model.remove(0);
        QTRY_COMPARE(removed.count(), 2);
        QCOMPARE(model.currentRow(), 0); // the first remaining account became current
        // Account c is still signed in, so the empty list comes from detaching the session.
        model.setSession(nullptr);
        QCOMPARE(model.count(), 0);
    }
};

QTEST_MAIN(TestScreenControllers)
#include "tst_screen_controllers.moc"
