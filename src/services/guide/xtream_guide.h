#pragma once

#include "models/account.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class AccountSession;
class GuideStore;
class QNetworkAccessManager;
class XtreamApi;
Q_MOC_INCLUDE("services/accounts/account_session.h")
Q_MOC_INCLUDE("services/guide/guide_store.h")

// Bounds and pace of the guide fetches. Tests pass small ones.
struct XtreamGuideOptions {
    using ms = std::chrono::milliseconds;
    ms guideLimit{300'000};                // the whole xmltv.php download
    ms tableLimit{25'000};                 // one channel's get_simple_data_table
    qint64 guideCap = 512LL * 1024 * 1024; // bytes as sent (gzip or plain)
    qint64 tableCap = 4LL * 1024 * 1024;
    // A guide fetched more recently than this is kept.
    std::chrono::seconds refreshAge{6 * 3600};
    ms startDelay{5'000};     // after an account's client appears, so the screens load first
    ms checkEvery{3'600'000}; // how often the guide's age is looked at while the program runs
    // The first this many channels get a table when the full guide fails.
    int tableChannels = 3'000;
    QNetworkAccessManager* network = nullptr; // when null the service makes its own
    std::function<qint64()> clock;            // seconds since 1970; the system's by default
};

// The full TV guide of the current Xtream account, kept in a GuideStore of its own in the guides
// root. In the background, at most every refreshAge, it streams the server's xmltv.php into
// the store; when that fails or holds no programme it asks get_simple_data_table of each
// channel and stores what they give. It follows AccountSession::clientChanged.
class XtreamGuide : public QObject {
    Q_OBJECT
    Q_PROPERTY(GuideStore* store READ store NOTIFY storeChanged FINAL)
    Q_PROPERTY(bool fetching READ fetching NOTIFY fetchingChanged FINAL)

public:
    XtreamGuide(AccountSession* session, QString guidesRoot, XtreamGuideOptions options = {},
                QObject* parent = nullptr);
    ~XtreamGuide() override;

    // The current account's store; null without an account.
    GuideStore* store() const { return _store.get(); }
    bool fetching() const { return _fetching; }

    // Fetches now when the guide is older than refreshAge, or whatever its age when forced.
    Q_INVOKABLE void refresh(bool force = false);

    // Where an account's guide is kept.
    static QString folderFor(const QString& guidesRoot, const QString& accountId);

signals:
    void storeChanged();
    void fetchingChanged();
    // A fetch ended: "xmltv" or "table" when the store was replaced from that source, else "".
    void fetched(const QString& source);

private:
    void _follow();
    void _fetchGuide();
    void _guideRead(bool replaced, qint64 programmes);
    void _fetchTables();
    void _nextTable();
    void _finish(const QString& source);
    void _setFetching(bool fetching);
    qint64 _now() const;
    QString _stampPath() const;

    struct Tables;

    QPointer<AccountSession> _session;
    QString _guidesRoot;
    XtreamGuideOptions _options;
    QNetworkAccessManager* _network;
    std::unique_ptr<GuideStore> _store;
    std::shared_ptr<XtreamApi> _api; // the client the running fetch belongs to
    Account _account;
    std::unique_ptr<Tables> _tables;
    int _run = 0; // each fetch takes the next number; answers of an older one are dropped
    bool _fetching = false;
    QTimer _pace;
};
