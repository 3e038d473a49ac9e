/*
 * Plants a crash file, starts the application on it with a fake panel, and looks at what the
 * viewer sees and what the panel receives. The path under test runs from the crash folder through
 * Startup to the notice in MainWindow's QML and, where a panel is configured, to a request with
 * the action fault. Separate starts share one crash folder but not their preferences, so a second
 * start tells whether the first one took the file. Startup has to be running before the window is
 * built on it.
 */
#include "app/crash_notice.h"
#include "app/startup.h"
#include "fakes/fake_panel.h"
#include "fakes/fake_xtream_server.h"
#include "main_window.h"
#include "services/settings/preferences.h"
#include "services/settings/settings.h"
#include "support/startup_wait.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {
constexpr const char* kAppKey = "crash-notice-key";
} // namespace

// Start-up's crash hooks on the real window: the notice after a crash, over the first screen,
// once, in the viewer's language, saying the provider was told only when there is a panel to
// tell; and the QML engine's errors on their way to the panel.
class TestCrashHooks : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    // One panel serves the whole class, so its list of requests carries over from test to test
    // until it is cleared.
    FakePanel _panel{kAppKey};

    QString _crashFolder() const { return _dir.filePath("data"); }
    void _plantCrash() {
        QVERIFY(QDir().mkpath(_crashFolder()));
        QFile file(_crashFolder() + "/crash-42-1000.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SIGSEGV\n\n#0 ombrix(+0x1234) [0x5555]\n");
    }
    // Builds a Startup without running it; the caller does that with startAndWait(). The name
    // keeps deployment, preferences, credentials and downloads of different starts apart, while
    // the crash folder stays the same for them.
    std::unique_ptr<Startup> _startup(bool withPanel, const QString& name) {
        QJsonObject deployment{{"panelAppKey", kAppKey},
                               {"connectivityCheckUrl", _panel.connectivityUrl()}};
        if (withPanel)
            deployment.insert("panelUrls", QJsonArray{_panel.base(0)});
        const QString path = _dir.filePath(name + ".json");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(deployment).toJson());
        file.close();
        // A random service name keeps credentials of an earlier start, or of the desktop's own
        // keyring, out of this one. The 200 ms let the test watch the notice close by itself.
        auto startup = std::make_unique<Startup>(
            StartupOptions{.deploymentPath = path,
                           .preferencesPath = _dir.filePath(name + ".ini"),
                           .credentialService = "ombrix-crash-" + QUuid::createUuid().toString(),
                           .credentialFallbackPath = _dir.filePath(name + "-credentials.json"),
                           .downloadsRoot = _dir.filePath("downloads-" + name),
                           .errorHooks = true,
                           .crashFolder = _crashFolder(),
                           .crashNoticeDuration = std::chrono::milliseconds(200)});
        return startup;
    }
    QList<FakePanel::Request> _faults() const {
        QList<FakePanel::Request> faults;
        for (const auto& request : _panel.requests())
            if (request.field("action") == "fault")
                faults << request;
        return faults;
    }
    // Null while the window has no root object, or when nothing below the root has that
    // objectName.
    static QObject* _notice(MainWindow& window) {
        return window.rootObject() ? window.rootObject()->findChild<QObject*>("crashNotice")
                                   : nullptr;
    }
    static QString _shownText(QObject* notice) {
        auto* content = qvariant_cast<QQuickItem*>(notice->property("contentItem"));
        return content ? content->property("text").toString() : QString();
    }

