/*
 * Runs each password operation as a keychain job or directly on a JSON file, and returns a future
 * either way. The constructor probes the session bus once. Without a secret service, _fallback
 * makes read, write and remove settle immediately from the file; with one, _run starts a job and
 * settles its promise on the answer or on a timeout. _migrate sends the file's entries through
 * write, and until they have moved, read still consults the file for entries the keyring lacks.
 */
#include "services/accounts/credential_store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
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

// The local promise may go out of scope because it is already finished; the future shares its
// state and keeps the result.
template <typename T> QFuture<T> ready(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// Shared because a QPromise cannot be copied and several callbacks need the same one. If the last
// holder goes before it is finished, the future ends cancelled.
template <typename T> std::shared_ptr<QPromise<T>> started() {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

QFuture<void> finishedNow() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

template <typename T> void settle(const std::shared_ptr<QPromise<T>>& promise, T value) {
    promise->addResult(std::move(value));
    promise->finish();
}

// The names under which QtKeychain finds a keyring on the session bus.
const QStringList kSecretServices{QStringLiteral("org.freedesktop.secrets"),
                                  QStringLiteral("org.kde.kwalletd6"),
                                  QStringLiteral("org.kde.kwalletd5")};

} // namespace

CredentialStore::CredentialStore(const QString& service, const QString& fallbackPath,
                                 QObject* parent)
    : QObject(parent), _service(service), _fallbackPath(fallbackPath) {
    if (const auto reason = _noSecretService()) {
        _fallback = true;
        qCWarning(lcCredentials).noquote()
            << "no secret service on this session (" + *reason + "); passwords are kept in"
            << _fallbackPath << "readable only by this user";
        _migrated = finishedNow();
        return;
    }
    qCInfo(lcCredentials) << "passwords are kept in the secret service";
    _migrate();
}

QString CredentialStore::defaultFallbackPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/credentials.json";
}

// Account "7" is stored in the keyring as "account:7", whereas the file uses the bare id. Changing
// this prefix would make existing keyring entries unfindable.
QString CredentialStore::_key(const QString& accountId) const {
    return "account:" + accountId;
}

std::optional<QString> CredentialStore::_noSecretService() {
    // Without any bus address libdbus would try to start a bus of its own and wait on it.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An empty address is still fine when the runtime directory holds a "bus" socket. If the
    // address is set, the socket is not looked for.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (runtimeDir.isEmpty() || !QFileInfo::exists(runtimeDir + "/bus")))
        return QStringLiteral("no session bus");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return QStringLiteral("no session bus");
    QDBusConnectionInterface* names = bus.interface();
    // A service that is not running yet but that the bus can start on demand counts as present.
    const QStringList activatable = names->activatableServiceNames().value();
    for (const QString& name : kSecretServices)
        if (names->isServiceRegistered(name).value() || activatable.contains(name))
            return std::nullopt;
    return QStringLiteral("nothing provides org.freedesktop.secrets");
}

void CredentialStore::_migrate() {
    QFile file(_fallbackPath);
    if (!file.exists()) {
        _migrated = finishedNow();
        return;
    }
    QJsonObject entries;
    if (file.open(QIODevice::ReadOnly))
        entries = QJsonDocument::fromJson(file.readAll()).object();
    // Every write is queued now, before any later change of a password can be.
    QList<QFuture<CredentialResult>> writes;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->isString())
            writes << write(it.key(), it->toString());
    // Set to the full number before any continuation is attached, since a write that has already
    // settled runs its continuation at once and would otherwise end the count early.
    auto pending = std::make_shared<int>(int(writes.size()));
    auto allMoved = std::make_shared<bool>(true);
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    _migrated = done->future();
    const QString path = _fallbackPath;
    // Captures the path and the shared state but not the store, so it does not depend on the store
    // still existing.
    auto finish = [path, done, allMoved] {
        if (*allMoved && QFile::remove(path))
            qCInfo(lcCredentials) << "passwords moved from" << path << "to the secret service";
        else if (QFile::exists(path))
            qCWarning(lcCredentials) << "some passwords are still in" << path;
        done->finish();
    };
    if (writes.isEmpty()) {
        finish();
        return;
    }
    // No context object: the writes settle (cancelled) when the store goes first, and a
    // continuation bound to a dead context would trip Qt's assertion.
    for (QFuture<CredentialResult> w : writes)
        w.then([pending, allMoved, finish](const CredentialResult& result) {
            *allMoved = *allMoved && result.ok();
            if (--*pending == 0)
                finish();
        });
}

QFuture<CredentialResult>
CredentialStore::_run(QKeychain::Job* job,
                      std::function<CredentialResult(QKeychain::Job*)> finished) {
    // The job is not owned by the store: destroying a job the keychain library still waits on
    // crashes it. Its answer is dropped once the store is gone (the connection's context).
    auto done = started<CredentialResult>();
    // The answer and the timeout race for one promise, which may be finished only once. exchange
    // returns false to the first and true to the second, which then leaves. After a timeout a late
    // answer is ignored entirely, so finished is not called and its follow-up work does not
    // happen.
    auto settled = std::make_shared<bool>(false);
    connect(job, &QKeychain::Job::finished, this, [job, finished, done, settled] {
        if (std::exchange(*settled, true))
            return;
        settle(done, finished(job));
    });
    // A secret service that never answers must not hold the program up; it is still the place
    // of the passwords, so this is a failure, not a reason to write them elsewhere.
    QTimer::singleShot(_jobLimit, this, [done, settled] {
        if (std::exchange(*settled, true))
            return;
        settle(done, CredentialResult::failed(QStringLiteral("the secret service did not answer")));
    });
    // Started only after the handler is connected, so its answer cannot be missed.
    job->start();
    return done->future();
}

