#pragma once

#include "services/panel/panel_api.h"

#include <QObject>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

class PanelSync;
Q_MOC_INCLUDE("services/panel/panel_sync.h")

// The phone pairing behind the pair card: asks the panel for a code and its link, counts the
// code down, polls every few seconds until the phone has sent the account details, and hands
// them on through `paired`. A fresh code follows expiry and every pairing. The durations are
// properties so that tests run them scaled down.
class PairController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelSync* panelSync READ panelSync WRITE setPanelSync NOTIFY panelSyncChanged
                   REQUIRED FINAL)
    Q_PROPERTY(QString code READ code NOTIFY changed FINAL)
    Q_PROPERTY(QString url READ url NOTIFY changed FINAL)
    Q_PROPERTY(QString page READ page NOTIFY changed FINAL)
    Q_PROPERTY(int seconds READ seconds NOTIFY changed FINAL)
    Q_PROPERTY(QString remaining READ remaining NOTIFY changed FINAL)
    Q_PROPERTY(bool polling READ polling NOTIFY changed FINAL)
    // The length of a countdown second, the poll period and the wait after a failed start (ms).
    Q_PROPERTY(
        int tickInterval READ tickInterval WRITE setTickInterval NOTIFY intervalsChanged FINAL)
    Q_PROPERTY(
        int pollInterval READ pollInterval WRITE setPollInterval NOTIFY intervalsChanged FINAL)
    Q_PROPERTY(
        int retryInterval READ retryInterval WRITE setRetryInterval NOTIFY intervalsChanged FINAL)

public:
    explicit PairController(QObject* parent = nullptr);
    ~PairController() override;

    PanelSync* panelSync() const { return _panelSync; }
    void setPanelSync(PanelSync* panelSync);
    // The panel to use instead of the synchronisation's (tests).
    void setPanel(const PanelApi& panel) { _panel = panel; }

    QString code() const { return _code; }
    QString url() const { return _url; }
    QString page() const { return _page; }
    int seconds() const { return _seconds; }
    bool polling() const { return _polling; }
    int tickInterval() const { return _countdown.interval(); }
    void setTickInterval(int milliseconds);
    int pollInterval() const { return _poll.interval(); }
    void setPollInterval(int milliseconds);
    int retryInterval() const { return _retry.interval(); }
    void setRetryInterval(int milliseconds);
    // The time left as minutes, ":" and two-digit seconds (125 → "2:05").
    QString remaining() const { return formatRemaining(_seconds); }
    static QString formatRemaining(int seconds);

    // Gets a new code; the card calls it once when it is created.
    Q_INVOKABLE void requestCode();
    // Polls the panel once, unless a poll is in flight or there is no code.
    Q_INVOKABLE void poll();

signals:
    void changed();
    void panelSyncChanged();
    void intervalsChanged();
    // The phone sent the account details.
    void paired(const QString& username, const QString& password, const QString& code);

private:
    std::optional<PanelApi> _panelApi() const;
    void _tick();

    PanelSync* _panelSync = nullptr;
    std::optional<PanelApi> _panel;
    QString _code;
    QString _url;
    QString _page;
    int _seconds = 0;
    bool _polling = false;
    QTimer _countdown;
    QTimer _poll;
    QTimer _retry;
    // Answers to an earlier start are dropped once a newer start was made.
    int _generation = 0;
};
