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

// Account passwords: in the desktop's secret service (through QtKeychain), one entry per
// account id. When no secret service can be reached at all, passwords go to a file readable
// only by the user instead of being lost; that is logged once, never with a password.
class CredentialStore : public QObject {
    Q_OBJECT
public:
    CredentialStore(const QString& service, const QString& fallbackPath, QObject* parent = nullptr);

    // The fallback file in the app's data folder.
    static QString defaultFallbackPath();

    // Never fail: a missing entry reads as absent, a failed write or removal gives false.
    QFuture<std::optional<QString>> read(const QString& accountId);
    QFuture<bool> write(const QString& accountId, const QString& password);
    QFuture<bool> remove(const QString& accountId);

    bool usingFallback() const { return _fallback; }
    // How long a secret-service job may take before the file takes over.
    void setJobLimit(std::chrono::milliseconds limit) { _jobLimit = limit; }

private:
    template <typename T>
    QFuture<T> _run(QKeychain::Job* job, std::function<T(QKeychain::Job*)> finished,
                    std::function<T()> noAnswer);
    QString _key(const QString& accountId) const;
    void _switchToFallback(const QString& reason);
    std::optional<QString> _fileRead(const QString& accountId) const;
    bool _fileWrite(const QString& accountId, const std::optional<QString>& password);

    QString _service;
    QString _fallbackPath;
    bool _fallback = false;
    std::chrono::milliseconds _jobLimit{10'000};
};
