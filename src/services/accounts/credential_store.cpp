#include "services/accounts/credential_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <utility>

Q_LOGGING_CATEGORY(lcCredentials, "ombrix.credentials")

namespace {

bool backendMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

template <typename T> QFuture<T> ready(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

template <typename T> std::shared_ptr<QPromise<T>> started() {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

template <typename T> void settle(const std::shared_ptr<QPromise<T>>& promise, T value) {
    promise->addResult(std::move(value));
    promise->finish();
}

} // namespace

CredentialStore::CredentialStore(const QString& service, const QString& fallbackPath,
                                 QObject* parent)
    : QObject(parent), _service(service), _fallbackPath(fallbackPath) {
    // Without a session bus the keychain library would try to start one and wait on it.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool bus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
                     (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + "/bus"));
    if (!bus)
        _switchToFallback(QStringLiteral("no session bus"));
}

QString CredentialStore::defaultFallbackPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/credentials.json";
}

QString CredentialStore::_key(const QString& accountId) const {
    return "account:" + accountId;
}

void CredentialStore::_switchToFallback(const QString& reason) {
    if (_fallback)
        return;
    _fallback = true;
    qCWarning(lcCredentials).noquote()
        << "no secret service reachable (" + reason + "); passwords are kept in" << _fallbackPath
        << "readable only by this user";
}

template <typename T>
QFuture<T> CredentialStore::_run(QKeychain::Job* job, std::function<T(QKeychain::Job*)> finished,
                                 std::function<T()> noAnswer) {
    // The job is not owned by the store: destroying a job the keychain library still waits on
    // crashes it. Its answer is dropped once the store is gone (the connection's context).
    auto done = started<T>();
    auto settled = std::make_shared<bool>(false);
    connect(job, &QKeychain::Job::finished, this, [job, finished, done, settled] {
        if (std::exchange(*settled, true))
            return;
        settle(done, finished(job));
    });
    // A secret service that never answers must not hold the program up.
    QTimer::singleShot(_jobLimit, this, [this, noAnswer, done, settled] {
        if (std::exchange(*settled, true))
            return;
        _switchToFallback(QStringLiteral("no answer in time"));
        settle(done, noAnswer());
    });
    job->start();
    return done->future();
}

QFuture<std::optional<QString>> CredentialStore::read(const QString& accountId) {
    // A password written while the secret service was down stays in the file until the next
    // save moves it, so the file is always consulted when the service has nothing.
    if (_fallback)
        return ready(_fileRead(accountId));
    auto* job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(_key(accountId));
    return _run<std::optional<QString>>(
        job,
        [this, accountId](QKeychain::Job* j) -> std::optional<QString> {
            if (j->error() == QKeychain::NoError)
                return static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
            if (backendMissing(j->error()))
                _switchToFallback(j->errorString());
            return _fileRead(accountId);
        },
        [this, accountId] { return _fileRead(accountId); });
}

QFuture<bool> CredentialStore::write(const QString& accountId, const QString& password) {
    if (_fallback)
        return ready(_fileWrite(accountId, password));
    auto* job = new QKeychain::WritePasswordJob(_service);
    job->setKey(_key(accountId));
    job->setTextData(password);
    return _run<bool>(
        job,
        [this, accountId, password](QKeychain::Job* j) {
            if (j->error() == QKeychain::NoError) {
                // The secret service has it now; an older copy in the file must not linger.
                if (_fileRead(accountId))
                    _fileWrite(accountId, std::nullopt);
                return true;
            }
            _switchToFallback(j->errorString());
            return _fileWrite(accountId, password);
        },
        [this, accountId, password] { return _fileWrite(accountId, password); });
}

QFuture<bool> CredentialStore::remove(const QString& accountId) {
    const bool fileOk = !_fileRead(accountId) || _fileWrite(accountId, std::nullopt);
    if (_fallback)
        return ready(fileOk);
    auto* job = new QKeychain::DeletePasswordJob(_service);
    job->setKey(_key(accountId));
    return _run<bool>(
        job,
        [this, fileOk](QKeychain::Job* j) {
            const auto error = j->error();
            if (backendMissing(error)) {
                _switchToFallback(j->errorString());
                return fileOk; // the file is all there is
            }
            return fileOk && (error == QKeychain::NoError || error == QKeychain::EntryNotFound);
        },
        [fileOk] { return fileOk; });
}

std::optional<QString> CredentialStore::_fileRead(const QString& accountId) const {
    QFile file(_fallbackPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonValue value = all.value(accountId);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool CredentialStore::_fileWrite(const QString& accountId, const std::optional<QString>& password) {
    QJsonObject all;
    {
        QFile existing(_fallbackPath);
        if (existing.open(QIODevice::ReadOnly))
            all = QJsonDocument::fromJson(existing.readAll()).object();
    }
    if (password)
        all.insert(accountId, *password);
    else
        all.remove(accountId);
    QDir().mkpath(QFileInfo(_fallbackPath).absolutePath());
    QSaveFile file(_fallbackPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
    return file.commit();
}
