#pragma once

#include "controllers/settings/pin_entry_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class ParentalLock;
Q_MOC_INCLUDE("services/parental/parental_lock.h")

// The "Parental control" settings: setting a PIN (typed twice), changing it (the old one
// first) and switching the lock off (the PIN first), one step at a time through the PIN
// dialog's digits. Only the lock keeps a PIN, and only as its hash; the steps hold the typed
// ones until the flow ends.
class ParentalSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ParentalLock* lock READ lock WRITE setLock NOTIFY lockChanged FINAL)
    Q_PROPERTY(bool pinSet READ pinSet NOTIFY lockStateChanged FINAL)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged FINAL)
    // The translation key of what the dialog asks for at this step.
    Q_PROPERTY(QString prompt READ prompt NOTIFY stepChanged FINAL)
    // What the last finished flow did, a translation key; empty otherwise.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged FINAL)
    Q_PROPERTY(PinEntryController* entry READ entry CONSTANT FINAL)

public:
    enum Step { Idle, OldPin, NewPin, ConfirmPin, OffPin };
    Q_ENUM(Step)

    explicit ParentalSettingsController(QObject* parent = nullptr);

    ParentalLock* lock() const;
    void setLock(ParentalLock* lock);
    bool pinSet() const;
    Step step() const { return _step; }
    QString prompt() const;
    QString notice() const { return _notice; }
    PinEntryController* entry() { return &_entry; }

    // Each starts a flow; one that does not fit the lock's state changes nothing.
    Q_INVOKABLE void setPin();
    Q_INVOKABLE void changePin();
    Q_INVOKABLE void switchOff();
    Q_INVOKABLE void cancel();
    // The four digits typed at the current step (the dialog's entry calls this).
    Q_INVOKABLE void enter(const QString& pin);

signals:
    void lockChanged();
    void lockStateChanged();
    void stepChanged();
    void noticeChanged();

private:
    void _go(Step step);
    void _finish(const QString& noticeKey);
    void _refused();
    void _setNotice(const QString& key);

    QPointer<ParentalLock> _lock;
    Step _step = Idle;
    QString _notice;
    QString _oldPin;
    QString _newPin;
    PinEntryController _entry;
};
