#pragma once

#include <QObject>

// How the picture fills the video view: whole and letterboxed, cropped to fill it, or stretched.
namespace VideoFit {
Q_NAMESPACE
enum class FitMode { Contain, Cover, Fill };
Q_ENUM_NS(FitMode)
} // namespace VideoFit

using FitMode = VideoFit::FitMode;