private slots:
    void aCrashIsToldOnceOverTheFirstScreen_data() {
        QTest::addColumn<bool>("withPanel");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("panel, English")
            << true << "en"
            << "Ombrix closed unexpectedly last time. Your provider has been told.";
        QTest::newRow("no panel, English") << false << "en"
                                           << "Ombrix closed unexpectedly last time.";
        QTest::newRow("panel, Arabic")
            << true << "ar"
            << "أُغلق أومبريكس بشكل غير متوقع في المرة السابقة. تم إبلاغ مزوّد الخدمة.";
    }

    void aCrashIsToldOnceOverTheFirstScreen() {
        QFETCH(bool, withPanel);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        _plantCrash();
        const QString name = QTest::currentDataTag();
        {
            auto startup = _startup(withPanel, name);
            QVERIFY(startAndWait(*startup));
            // A new store starts in Arabic, so the English rows depend on this. It comes before
            // the window, so the notice opens in the right language.
            startup->settings()->setLanguage(language);
            QVERIFY(startup->crashNotice()->pending());
            MainWindow window(*startup);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QObject* notice = _notice(window);
            QVERIFY(notice);
            QTRY_VERIFY(notice->property("opened").toBool());
            QCOMPARE(_shownText(notice), expected);
            auto* content = qvariant_cast<QQuickItem*>(notice->property("contentItem"));
            // A screen reader has to get the same sentence: the item needs the alert role and the
            // text as its accessible name.
            QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(content);
            QVERIFY(readable);
            QCOMPARE(readable->role(), QAccessible::AlertMessage);
            QCOMPARE(readable->text(QAccessible::Name), expected);
            // It goes by itself, and is done with for this run.
            QTRY_VERIFY(!notice->property("opened").toBool());
            QVERIFY(!startup->crashNotice()->pending());
            startup->preferences()->flush();
            startup.release()->setParent(qApp); // services outlive the window, as in the program
        }
        // The file was taken by that start: the next one has nothing to tell.
        QVERIFY(QDir(_crashFolder()).entryList(QDir::Files).isEmpty());
        auto startup = _startup(withPanel, name + "-again");
        QVERIFY(startAndWait(*startup));
        QVERIFY(!startup->crashNotice()->pending());
        MainWindow window(*startup);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QObject* notice = _notice(window);
        QVERIFY(notice);
        // The notice opens some time after the window, as the wait above allows for, so events run
        // before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!notice->property("opened").toBool());
        startup.release()->setParent(qApp);
    }

    // A poster that answers 404 and a binding that meets nothing are the QML engine's warnings:
    // logged, never sent as crashes, so they cannot use up the run's crash reports. A crash of
    // the last run still is sent.
    void qmlWarningsAreNoCrashes() {
        FakeXtreamServer pictures;
        // The rows with a panel have sent faults of their own, which would spoil the count of one
        // below.
        _panel.clearRequests();
        _plantCrash();
        auto startup = _startup(true, "qml");
        QVERIFY(startAndWait(*startup));
        QTRY_COMPARE(_faults().size(), 1);
        QVERIFY2(_faults().first().field("error").startsWith("SIGSEGV"),
                 qPrintable(_faults().first().field("error")));
        MainWindow window(*startup);
        QQmlComponent component(window.engine());
        // nowhere is not defined, so the width binding raises a ReferenceError, and the picture
        // does not exist on the server. These are the two warnings the test needs.
        component.setData("import QtQuick\n"
                          "Item { width: nowhere.width\n"
                          "  Image { width: 20; height: 30; source: \"" +
                              pictures.address().toUtf8() + "/art/poster/missing.bmp\" } }",
                          QUrl("qrc:/tests/Warnings.qml"));
        // A failed binding does not stop create(), which still returns the item. Declared after
        // the window, it is destroyed before the engine it lives in.
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        QQuickItem* image = qobject_cast<QQuickItem*>(item.get())->childItems().value(0);
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), 3); // Image.Error
        // Shows that the picture was really asked for, so the error came from the server's answer
        // and not from a bad address.
        QCOMPARE(pictures.requests().size(), 1);
        // Reports leave at once; this only gives a wrong one time to arrive.
        QTest::qWait(200);
        QCOMPARE(_faults().size(), 1);
        startup.release()->setParent(qApp);
    }
};

QTEST_MAIN(TestCrashHooks)
#include "tst_crash_hooks.moc"
