#pragma once

// Every mpv option, property and command name the program uses.
namespace mpv_names {

// Options set at creation.
inline constexpr char kVo[] = "vo";
inline constexpr char kVoLibmpv[] = "libmpv"; // drawn by our video item through the render API
inline constexpr char kAo[] = "ao";
inline constexpr char kHwdec[] = "hwdec";
inline constexpr char kHwdecAuto[] = "auto-safe";
inline constexpr char kAlang[] = "alang";
inline constexpr char kSlang[] = "slang";
inline constexpr char kYtdl[] = "ytdl";
inline constexpr char kNo[] = "no";
inline constexpr char kUserAgent[] = "user-agent";
inline constexpr char kOmbrixAgent[] = "Ombrix/1.0";

// Commands and their arguments.
inline constexpr char kLoadfile[] = "loadfile";
inline constexpr char kReplace[] = "replace";
inline constexpr char kCycle[] = "cycle";
inline constexpr char kSeek[] = "seek";
inline constexpr char kAbsolute[] = "absolute";
inline constexpr char kStop[] = "stop";
// Where the next loadfile starts; "none": from the beginning.
inline constexpr char kStart[] = "start";
inline constexpr char kNone[] = "none";

// Observed state.
inline constexpr char kTimePos[] = "time-pos";
inline constexpr char kDuration[] = "duration";
inline constexpr char kPause[] = "pause";
inline constexpr char kPausedForCache[] = "paused-for-cache";
inline constexpr char kCoreIdle[] = "core-idle";
inline constexpr char kIdleActive[] = "idle-active";
inline constexpr char kSeekable[] = "seekable";
inline constexpr char kPartiallySeekable[] = "partially-seekable";
inline constexpr char kTrackList[] = "track-list";
inline constexpr char kAid[] = "aid";
inline constexpr char kSid[] = "sid";
inline constexpr char kWidth[] = "width";
inline constexpr char kHeight[] = "height";

// Track list entries.
inline constexpr char kTrackId[] = "id";
inline constexpr char kTrackType[] = "type";
inline constexpr char kTrackTitle[] = "title";
inline constexpr char kTrackLang[] = "lang";
inline constexpr char kTrackSelected[] = "selected";
inline constexpr char kTypeAudio[] = "audio";
inline constexpr char kTypeSub[] = "sub";
inline constexpr char kAuto[] = "auto";

// Stream information, read as text.
inline constexpr char kContainerFps[] = "container-fps";
inline constexpr char kEstimatedVfFps[] = "estimated-vf-fps";
inline constexpr char kVideoCodec[] = "video-codec";
inline constexpr char kVideoBitrate[] = "video-bitrate";
inline constexpr char kAudioCodecName[] = "audio-codec-name";
inline constexpr char kAudioChannelCount[] = "audio-params/channel-count";
inline constexpr char kCacheSpeed[] = "cache-speed";
inline constexpr char kDemuxerCacheDuration[] = "demuxer-cache-duration";
inline constexpr char kFrameDropCount[] = "frame-drop-count";
inline constexpr char kHwdecCurrent[] = "hwdec-current";

// The video view: fit and subtitle style, written while playing.
inline constexpr char kKeepaspect[] = "keepaspect";
inline constexpr char kPanscan[] = "panscan";
inline constexpr char kSubFont[] = "sub-font";
inline constexpr char kSubFontSize[] = "sub-font-size";
inline constexpr char kSubColor[] = "sub-color";
inline constexpr char kSubBackColor[] = "sub-back-color";
inline constexpr char kSubBorderSize[] = "sub-border-size";
inline constexpr char kSubMarginX[] = "sub-margin-x";
inline constexpr char kSubMarginY[] = "sub-margin-y";
inline constexpr char kSubAlignX[] = "sub-align-x";
inline constexpr char kYes[] = "yes";
inline constexpr char kCenter[] = "center";

// Log level forwarded to the program.
inline constexpr char kLogLevelWarn[] = "warn";

} // namespace mpv_names
