// Records in a process of its own, so that a test can kill it mid-recording:
// recording_child <root> <url>. It starts the recordings (which close and continue what a killed
// run left) and, when there is no recording yet, records the address for a minute. It runs until
// it is killed.
#include "services/recording/recordings.h"
#include "services/settings/preferences.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    Preferences preferences(args[1] + QStringLiteral("/prefs.ini"));
    RecordingsOptions options;
    options.tick = 50ms;
    options.saveEvery = 50ms;
    options.longest = 1min;
    options.recorder.retryDelay = 50ms;
    options.recorder.freeSpace = [](const QString&) { return qint64(1) << 40; };
    Recordings recordings(args[1], &preferences, options);
    recordings.start();
    if (recordings.count() == 0)
        recordings.recordNow({}, args[2], QStringLiteral("7"), QStringLiteral("Channel 7"));
    return app.exec();
}
