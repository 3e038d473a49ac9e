#include "app/startup.h"
#include "main_window.h"
#include "services/settings/settings.h"
#include "support/startup_wait.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

// The real window with the real start-up on a throw-away preferences store.
class TestHostWindow : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;

private slots:
    void windowHasItsSizesTitleAndRoot() {
        Startup startup(
            {"/nonexistent.json", _dir.filePath("a.ini"), "ombrix-test", _dir.filePath("ca.json")});
        QVERIFY(startAndWait(startup));
        MainWindow window(startup);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.title(), QString("Ombrix"));
        QCOMPARE(window.size(), QSize(1280, 760));
        QCOMPARE(window.minimumSize(), QSize(960, 560));
        QVERIFY(window.errors().isEmpty());
        QVERIFY(window.rootObject());
        QVERIFY(window.rootObject()->findChild<QQuickItem*>("navigator"));
    }

    void languageFlipsTheDirectionAtOnce() {
        Startup startup(
            {"/nonexistent.json", _dir.filePath("b.ini"), "ombrix-test", _dir.filePath("cb.json")});
        QVERIFY(startAndWait(startup));
        QCOMPARE(qApp->layoutDirection(), Qt::RightToLeft); // Arabic by default
        MainWindow window(startup);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* root = window.rootObject();
        QVERIFY(root);
        auto mirrored = [root] {
            return root->property("LayoutMirroring.enabled").isValid()
                       ? root->property("LayoutMirroring.enabled").toBool()
                       : qApp->layoutDirection() == Qt::RightToLeft;
        };
        QVERIFY(mirrored());
        startup.settings()->setLanguage("en");
        QCOMPARE(qApp->layoutDirection(), Qt::LeftToRight);
        // Without accounts the first screen is the sign-in form; its text follows at once.
        auto* title = root->findChild<QObject*>("loginTitle");
        QVERIFY(title);
        QTRY_COMPARE(title->property("text").toString(), QString("Sign in"));
    }
};

QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
