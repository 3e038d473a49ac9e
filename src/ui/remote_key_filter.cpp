#include "ui/remote_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

bool RemoteKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Select)
        return false;
    QKeyEvent asReturn(type, Qt::Key_Return, key->modifiers(), QStringLiteral("\r"),
                       key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &asReturn);
    return true;
}
