#include "app/bundled_fonts.h"
#include "app/crash_files.h"
#include "app/startup.h"
#include "first_frame_report.h"
#include "main_window.h"
#include "player/mpv_on_demand.h"
#include "services/faults/crash_guard.h"
#include "services/logging/scrubbed_log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <utility>

namespace {

// URLs pass as they are; a file named relative to where the program was started becomes absolute.
QString playableAddress(const QString& argument) {
    if (const QUrl url(argument); url.isLocalFile())
        return url.toLocalFile();
    if (argument.contains(QLatin1String("://")))
        return argument;
    return QFileInfo(argument).absoluteFilePath();
}

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Ombrix"));
    QCoreApplication::setOrganizationName(QStringLiteral("ombrix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OMBRIX_VERSION));
}

// --help and --version answer on a terminal without a display, so they are recognised before
// an application is made: a core one is enough for them, and the program has only ever one.
bool asksOnlyForText(int argc, char** argv, QCommandLineParser& parser) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A failure (an option of the window system, a mistake) is reported by the real parse.
    return parser.parse(arguments) &&
           (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")));
}

// The route stack holds the first screen (the sign-in form, the playlists or home).
bool firstScreenShown(QQuickItem* root) {
    const auto* navigator =
        root ? root->findChild<QQuickItem*>(QStringLiteral("navigator")) : nullptr;
    return navigator && navigator->property("currentItem").value<QQuickItem*>();
}

// The services the first screen does not wait for start at the latest this long after it.
constexpr std::chrono::milliseconds kBackgroundLatest{3000};

} // namespace

int main(int argc, char* argv[]) {
    // Before anything can log: every handler installed later hands its lines on through this one.
    ScrubbedLog::install();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Ombrix plays the live channels, films and series of an IPTV service."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption deployment("deployment", "Deployment settings file.", "file");
    const QCommandLineOption screenshot("screenshot", "Save a picture of the window and quit.",
                                        "png");
    const QCommandLineOption delay("screenshot-delay", "Wait before the picture (ms).", "ms",
                                   "1500");
    const QCommandLineOption gallery("gallery", "Show every control in each state (developers).");
    const QCommandLineOption reportFirstFrame(
        "report-first-frame",
        "Print the milliseconds from the process's start to the first screen's first frame, "
        "the CPU time and peak memory until then, and quit (developers).");
    parser.addOptions({deployment, screenshot, delay, gallery, reportFirstFrame});
    parser.addPositionalArgument(
        "address", "A stream address (http, https) or a media file to play at once.", "[address]");
    if (asksOnlyForText(argc, argv, parser)) {
        const QCoreApplication textOnly(argc, argv);
        nameApplication();
        parser.process(textOnly); // prints the text and exits
        return 0;
    }

    // The scene graph sizes its first picture atlas after the window (2048 x 1024 here: 8 MB at
    // once, in system memory on a software renderer or a TV box's shared memory) though the
    // first screen's pictures fill a corner of it; further atlases come as pictures do. A size
    // set from outside is kept.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") &&
        !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "1024");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    // libmpv's render API draws through OpenGL; fix the graphics API before the first window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    nameApplication();
    // The desktop finds the window's menu entry and icon by it (Wayland's app id, MPRIS).
    QGuiApplication::setDesktopFileName(QStringLiteral("ombrix"));
    // As early as the data folder is known, so a crash of start-up itself is caught too.
    if (!CrashGuard::install(CrashFiles::defaultFolder()))
        qWarning("crashes of this run cannot be recorded: no application data folder");
    // Before the theme picks its families: the faces the first screen draws with; the others
    // wait for its first frame.
    const QStringList fontFolders = BundledFonts::defaultFolders();
    BundledFonts::load(fontFolders, BundledFonts::Faces::FirstScreen);
    parser.process(app);

    StartupOptions options;
    options.deploymentPath = parser.value(deployment);
    options.errorHooks = true;
    options.backgroundAfterFirstFrame = true;
    Startup startup(options);
    // The window is built once the accounts are known, so its first screen is the right one.
    std::unique_ptr<MainWindow> window;
    bool restStarted = false;
    const auto startRest = [&] {
        if (std::exchange(restStarted, true))
            return;
        startup.startBackground();
        BundledFonts::load(fontFolders, BundledFonts::Faces::Rest);
    };
    QObject::connect(&startup, &Startup::ready, &app, [&] {
        window = std::make_unique<MainWindow>(startup);
        if (parser.isSet(gallery) && window->rootObject())
            window->rootObject()->setProperty("developerGallery", true);
        if (const QStringList args = parser.positionalArguments();
            !args.isEmpty() && window->rootObject())
            window->rootObject()->setProperty("playAddress", playableAddress(args.first()));
        if (parser.isSet(reportFirstFrame))
            new FirstFrameReport(
                window.get(), [root = window->rootObject()] { return firstScreenShown(root); },
                window.get());
        // Once the first screen is up: the services and font faces it does not wait for, and
        // the player's library, off the GUI thread, so neither the first frame nor the first
        // playback waits for it.
        QObject::connect(
            window.get(), &QQuickWindow::frameSwapped, &app,
            [&startRest] {
                startRest();
                QThreadPool::globalInstance()->start([] { MpvOnDemand::load(); });
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        // A window that is never exposed (minimised at once) swaps no frame.
        QTimer::singleShot(kBackgroundLatest, &startup, startRest);
        window->show();
        // Without a window manager (a TV box, a test display) nobody else gives the window the
        // keyboard: the remote would do nothing and no control would have the focus.
        window->requestActivate();
        // A developer's way to see the crash path end to end: OMBRIX_CRASH=segv|abort|terminate.
        if (const QByteArray how = qgetenv("OMBRIX_CRASH"); !how.isEmpty())
            QTimer::singleShot(500, window.get(), [how] {
                CrashGuard::crashOnPurpose(how, "crash asked for by OMBRIX_CRASH");
            });
        if (parser.isSet(screenshot)) {
            QTimer::singleShot(parser.value(delay).toInt(), window.get(), [&] {
                window->grabWindow().save(parser.value(screenshot));
                app.quit();
            });
        }
    });
    startup.start();
    return app.exec();
}
