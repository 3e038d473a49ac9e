#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace QKeychain {
class Job;
}

// The answer of one credential-store job. A read finds a password or no entry at all; any job
// can fail, and then carries the store's own message (never a password). A failure is not an
// absent entry: the caller must not take it for one, or it would overwrite a good password.
struct CredentialResult {
    enum class State { Done, Missing, Failed };
    State state = State::Done;
    QString password; // what a read found
    QString error;    // why the job failed

    static CredentialResult done(QString password = {}) { return {State::Done, password, {}}; }
    static CredentialResult missing() { return {State::Missing, {}, {}}; }
    static CredentialResult failed(QString error) { return {State::Failed, {}, error}; }
    bool ok() const { return state != State::Failed; }
    bool found() const { return state == State::Done; }
};

// Account passwords: in the desktop's secret service (through QtKeychain), one entry per
// account id. Only a session without any secret service (no session bus, or nobody providing
// org.freedesktop.secrets on it) keeps them in a file readable only by the user instead; that
// is decided once, at construction, and logged. Once a secret service is there, passwords left
// in that file move into it and the file goes away.
class CredentialStore : public QObject {
    Q_OBJECT
public:
    CredentialStore(const QString& service, const QString& fallbackPath, QObject* parent = nullptr);

    // The fallback file in the app's data folder.
    static QString defaultFallbackPath();

    // A read gives Done with the password, Missing, or Failed; a write or removal Done or
    // Failed (removing an entry that does not exist is Done). A locked or refused keyring, a
    // job without an answer in time and a failed write are all Failed.
    // Virtual so a test can stand in for a keyring that is slow to answer.
    virtual QFuture<CredentialResult> read(const QString& accountId);
    QFuture<CredentialResult> write(const QString& accountId, const QString& password);
    QFuture<CredentialResult> remove(const QString& accountId);

    bool usingFallback() const { return _fallback; }
    // How long a secret-service job may take before it counts as failed.
    void setJobLimit(std::chrono::milliseconds limit) { _jobLimit = limit; }
    // Settles once the fallback file's passwords were moved (at once when there was none).
    QFuture<void> migrated() const { return _migrated; }

private:
    QFuture<CredentialResult> _run(QKeychain::Job* job,
                                   std::function<CredentialResult(QKeychain::Job*)> finished);
    QString _key(const QString& accountId) const;
    static std::optional<QString> _noSecretService();
    void _migrate();
    CredentialResult _fileRead(const QString& accountId) const;
    CredentialResult _fileWrite(const QString& accountId, const std::optional<QString>& password);

    QString _service;
    QString _fallbackPath;
    bool _fallback = false;
    std::chrono::milliseconds _jobLimit{10'000};
    QFuture<void> _migrated;
};
