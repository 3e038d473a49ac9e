#pragma once

#include "player/player_context.h"

#include <QPointer>

class AccountSession;
class FaultReporter;

// The player's context on the program's state: the account's client as it is at each call
// (the viewer may switch accounts while a player is open), the personal library and the fault
// reports.
class AppPlayerContext : public PlayerContext {
    Q_OBJECT
public:
    AppPlayerContext(AccountSession* session, FaultReporter* faults, QObject* parent = nullptr);

    QString rebase(const QString& url) const override;
    QFuture<void> probe() override;
    void addRecent(const SavedItem& item) override;
    void saveProgress(const QString& key, qint64 positionMs, qint64 durationMs) override;
    QFuture<PlayDiagnosis> diagnose(const QString& url, const QString& title) override;
    std::optional<CatchupChannel::Opening> catchupFrom(const PlayItem& item,
                                                       qint64 from) const override;

private:
    QPointer<AccountSession> _session;
    QPointer<FaultReporter> _faults;
};
