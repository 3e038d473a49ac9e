#include "services/update/update_gate.h"

void UpdateGate::playerOpened() {
    ++_playerOpen;
    emit playerOpenChanged();
}

void UpdateGate::playerClosed() {
    if (_playerOpen == 0)
        return;
    --_playerOpen;
    emit playerOpenChanged();
}
