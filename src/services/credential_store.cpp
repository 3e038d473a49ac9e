/*
 * Keeps passwords by trying the keychain first and a JSON file second, and gives each answer as a
 * QFuture. While the keychain is in use, a job's finished signal settles a shared promise; once
 * _fallback is set, the methods skip the keychain and return futures that are already finished.
 * Nothing here clears _fallback, so the switch lasts as long as the object. The file can hold
 * entries in either mode, which is why reading, writing and removing all look at it.
 */
#include "services/credential_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcCredentials, "ombrix.credentials")

namespace {

// The errors that make read() give up on the keychain for good. Others, such as EntryNotFound,
// concern one entry and leave the mode alone.
bool backendMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

template <typename T>
QFuture<T> ready(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// Shared because the finished handler must keep the promise alive after the calling method has
// returned, and a QPromise cannot be copied into it. If the store is destroyed first, the handler
// goes with its promise and the future ends canceled, without a result.
template <typename T>
std::shared_ptr<QPromise<T>> started() {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

template <typename T>
void settle(const std::shared_ptr<QPromise<T>>& promise, T value) {
    promise->addResult(std::move(value));
    promise->finish();
}

} // namespace

CredentialStore::CredentialStore(const QString& service, const QString& fallbackPath,
                                 QObject* parent)
    : QObject(parent), _service(service), _fallbackPath(fallbackPath) {}

QString CredentialStore::defaultFallbackPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/credentials.json";
}

QString CredentialStore::_key(const QString& accountId) const {
    return "account:" + accountId;
}

// One way and idempotent: several jobs may be under way when the service fails, and only the first
// to report it logs the warning.
void CredentialStore::_switchToFallback(const QString& reason) {
    if (_fallback)
        return;
    _fallback = true;
    qCWarning(lcCredentials).noquote()
        << "no secret service reachable (" + reason + "); passwords are kept in" << _fallbackPath
        << "readable only by this user";
}

QFuture<std::optional<QString>> CredentialStore::read(const QString& accountId) {
    // A password written while the secret service was down stays in the file until the next
    // save moves it, so the file is always consulted when the service has nothing.
    if (_fallback)
        return ready(_fileRead(accountId));
    auto done = started<std::optional<QString>>();
    auto* job = new QKeychain::ReadPasswordJob(_service, this);
    job->setKey(_key(accountId));
    connect(job, &QKeychain::Job::finished, this, [this, job, accountId, done] {
        if (job->error() == QKeychain::NoError) {
            settle(done, std::optional<QString>(job->textData()));
            return;
        }
        // A missing entry gets here too: it does not switch the mode, and the file then decides
        // between a password and absent.
        if (backendMissing(job->error()))
            _switchToFallback(job->errorString());
        settle(done, _fileRead(accountId));
    });
    job->start();
    return done->future();
}

QFuture<bool> CredentialStore::write(const QString& accountId, const QString& password) {
    if (_fallback)
        return ready(_fileWrite(accountId, password));
    auto done = started<bool>();
    auto* job = new QKeychain::WritePasswordJob(_service, this);
    job->setKey(_key(accountId));
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this, [this, job, accountId, password, done] {
        bool ok = job->error() == QKeychain::NoError;
        if (ok) {
            // The secret service has it now; an older copy in the file must not linger.
            if (_fileRead(accountId))
                _fileWrite(accountId, std::nullopt);
        } else {
            // Wider than in read(): any write error switches to the file, not just those of
            // backendMissing(). The captured password goes there before the answer, so true means
            // one of the two places took it.
            _switchToFallback(job->errorString());
            ok = _fileWrite(accountId, password);
        }
        settle(done, ok);
    });
    job->start();
    return done->future();
}

QFuture<bool> CredentialStore::remove(const QString& accountId) {
    // Done before the mode is looked at, as an earlier fallback may have left a copy. With no copy
    // there is nothing to rewrite, and that counts as success.
    const bool fileOk = !_fileRead(accountId) || _fileWrite(accountId, std::nullopt);
    if (_fallback)
        return ready(fileOk);
    auto done = started<bool>();
    auto* job = new QKeychain::DeletePasswordJob(_service, this);
    job->setKey(_key(accountId));
    connect(job, &QKeychain::Job::finished, this, [job, fileOk, done] {
        const auto error = job->error();
        // Removing an unknown account succeeds: EntryNotFound with fileOk true gives true. Any
        // other keychain error gives false, even when the file's copy is already gone.
        settle(done, fileOk && (error == QKeychain::NoError || error == QKeychain::EntryNotFound));
    });
    job->start();
    return done->future();
}

std::optional<QString> CredentialStore::_fileRead(const QString& accountId) const {
    QFile file(_fallbackPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Text that does not parse gives an empty object, so it reads as absent, like a missing file.
    const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonValue value = all.value(accountId);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Reads the whole object, changes one key and writes everything back, so the other accounts'
// entries are carried over. A nullopt password removes the key.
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
    // Writes go to a temporary file that replaces the old one only in commit(), so a failure
    // before that leaves the old passwords in place. commit() also returns false after a failed
    // write(), which is why that result is not checked on its own.
    QSaveFile file(_fallbackPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the content is written, so the passwords do not first land in a file with wider
    // access.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
    return file.commit();
}
