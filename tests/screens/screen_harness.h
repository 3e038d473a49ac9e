#pragma once

// The real start-up, QML module and AppState on throw-away stores, a fake provider panel and a
// fake IPTV server, and a window showing either the whole program or a scene written inline.
// Keys go to the window as a viewer would press them.

#include "app/startup.h"
#include "fakes/fake_panel.h"
#include "fakes/fake_xtream_server.h"
#include "models/account.h"
#include "services/accounts/account_session.h"
#include "services/accounts/app_state.h"
#include "services/panel/panel_sync.h"
#include "services/settings/preferences.h"
#include "services/settings/settings.h"
#include "support/startup_wait.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <memory>

class ScreenHarness {
public:
    static constexpr const char* kAppKey = "screens-test-key";

    QTemporaryDir dir;
    FakePanel panel{kAppKey};
    FakeXtreamServer server;
    std::unique_ptr<Startup> startup;
    QQuickView view;
    // Reconnections follow one another at once; the watchdogs keep their real lengths, so a
    // slow start under a sanitizer is not taken for a stall.
    SessionTimings playerTimings{.retryStep = std::chrono::milliseconds(10)};
    // Further deployment values (the speed-test host, the support chat) and the speed test's
    // lengths.
    QJsonObject deploymentExtra;
    SpeedTestLimits speedTestLimits;
    // What the program asked the system to open (a browser, a store); nothing really opens.
    QList<QUrl> opened;
    // The download service of the run; empty: the HTTP service, keeping its files in `dir`.
    std::function<DownloadService*(QObject*)> downloadService;
    // The keyring's entries of this harness, and how long one of its jobs may take.
    QString credentialService = "ombrix-screens-" + QUuid::createUuid().toString();
    std::chrono::milliseconds credentialJobLimit{10'000};
    // How long the guide service waits before its first fetch.
    std::chrono::milliseconds guideStartDelay{30'000};
    RemindersOptions reminders; // taken by start()

    ScreenHarness() {
        server.addAccount("alice", "secret");
        server.addAccount("bob", "hunter2");
        view.resize(1280, 760);
    }
    ~ScreenHarness() {
        if (!startup)
            return;
        startup->preferences()->flush();
        // As in the program, the services outlive every window: a secret-service job still
        // running must not call back into a destroyed credential store.
        startup.release()->setParent(qApp);
    }

    // Stored accounts for the next start, as an earlier session left them.
    void seed(const QList<Account>& accounts, const QString& currentId = {}) {
        Preferences prefs(dir.filePath("ombrix.ini"));
        QJsonArray list;
        for (const Account& a : accounts)
            list << a.toJson();
        prefs.setValue("accounts", QString::fromUtf8(QJsonDocument(list).toJson()));
        if (!currentId.isEmpty())
            prefs.setValue("currentAccount", currentId);
        prefs.flush();
    }
    Account account(const QString& id, const QString& user = "alice",
                    const QString& password = "secret") const {
        return Account({.id = id,
                        .name = "List " + id,
                        .server = server.address(),
                        .username = user,
                        .password = password});
    }

    // Runs start-up with or without a panel and registers everything for the window.
    void start(bool withPanel, const QString& language = "en") {
        QJsonObject deployment{{"panelAppKey", kAppKey},
                               {"connectivityCheckUrl", panel.connectivityUrl()}};
        if (withPanel)
            deployment.insert("panelUrls", QJsonArray{panel.base(0)});
        for (auto it = deploymentExtra.begin(); it != deploymentExtra.end(); ++it)
            deployment.insert(it.key(), it.value());
        const QString path = dir.filePath("deployment.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(deployment).toJson());
        file.close();
        const StartupOptions options{.deploymentPath = path,
                                     .preferencesPath = dir.filePath("ombrix.ini"),
                                     .credentialService = credentialService,
                                     .credentialFallbackPath = dir.filePath("credentials.json"),
                                     .credentialJobLimit = credentialJobLimit,
                                     .homeArrivalsDelay = std::chrono::milliseconds(0),
                                     .playerTimings = playerTimings,
                                     .speedTestLimits = speedTestLimits,
                                     .urlOpener =
                                         [this](const QUrl& url) {
                                             opened << url;
                                             return true;
                                         },
                                     .downloadService = downloadService,
                                     .downloadsRoot = dir.filePath("data"),
                                     .guidesRoot = dir.filePath("data/guides"),
                                     .guideStartDelay = guideStartDelay,
                                     .reminders = reminders};
        startup = std::make_unique<Startup>(options);
        QVERIFY(startAndWait(*startup));
        startup->settings()->setLanguage(language);
        startup->registerWith(view.engine());
    }

    AppState* state() const { return startup->appState(); }
    // Lets the event loop run until future finishes.
    template <typename T> static bool wait(QFuture<T> future) {
        return QTest::qWaitFor([&] { return future.isFinished(); }, 10'000);
    }
    // How many requests for action the panel received.
    int panelAsked(const QString& action) const {
        int n = 0;
        for (const auto& request : panel.requests())
            n += request.field("action") == action;
        return n;
    }

    // The whole program, from its first route.
    bool showApp() {
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl("qrc:/Ombrix/OmbrixApp.qml"));
        if (!view.errors().isEmpty())
            qWarning() << view.errors();
        return _show();
    }
    // A scene of QML text (imports included).
    bool showScene(const QByteArray& scene) {
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(view.engine());
        component.setData(scene, QUrl("qrc:/tests/Scene.qml"));
        if (component.isError()) {
            qWarning() << component.errors();
            return false;
        }
        view.setContent(component.url(), &component, component.create());
        return _show();
    }

    QQuickItem* root() { return view.rootObject(); }
    QQuickItem* item(const QString& name) { return find(root(), name); }
    static QQuickItem* find(QQuickItem* from, const QString& name) {
        if (!from)
            return nullptr;
        if (from->objectName() == name && from->isVisible())
            return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name))
                return found;
        return nullptr;
    }
    // Popups live in the window's overlay, outside the root item.
    QQuickItem* anywhere(const QString& name) { return find(view.contentItem(), name); }
    // The top screen of the route stack.
    QQuickItem* top() {
        QQuickItem* navigator = item("navigator");
        return navigator ? qvariant_cast<QQuickItem*>(navigator->property("currentItem")) : nullptr;
    }
    QString topName() {
        QQuickItem* screen = top();
        return screen ? screen->objectName() : QString();
    }
    // Pushes a screen of the module on the navigator, as a screen of the program would.
    void push(const QString& screen) {
        QQmlExpression push(view.engine()->rootContext(), item("navigator"),
                            QString("push(\"qrc:/Ombrix/screens/%1.qml\")").arg(screen));
        push.evaluate();
        QVERIFY2(!push.hasError(), qPrintable(push.error().toString()));
    }
    int depth() {
        QQuickItem* navigator = item("navigator");
        return navigator ? navigator->property("depth").toInt() : 0;
    }
    // The named control holding the focus (the nearest named ancestor of the focus item).
    QString focusName() {
        QQuickItem* focused = view.activeFocusItem();
        // A text field's inner editor stands for its field.
        while (focused && (focused->objectName().isEmpty() || focused->objectName() == "input"))
            focused = focused->parentItem();
        return focused ? focused->objectName() : QString();
    }
    QString text(const QString& name) {
        QQuickItem* found = anywhere(name);
        return found ? found->property("text").toString() : QString();
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&view, key, modifiers);
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(&view, c.toLatin1());
    }
    void click(QQuickItem* item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Pastes text at once, as from the clipboard.
    void paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }

private:
    bool _show() {
        view.show();
        view.requestActivate();
        return QTest::qWaitForWindowActive(&view) && view.rootObject();
    }
};
