#pragma once

#include <QObject>
#include <QSettings>
#include <QVariant>
#include <memory>

// The key-value preferences store every service persists into. Values change in memory at
// once; the file is rewritten shortly after on the event loop, atomically (QSettings writes a
// temporary file and renames it), so an interrupted write never leaves half a file behind. The
// file (0600) and a folder it creates (0700) are readable by the user alone.
class Preferences : public QObject {
    Q_OBJECT
public:
    explicit Preferences(const QString& filePath, QObject* parent = nullptr);
    ~Preferences() override;

    // The store in the user's config folder; OMBRIX_CONFIG_DIR moves it (tests, the demo).
    static QString defaultPath();

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    bool contains(const QString& key) const;
    QStringList keys() const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Writes what is pending now; returns false when the file could not be written.
    bool flush();
    QString filePath() const;

private:
    void _scheduleFlush();
    void _keepPrivate();

    std::unique_ptr<QSettings> _store;
    bool _flushPending = false;
};
