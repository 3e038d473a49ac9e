/*
 * Scales the default subtitle size of 32: 1.5 gives 48.
 */
#include "player/view_style.h"

ViewStyle ViewStyle::withSubtitleScale(double scale, FitMode fit) {
    ViewStyle style;
    style.fit = fit;
    style.fontSize = 32 * scale;
    return style;
}