QFuture<CredentialResult> CredentialStore::read(const QString& accountId) {
    if (_fallback)
        return ready(_fileRead(accountId));
    auto* job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(_key(accountId));
    return _run(job, [this, accountId](QKeychain::Job* j) {
        if (j->error() == QKeychain::NoError)
            return CredentialResult::done(static_cast<QKeychain::ReadPasswordJob*>(j)->textData());
        // Any other keyring error stays a failure, even if the file holds an entry. Once the file
        // is gone, _fileRead turns this case into Missing.
        if (j->error() == QKeychain::EntryNotFound)
            return _fileRead(accountId); // not moved over yet
        return CredentialResult::failed(j->errorString());
    });
}

QFuture<CredentialResult> CredentialStore::write(const QString& accountId,
                                                 const QString& password) {
    if (_fallback)
        return ready(_fileWrite(accountId, password));
    auto* job = new QKeychain::WritePasswordJob(_service);
    job->setKey(_key(accountId));
    job->setTextData(password);
    // The callback may use the store because _run calls it only while the store exists.
    return _run(job, [this, accountId](QKeychain::Job* j) {
        if (j->error() != QKeychain::NoError)
            return CredentialResult::failed(j->errorString());
        // The secret service has it now; an older copy in the file must not linger.
        if (_fileRead(accountId).found())
            _fileWrite(accountId, std::nullopt);
        return CredentialResult::done();
    });
}

QFuture<CredentialResult> CredentialStore::remove(const QString& accountId) {
    // The file copy has to go as well: once the keyring entry is deleted, read would fall back to
    // the file and bring the old password back.
    const CredentialResult inFile = _fileRead(accountId);
    const CredentialResult fromFile =
        inFile.found() ? _fileWrite(accountId, std::nullopt) : CredentialResult::done();
    if (_fallback)
        return ready(fromFile);
    auto* job = new QKeychain::DeletePasswordJob(_service);
    job->setKey(_key(accountId));
    return _run(job, [fromFile](QKeychain::Job* j) {
        const auto error = j->error();
        // An entry the keyring does not have counts as removed. A real keyring error takes
        // precedence; otherwise the file's result decides, so a failed file rewrite makes the
        // removal fail even when the keyring part worked.
        if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
            return CredentialResult::failed(j->errorString());
        return fromFile;
    });
}

CredentialResult CredentialStore::_fileRead(const QString& accountId) const {
    QFile file(_fallbackPath);
    // An absent file simply means no entry, while one that cannot be opened or parsed is a
    // failure, which keeps callers from mistaking it for a missing password.
    if (!file.exists())
        return CredentialResult::missing();
    if (!file.open(QIODevice::ReadOnly))
        return CredentialResult::failed(file.errorString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return CredentialResult::failed(QStringLiteral("the password file cannot be read"));
    const QJsonValue value = doc.object().value(accountId);
    if (!value.isString())
        return CredentialResult::missing();
    return CredentialResult::done(value.toString());
}

// No value removes the entry, while an empty string is stored as a password. Either way the whole
// object is read, changed and written back, so the other accounts' entries are carried over.
CredentialResult CredentialStore::_fileWrite(const QString& accountId,
                                             const std::optional<QString>& password) {
    QJsonObject all;
    {
        // The inner block closes this handle before the file is replaced below.
        QFile existing(_fallbackPath);
        if (existing.exists()) {
            if (!existing.open(QIODevice::ReadOnly))
                return CredentialResult::failed(existing.errorString());
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(existing.readAll(), &error);
            // Rewriting a file we cannot read would drop every other password in it.
            if (error.error != QJsonParseError::NoError || !doc.isObject())
                return CredentialResult::failed(QStringLiteral("the password file cannot be read"));
            all = doc.object();
        }
    }
    if (password)
        all.insert(accountId, *password);
    else
        all.remove(accountId);
    const QString dir = QFileInfo(_fallbackPath).absolutePath();
    // Only a folder created here is narrowed to its owner; an existing one keeps its permissions.
    if (!QDir(dir).exists() && QDir().mkpath(dir))
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failure
    // midway leaves the previous passwords intact.
    QSaveFile file(_fallbackPath);
    if (!file.open(QIODevice::WriteOnly))
        return CredentialResult::failed(file.errorString());
    // Set before the first byte is written, so the passwords are not put into a file with wider
    // permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
    // An earlier write error also makes commit fail, which is why the result of write is not
    // checked separately.
    if (!file.commit())
        return CredentialResult::failed(file.errorString());
    return CredentialResult::done();
}
