#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <optional>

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

private:
    QString _key(const QString& accountId) const;
    void _switchToFallback(const QString& reason);
    std::optional<QString> _fileRead(const QString& accountId) const;
    bool _fileWrite(const QString& accountId, const std::optional<QString>& password);

    QString _service;
    QString _fallbackPath;
    bool _fallback = false;
};
