#pragma once

#include "player/player_context.h"

#include <QPointer>

class AppState;

// The player's context on the program's state: the account's client as it is at each call
// (the viewer may switch accounts while a player is open) and the personal library.
class AppPlayerContext : public PlayerContext {
    Q_OBJECT
public:
    explicit AppPlayerContext(AppState* state, QObject* parent = nullptr);

    QString rebase(const QString& url) const override;
    QFuture<void> probe() override;
    void addRecent(const SavedItem& item) override;
    void saveProgress(const QString& key, qint64 positionMs, qint64 durationMs) override;
    QFuture<PlayDiagnosis> diagnose(const QString& url, const QString& title) override;

private:
    QPointer<AppState> _state;
};
