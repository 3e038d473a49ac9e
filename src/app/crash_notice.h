#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class Translator;

// Tells the viewer, once, that the last run ended in a crash, and whether the provider was
// told. Start-up raises it when it found crash files; the screen that showed it lowers it.
class CrashNotice : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)
    // How long the notice stays on screen, in milliseconds.
    Q_PROPERTY(int duration READ duration CONSTANT FINAL)

public:
    CrashNotice(Translator* translator, std::chrono::milliseconds duration,
                QObject* parent = nullptr);

    bool pending() const { return _pending; }
    QString text() const;
    int duration() const { return int(_duration.count()); }

    // A crash of the last run was found; told: it went to the provider's panel.
    void raise(bool told);
    // Shown and gone: it never comes back in this run.
    Q_INVOKABLE void dismiss();

signals:
    void pendingChanged();
    void textChanged();

private:
    Translator* _translator;
    std::chrono::milliseconds _duration;
    bool _pending = false;
    bool _told = false;
};
