/*
 * Translates a Qt key code into a player action with one stateless switch. The live flag changes
 * the meaning of the arrow, channel and audio rewind/forward keys; the other keys give the same
 * action in both modes.
 */
#include "player/player_key_map.h"

namespace PlayerKeys {

Action actionFor(int key, bool live) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_ChannelUp:
        return live ? Action::Previous : Action::FocusTop;
    case Qt::Key_Down:
    case Qt::Key_ChannelDown:
        return live ? Action::Next : Action::FocusPlay;
    case Qt::Key_Menu:
    case Qt::Key_Info:
    case Qt::Key_T:
        return Action::Tracks;
    case Qt::Key_Left:
    case Qt::Key_AudioRewind:
        return live ? Action::Show : Action::SeekBack;
    case Qt::Key_Right:
    case Qt::Key_AudioForward:
        return live ? Action::Show : Action::SeekForward;
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return Action::FocusPlay;
    // Keyboards send "play" for their one play/pause key, so it toggles as well.
    case Qt::Key_Space:
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay:
        return Action::PlayPause;
    case Qt::Key_MediaPause:
        return Action::Pause;
    // Not tied to live: for movies and episodes these keys still step through the list, while up
    // and down move the focus.
    case Qt::Key_MediaNext:
        return Action::Next;
    case Qt::Key_MediaPrevious:
        return Action::Previous;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return Action::Back;
    default:
        return Action::None;
    }
}

} // namespace PlayerKeys
