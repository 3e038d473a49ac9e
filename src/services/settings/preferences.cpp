#include "services/settings/preferences.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPrefs, "ombrix.preferences")

Preferences::Preferences(const QString& filePath, QObject* parent)
    : QObject(parent), _store(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    _store->setAtomicSyncRequired(true);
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
    return true;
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
