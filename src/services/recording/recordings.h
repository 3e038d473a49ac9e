#pragma once

#include "models/guide_programme.h"
#include "services/downloads/download_source.h"
#include "services/recording/recorder_options.h"
#include "services/recording/recording.h"
#include "services/recording/recording_rules.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class DownloadStore;
class GuideStore;
class Preferences;
class QNetworkAccessManager;
class StreamRecorder;
class XtreamGuide;

// The waits and the clock of the recordings; tests set their own.
struct RecordingsOptions {
    std::function<QDateTime()> clock{};        // empty: the system's, in UTC
    std::chrono::milliseconds tick{1000};      // how often starts and ends are looked for
    std::chrono::minutes longest{240};         // a recording started from the player stops by then
    std::chrono::milliseconds saveEvery{2000}; // how often a running part's size is recorded
    RecorderOptions recorder{};
    QNetworkAccessManager* network = nullptr; // empty: one of its own
};

// Every recording, newest first: the ones started from the player, the programmes scheduled
// from the guide, and the parts they wrote. A service timer starts and ends them wherever the
// viewer is in the program. They live with the downloads: the same store file (their own group),
// files in the downloads root's "recordings" folder named by SafeFileName, a part file renamed
// when a part ends, addresses kept without credentials (DownloadSource). A run killed while
// recording leaves a playable part file; the next run makes it the part's file and, when the
// end has not come, goes on in a next part.
class Recordings : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY changed FINAL)
    // Minutes added before and after a programme; kept in the preferences.
    Q_PROPERTY(int marginBefore READ marginBefore WRITE setMarginBefore NOTIFY marginsChanged FINAL)
    Q_PROPERTY(int marginAfter READ marginAfter WRITE setMarginAfter NOTIFY marginsChanged FINAL)
public:
    static inline const QString kBeforeKey = QStringLiteral("recordingMarginBefore");
    static inline const QString kAfterKey = QStringLiteral("recordingMarginAfter");
    static constexpr int kMaxMargin = 30;

    Recordings(const QString& root, Preferences* preferences, RecordingsOptions options = {},
               QObject* parent = nullptr);
    ~Recordings() override;

    // First call only: reads the records, closes the parts a killed run left, starts the timer.
    void start();
    bool started() const { return _started; }
    void setAddressResolver(DownloadSource::Resolver resolver) { _resolver = std::move(resolver); }
    // The subscription's connection cap as it is now; 0 when unknown or none.
    void setConnectionLimit(std::function<int()> limit) { _limit = std::move(limit); }
    // Follows the programmes scheduled from this guide when it is replaced.
    void followGuide(XtreamGuide* guide);

    // Writes the channel from now on, until stopped or `longest`; its id, empty when refused.
    QString recordNow(const QString& account, const QString& url, const QString& channelId,
                      const QString& channelName);
    // Records the programme from its start to its end, margins added; a running one from now.
    // Its id (the one already there for the same programme), empty when it is over.
    QString schedule(const QString& account, const QString& url, const QString& channelId,
                     const QString& channelName, const QString& programme,
                     const QDateTime& programmeStart, const QDateTime& programmeEnd);
    // A recording stops where it is and keeps its file.
    void stop(const QString& id);
    // Stops it if it runs and forgets it with its file; a scheduled one is called off.
    void remove(const QString& id);
    // A new guide for the scheduled programmes of the channel: each follows its programme.
    void updateProgrammes(const QString& channelId, const QList<GuideProgramme>& programmes);
    // Starts what is due and ends what is over (the timer calls it).
    void check();

    // A player opened (true) or closed (false): each open one holds a connection of its own.
    void setWatching(bool watching);
    bool watching() const { return _watching > 0; }
    // One more connection (a recording, or the player) would go past the cap.
    bool oneMoreExceeds(bool watching) const;
    // Scheduled ones that would run with this window: at most how many at once.
    int mostAtOnce(const QDateTime& start, const QDateTime& end) const;
    int connectionLimit() const { return _limit ? _limit() : 0; }

    const QList<Recording>& list() const { return _list; }
    int count() const { return int(_list.size()); }
    int activeCount() const;
    std::optional<Recording> byId(const QString& id) const;
    // The scheduled or running recording of this programme.
    std::optional<Recording> ofProgramme(const QString& account, const QString& channelId,
                                         const QDateTime& programmeStart) const;
    // The recording now writing this stream address (with or without credentials).
    std::optional<Recording> writing(const QString& url) const;
    // The file of a part, empty when its name would lie outside the folder.
    QString filePath(const Recording& r) const;
    QString folder() const { return _folder; }
    QDateTime now() const { return _clock(); }
    RecordingRules::Margins margins() const;

    int marginBefore() const;
    void setMarginBefore(int minutes);
    int marginAfter() const;
    void setMarginAfter(int minutes);

signals:
    void changed();
    void marginsChanged();
    // A scheduled recording began while the player was open and took the connection past the
    // cap.
    void connectionWarning(const QString& id);
    // A recording stopped on a fault; `error` is a translation key.
    void failed(const QString& id, const QString& error);

private:
    void _followStore();
    void _askGuide();
    void _begin(Recording& r);
    void _onFinished(const QString& id, RecordingState state, const QString& error);
    void _closeInterrupted();
    void _save(const Recording& r);
    void _sort();
    qsizetype _indexOf(const QString& id) const;

    QString _root;
    QString _folder;
    Preferences* _preferences;
    RecordingsOptions _options;
    std::function<QDateTime()> _clock;
    DownloadStore* _store;
    QNetworkAccessManager* _network;
    DownloadSource::Resolver _resolver;
    std::function<int()> _limit;
    QList<Recording> _list;
    QHash<QString, StreamRecorder*> _recorders;
    QHash<QString, QDateTime> _savedAt;
    QPointer<XtreamGuide> _guide;
    QPointer<GuideStore> _guideStore;
    QTimer _timer;
    int _watching = 0;
    bool _started = false;
};
