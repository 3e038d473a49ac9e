#pragma once

#include "player/fit_mode.h"

#include <QString>

// How the video view shows the picture and the subtitles. Sizes are logical pixels of a view
// `viewHeight` tall; the engine turns them into mpv's units.
struct ViewStyle {
    FitMode fit = FitMode::Contain;
    QString fontFamily = QStringLiteral("Cairo");
    double fontSize = 32;
    quint32 textColour = 0xFFFFFFFF; // ARGB
    quint32 background = 0xAA000000; // ARGB, behind each subtitle line
    int marginX = 16;                // left and right
    int marginBottom = 24;
    double viewHeight = 720; // mpv's reference height: sizes pass unchanged

    // The player's style with the viewer's subtitle size setting.
    static ViewStyle withSubtitleScale(double scale, FitMode fit = FitMode::Contain);
};
