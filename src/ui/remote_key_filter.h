#pragma once

#include <QObject>

// The remote's Select key activates the focused control, exactly like Enter: it is delivered
// as Return so every control that accepts Enter accepts Select too.
class RemoteKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
