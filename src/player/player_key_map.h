#pragma once

#include <QObject>

// What a key pressed on the player (nothing in its overlay focused) asks for. Live channels
// step with up and down and cannot seek; movies and episodes move into the overlay instead.
namespace PlayerKeys {
Q_NAMESPACE
enum class Action {
    None, // not the player's key: left to the rest of the window
    Previous,
    Next,
    FocusTop,
    FocusPlay,
    Tracks,
    Show,
    SeekBack,
    SeekForward,
    PlayPause,
    Pause,
    Back,
};
Q_ENUM_NS(Action)

Action actionFor(int key, bool live);
} // namespace PlayerKeys
