#include "ui/remote_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<quint32, 3> kSelectKeysyms{
    0xff60,     // XK_Select
    0x1008ffa0, // XF86XK_Select, "select button on joypads and remotes"
    0x10081160, // OK: the kernel's KEY_OK (0x160) in xkb's evdev keysym range
};

} // namespace

bool RemoteKeyFilter::isSelectKeysym(quint32 keysym) {
    return std::find(kSelectKeysyms.begin(), kSelectKeysyms.end(), keysym) != kSelectKeysyms.end();
}

bool RemoteKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Select || !isSelectKeysym(key->nativeVirtualKey()))
        return false;
    // The keysym stays on the event; being Select now, it passes here untouched next time.
    QKeyEvent asSelect(type, Qt::Key_Select, key->modifiers(), key->nativeScanCode(),
                       key->nativeVirtualKey(), key->nativeModifiers(), QString(),
                       key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &asSelect);
    event->setAccepted(asSelect.isAccepted());
    return true;
}
