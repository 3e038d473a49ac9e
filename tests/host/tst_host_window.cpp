/*
 * Runs the program's start-up on preferences files inside one temporary directory, then checks the
 * window, the direction of its layout and the background work that follow. A test builds a
 * Startup, waits for it with startAndWait, and only then creates a MainWindow or reads settings
 * and downloads. The directory is shared by the whole class, so the tests use different .ini names
 * to keep a stored language from reaching the next test. The layout direction belongs to the
 * application object and outlives a single test.
 */
#include "app/startup.h"
#include "l10n/tr.h"
#include "l10n/translator.h"
#include "main_window.h"
#include "services/downloads/downloads.h"
#include "services/settings/settings.h"
#include "support/startup_wait.h"

#include <QQuickItem>
#include <QSettings>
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
        // Declared after startup and therefore destroyed before it, since the window is built on
        // that object.
        MainWindow window(startup);
        window.show();
        // The size is compared once the window is exposed, so it is the size after showing and not
        // just the one requested.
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
        // QObject::property gives an invalid QVariant for a name it does not know; the answer then
        // comes from the application's direction.
        auto mirrored = [root] {
            return root->property("LayoutMirroring.enabled").isValid()
                       ? root->property("LayoutMirroring.enabled").toBool()
                       : qApp->layoutDirection() == Qt::RightToLeft;
        };
        QVERIFY(mirrored());
        startup.settings()->setLanguage("en");
        // Compared without running the event loop, so setLanguage must change the direction before
        // it returns.
        QCOMPARE(qApp->layoutDirection(), Qt::LeftToRight);
        // Without accounts the first screen is the sign-in form; its text follows at once.
        auto* title = root->findChild<QObject*>("loginTitle");
        QVERIFY(title);
        QTRY_COMPARE(title->property("text").toString(), QString("Sign in"));
    }

    // The downloads' restore (and the panel's sync beside it) either starts with ready or waits
    // for the program's first frame; either way once, and never before the accounts are known.
    void backgroundWorkStartsOnceWhenAsked_data() {
        QTest::addColumn<bool>("afterFirstFrame");
        QTest::newRow("with ready") << false;
        QTest::newRow("after the first frame") << true;
    }
    void backgroundWorkStartsOnceWhenAsked() {
        QFETCH(bool, afterFirstFrame);
        // The tag goes into every path, so the second row cannot find preferences or downloads
        // left by the first.
        const QString tag = QTest::currentDataTag();
        StartupOptions options{"/nonexistent.json", _dir.filePath("bg-" + tag + ".ini"),
                               "ombrix-test", _dir.filePath("bg-" + tag + ".json")};
        options.downloadsRoot = _dir.filePath("bg-downloads-" + tag);
        options.backgroundAfterFirstFrame = afterFirstFrame;
        Startup startup(options);
        startup.startBackground(); // too early: nothing is loaded yet
        QVERIFY(!startup.backgroundStarted());
        QVERIFY(startAndWait(startup));
        // No window exists here, so no first frame can come: with the option on, the work stays
        // pending until the explicit call below.
        QCOMPARE(startup.downloads()->started(), !afterFirstFrame);
        QCOMPARE(startup.backgroundStarted(), !afterFirstFrame);
        startup.startBackground();
        startup.startBackground();
        QVERIFY(startup.backgroundStarted());
        QVERIFY(startup.downloads()->started());
    }

    // Texts, locale and layout direction come from one reading of the stored language.
    void storedLanguageDecidesTextsAndDirection_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en"
                            << "en";
        QTest::newRow("en_US") << "en_US"
                               << "en";
        QTest::newRow("EN") << "EN"
                            << "en";
        QTest::newRow("ar") << "ar"
                            << "ar";
        QTest::newRow("ar_SA") << "ar_SA"
                               << "ar";
        QTest::newRow("empty") << ""
                               << "ar";
        QTest::newRow("fr") << "fr"
                            << "ar";
    }

    void storedLanguageDecidesTextsAndDirection() {
        QFETCH(QString, stored);
        QFETCH(QString, lang);
        const QString prefs = _dir.filePath("lang-" + QString(QTest::currentDataTag()) + ".ini");
        {
            // The block ends the QSettings before Startup opens the same path; its destructor
            // writes the value to disk.
            QSettings ini(prefs, QSettings::IniFormat);
            ini.setValue("language", stored);
        }
        Startup startup({"/nonexistent.json", prefs, "ombrix-test", _dir.filePath("cl.json")});
        QVERIFY(startAndWait(startup));
        // The setting keeps the raw text: "en_US" stays "en_US" here while the resolved language
        // below is "en".
        QCOMPARE(startup.settings()->language(), stored);
        QCOMPARE(Tr::lang(), lang);
        QCOMPARE(Translator(startup.settings()).lang(), lang);
        QCOMPARE(qApp->layoutDirection(), lang == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
    }
};

// Windows and the layout direction need a GUI application, which this macro creates.
QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
