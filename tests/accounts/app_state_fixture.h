#pragma once

#include "fakes/fake_panel.h"
#include "fakes/fake_xtream_server.h"
#include "services/accounts/account_session.h"
#include "services/accounts/app_state.h"
#include "services/accounts/credential_store.h"
#include "services/faults/fault_reporter.h"
#include "services/panel/panel_sync.h"
#include "services/panel/panel_transport.h"
#include "services/settings/preferences.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <memory>

// A real AppState on throw-away stores, a fake panel and a fake IPTV server, with every time
// limit scaled down a hundredfold. restart() builds a new AppState on the same stores.
struct AppStateFixture {
    static constexpr const char* kAppKey = "test-app-key";

    QTemporaryDir dir;
    QString service = "ombrix-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    FakePanel panel{kAppKey, 2};
    FakeXtreamServer server{2};
    bool withPanel = true;
    // Taken by the next start(): how many of the panel's bases are configured, how long a
    // credential-store job may take, the periodic durations.
    int panelBases = 1;
    std::chrono::milliseconds credentialLimit{10'000};
    AppState::Timing timing;

    // The transport is built from raw pointers to prefs and network, the state from raw pointers
    // to prefs, credentials and transport. Ownership stays here, so none of them may be replaced
    // alone.
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<CredentialStore> credentials;
    std::unique_ptr<QNetworkAccessManager> network;
    std::unique_ptr<PanelTransport> transport;
    std::unique_ptr<AppState> state;

    // This first start() sees the knobs at their defaults; a test that changes panelBases,
    // credentialLimit or timing needs restart() for them to count.
    explicit AppStateFixture(bool panelConfigured = true) : withPanel(panelConfigured) {
        server.addAccount("alice", "secret");
        start();
    }
    ~AppStateFixture() { stop(); }

    void start() {
        prefs = std::make_unique<Preferences>(dir.filePath("ombrix.ini"));
        credentials = std::make_unique<CredentialStore>(service, dir.filePath("credentials.json"));
        credentials->setJobLimit(credentialLimit);
        network = std::make_unique<QNetworkAccessManager>();
        PanelTransportConfig config;
        if (withPanel)
            config.panelUrls = panel.bases().mid(0, panelBases);
        config.panelAppKey = kAppKey;
        config.connectivityCheckUrl = panel.connectivityUrl(0);
        config.singleBaseLimitMs = 300;
        config.severalBasesLimitMs = 200;
        config.connectivityLimitMs = 200;
        transport = std::make_unique<PanelTransport>(config, prefs.get(), network.get());
        state = std::make_unique<AppState>(prefs.get(), credentials.get(), transport.get());
        XtreamApiOptions options;
        options.limits = XtreamTimeLimits().scaled(0.01);
        state->setXtreamOptions(options);
        state->setPlatformId([] { return QByteArray("test-machine"); });
        state->setTiming(timing);
        // Options, platform id and timing are set before load(), and the wait means a test begins
        // with loading finished.
        wait(state->load().future());
    }

    void stop() {
        // Users go before what they point to. A second stop(), as when the destructor follows a
        // test's own call, finds null pointers and does nothing.
        state.reset();
        transport.reset();
        network.reset();
        credentials.reset();
        if (prefs)
            prefs->flush();
        prefs.reset();
    }

    void restart() {
        stop();
        start();
    }

    Account account(const QString& id, int address = 0, const QString& user = "alice",
                    const QString& password = "secret") const {
        return Account({.id = id,
                        .name = id,
                        .server = server.address(address),
                        .username = user,
                        .password = password});
    }

    static QJsonObject playlist(const QString& id, const QString& server,
                                const QJsonArray& backups = {},
                                const QString& password = "secret") {
        return {{"id", id},
                {"title", "Panel " + id},
                {"server", server},
                {"username", "alice"},
                {"password", password},
                {"backups", backups}};
    }
    void assign(const QJsonArray& playlists) {
        panel.setAnswer("device", QJsonObject{{"playlists", playlists}});
    }

    // qWaitFor keeps the event loop turning, without which no network reply would arrive. After 15
    // seconds qFatal ends the whole run, not just the one test. An exception held by the future is
    // thrown here.
    template <typename T> static T wait(QFuture<T> future) {
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 15000))
            qFatal("an operation never finished");
        if constexpr (std::is_void_v<T>)
            future.waitForFinished();
        else
            return future.result();
    }

    // The XtreamException code a failed operation ended with ("" when it succeeded).
    template <typename T> static QString failure(QFuture<T> future) {
        try {
            wait(future);
        } catch (const XtreamException& e) {
            return e.code();
        }
        return {};
    }

    QStringList ids() const {
        QStringList out;
        for (const Account& a : state->session()->accounts())
            out << a.id();
        return out;
    }

    // What the credential store holds for an account: "done:<password>", "missing", "failed".
    QString stored(const QString& accountId) const {
        // Asks the store itself, not the password the state holds in memory.
        const CredentialResult r = wait(credentials->read(accountId));
        return r.state == CredentialResult::State::Done      ? "done:" + r.password
               : r.state == CredentialResult::State::Missing ? QString("missing")
                                                             : QString("failed");
    }

    // The panel actions received so far, in order.
    QStringList panelActions() const {
        QStringList out;
        for (const auto& r : panel.requests())
            out << r.field("action");
        return out;
    }
};
