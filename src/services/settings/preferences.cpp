#include "services/settings/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPrefs, "ombrix.preferences")

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The store holds user names, server addresses and statuses: only its owner may read it. The
// folder is made 0700 when this creates it, and the file exists (0600) before QSettings first
// writes it, so it is never readable by others, not even for a moment.
QString privateFile(const QString& filePath) {
    const QFileInfo info(filePath);
    const QString dir = info.absolutePath();
    if (!QFileInfo::exists(dir)) {
        QDir().mkpath(QFileInfo(dir).absolutePath());
        QDir().mkdir(dir, kOwnerOnly | QFileDevice::ExeOwner);
    }
    if (!info.exists()) {
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly, kOwnerOnly))
            qCWarning(lcPrefs) << "could not create" << filePath << file.errorString();
    }
    return filePath;
}

} // namespace

Preferences::Preferences(const QString& filePath, QObject* parent)
    : QObject(parent),
      _store(std::make_unique<QSettings>(privateFile(filePath), QSettings::IniFormat)) {
    _store->setAtomicSyncRequired(true);
    _keepPrivate();
}

Preferences::~Preferences() {
    flush();
}

QString Preferences::defaultPath() {
    QString dir = qEnvironmentVariable("OMBRIX_CONFIG_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/ombrix";
    return dir + "/ombrix.ini";
}

QVariant Preferences::value(const QString& key, const QVariant& fallback) const {
    return _store->value(key, fallback);
}

bool Preferences::contains(const QString& key) const {
    return _store->contains(key);
}

QStringList Preferences::keys() const {
    return _store->allKeys();
}

void Preferences::setValue(const QString& key, const QVariant& value) {
    _store->setValue(key, value);
    _scheduleFlush();
}

void Preferences::remove(const QString& key) {
    _store->remove(key);
    _scheduleFlush();
}

bool Preferences::flush() {
    _flushPending = false;
    _store->sync();
    if (_store->status() != QSettings::NoError) {
        qCWarning(lcPrefs) << "could not write" << _store->fileName();
        return false;
    }
    _keepPrivate();
    return true;
}

void Preferences::_keepPrivate() {
    // QSettings replaces the file on every write; a file an older version left readable by all
    // (or a replacement made with the umask's permissions) is closed again here.
    const QString path = _store->fileName();
    if (QFile::exists(path) && (QFile::permissions(path) & kOthers) &&
        !QFile::setPermissions(path, kOwnerOnly))
        qCWarning(lcPrefs) << "could not make" << path << "private";
}

QString Preferences::filePath() const {
    return _store->fileName();
}

void Preferences::_scheduleFlush() {
    if (_flushPending)
        return;
    _flushPending = true;
    QTimer::singleShot(0, this, [this] {
        if (_flushPending)
            flush();
    });
}
