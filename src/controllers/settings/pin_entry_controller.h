#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

class ParentalLock;
Q_MOC_INCLUDE("services/parental/parental_lock.h")

// The four digits of the PIN dialog as they are typed. Checking, it asks the lock at the fourth
// digit and says accepted() or shows "Wrong PIN"; collecting (for a new PIN), it hands the
// four digits on by entered(). During the lock's wait after failures no digit is taken and the
// time left counts down. The digits themselves never leave this object but as a whole PIN.
class PinEntryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ParentalLock* lock READ lock WRITE setLock NOTIFY lockChanged FINAL)
    // True: the PIN is checked against the lock; false: it is only collected.
    Q_PROPERTY(bool checks READ checks WRITE setChecks NOTIFY checksChanged FINAL)
    // How many digits are typed, 0 to 4.
    Q_PROPERTY(int filled READ filled NOTIFY filledChanged FINAL)
    // A translation key ("wrongPin", "pinsDoNotMatch", …); empty without an error.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    // Seconds left of the wait after failures; 0: digits are taken.
    Q_PROPERTY(int waitSeconds READ waitSeconds NOTIFY waitChanged FINAL)

public:
    static constexpr int kDigits = 4;

    explicit PinEntryController(QObject* parent = nullptr);
    ~PinEntryController() override;

    ParentalLock* lock() const;
    void setLock(ParentalLock* lock);
    bool checks() const { return _checks; }
    void setChecks(bool checks);
    int filled() const { return int(_digits.size()); }
    QString error() const { return _error; }
    int waitSeconds() const;

    // A digit 0–9; anything else, a fifth digit or a digit during the wait is refused.
    Q_INVOKABLE bool press(int digit);
    Q_INVOKABLE void backspace();
    // Empties the boxes and the error, as the dialog opens.
    Q_INVOKABLE void reset();
    // The caller refused the PIN collected: the boxes empty and show why.
    Q_INVOKABLE void fail(const QString& errorKey);

signals:
    void lockChanged();
    void checksChanged();
    void filledChanged();
    void errorChanged();
    void waitChanged();
    void accepted();
    void entered(const QString& pin);

private:
    void _complete();
    void _setError(const QString& key);
    void _clearDigits();
    void _followWait();

    QPointer<ParentalLock> _lock;
    bool _checks = true;
    QString _digits;
    QString _error;
    // Only redraws the count: the lock's clock says how long is left.
    QTimer _countdown;
};
