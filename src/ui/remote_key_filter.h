#pragma once

#include <QObject>

// Gives the remote's OK/select key one name, Qt::Key_Select, whatever keysym the platform
// delivered it with (on X11 several arrive as key 0). Select then activates a focused control
// and, in a text field, only asks for the on-screen keyboard: it is never turned into Enter,
// which would move on to the next field or submit the form.
class RemoteKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether an X keysym is one that remotes send for their OK/select key.
    static bool isSelectKeysym(quint32 keysym);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
