/*
 * Carries the margins between a settings view and the recordings store. The setters only write to
 * the store; the changed signal comes back through its marginsChanged, and without a store a write
 * is dropped.
 */
#include "controllers/recording/recording_margins_controller.h"

void RecordingMarginsController::setRecordings(Recordings* recordings) {
    if (_recordings == recordings)
        return;
    if (_recordings)
        disconnect(_recordings, nullptr, this, nullptr);
    _recordings = recordings;
    if (_recordings)
        connect(_recordings, &Recordings::marginsChanged, this,
                &RecordingMarginsController::changed);
    emit changed();
}

void RecordingMarginsController::setBefore(int minutes) {
    if (_recordings)
        _recordings->setMarginBefore(minutes);
}

void RecordingMarginsController::setAfter(int minutes) {
    if (_recordings)
        _recordings->setMarginAfter(minutes);
}
