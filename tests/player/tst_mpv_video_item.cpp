/*
 * Plays video through a real mpv engine into a small Quick window, then judges the result from
 * grabbed pixels and from mpv's own property values. The setup step writes a one-item QML scene,
 * has ffmpeg encode a clip with a white upper half, and gives the fake server a live segment. The
 * playing tests and the settings test share those files and the server, but take a new engine and
 * window from show(). Because decoding and drawing take time, they poll until the picture or the
 * properties match.
 */
#include "fakes/fake_xtream_server.h"
#include "fakes/media_maker.h"
#include "player/mpv_engine.h"
#include "player/mpv_video_item.h"

#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <mpv/client.h>

namespace {

constexpr QSize kWindow{320, 240};
constexpr int kFrameTimeoutMs = 30000; // two busy cores decode and draw in software

// Mean grey level (0 black – 255 white) of an area of a picture.
double meanGrey(const QImage& image, const QRect& area) {
    // QRect's bottom() and right() are inclusive, so the loops use <= and visit width × height
    // pixels: QRect(0, 10, 320, 100) covers rows 10 to 109. The area must not be empty and must
    // lie inside the image.
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / (area.width() * area.height());
}

// mpv hands over a string that the caller has to free with mpv_free(). A property that can't be
// read gives null, which becomes an empty QString, so a polling comparison simply tries again.
QString mpvProperty(MpvEngine& engine, const char* name) {
    char* value = mpv_get_property_string(engine.handle().get(), name);
    const QString text = QString::fromUtf8(value);
    mpv_free(value);
    return text;
}

} // namespace

class TstMpvVideoItem : public QObject {
    Q_OBJECT

private:
    // Holds the scene, the clip and the maker's output; the directory goes away with the test
    // object.
    QTemporaryDir _dir;
    QString _scene;
    QString _topWhite; // upper half white, lower half black
    FakeXtreamServer _server;

    // Members are destroyed in reverse order, so a Video that goes out of scope drops its window
    // before its engine. The teardown test resets them by hand to cover the other order too.
    // item() is null when the scene failed to load.
    struct Video {
        std::unique_ptr<MpvEngine> engine;
        std::unique_ptr<QQuickView> view;
        MpvVideoItem* item() const { return qobject_cast<MpvVideoItem*>(view->rootObject()); }
        QImage grab() const { return view->grabWindow(); }
    };

    // An engine drawing through MpvVideo, which fills a window of kWindow.
    Video show() {
        EngineOptions options;
        // The null output discards sound, so the test needs no audio device.
        options.audioOutput = QStringLiteral("null");
        Video video{std::make_unique<MpvEngine>(options), std::make_unique<QQuickView>()};
        video.view->engine()->addImportPath(QStringLiteral("qrc:/"));
        video.view->setResizeMode(QQuickView::SizeRootObjectToView);
        video.view->resize(kWindow);
        // Initial properties must be set before setSource(), which creates the root item; this way
        // the item has its player from the start.
        video.view->setInitialProperties(
            {{QStringLiteral("player"), QVariant::fromValue(video.engine.get())}});
        video.view->setSource(QUrl::fromLocalFile(_scene));
        // Load errors are only printed here; a test notices them through a null item().
        if (!video.view->errors().isEmpty())
            qWarning() << video.view->errors();
        video.view->show();
        return video;
    }

private slots:
    void initTestCase() {
        // libmpv refuses to start unless numbers are formatted the C way (the host does this).
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(_dir.isValid());
        _scene = _dir.filePath(QStringLiteral("Scene.qml"));
        QFile scene(_scene);
        QVERIFY(scene.open(QIODevice::WriteOnly));
        // MpvVideo is the root object itself, which is what lets item() cast rootObject()
        // directly.
        scene.write("import QtQuick\nimport Ombrix\nMpvVideo {}\n");
        scene.close();

        _topWhite = _dir.filePath(QStringLiteral("top-white.mp4"));
        QProcess ffmpeg;
        // The clip has the window's size, 320 × 240, and the box fills rows 0 to 119, so the
        // picture fits without bars and the edge falls in the middle of the window.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-loglevel", "error", "-f", "lavfi", "-i", "color=black:s=320x240:d=30",
                      "-vf", "drawbox=x=0:y=0:w=320:h=120:color=white:t=fill", "-c:v", "libx264",
                      "-preset", "ultrafast", "-pix_fmt", "yuv420p", _topWhite});
        // Also false when ffmpeg can't be started. A failure in initTestCase() keeps the tests
        // from running.
        QVERIFY(ffmpeg.waitForFinished(180000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());

        MediaMaker maker(_dir.path(), 4);
        FakeXtreamServer::StreamFiles files;
        files.liveSegment = maker.liveSegment();
        files.liveLength = std::chrono::seconds(MediaMaker::kLiveSeconds);
        QVERIFY2(!files.liveSegment.isEmpty(), qPrintable(maker.error()));
        _server.setCatalogue(FakeXtreamCatalogue::sample());
        _server.addAccount(QStringLiteral("u"), QStringLiteral("p"));
        _server.setStreamFiles(files);
    }

    // Proves the framebuffer's orientation on this machine, and that frames reach the window.
    void pictureIsTheRightWayUp() {
        Video video = show();
        QVERIFY(video.item());
        QVERIFY(QTest::qWaitForWindowExposed(video.view.get()));
        video.engine->open(_topWhite);
        // Rows 10 to 109 and 130 to 229: both areas stay ten rows away from the edge at row 120,
        // so blur from encoding or scaling can't shift the means.
        const QRect top(0, 10, kWindow.width(), 100);
        const QRect bottom(0, 130, kWindow.width(), 100);
        QImage frame;
        // The comma expression grabs a new frame on each try before measuring it. An upside-down
        // picture would have a dark top and run into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(
            (frame = video.grab(), meanGrey(frame, top) > 200 && meanGrey(frame, bottom) < 50),
            kFrameTimeoutMs);
    }

    void liveStreamMoves() {
        Video video = show();
        QVERIFY(QTest::qWaitForWindowExposed(video.view.get()));
        video.engine->open(_server.address() + QStringLiteral("/live/u/p/101.ts"));
        const QRect whole(QPoint(0, 0), kWindow);
        QImage first;
        QTRY_VERIFY_WITH_TIMEOUT((first = video.grab(), meanGrey(first, whole) > 30),
                                 kFrameTimeoutMs);
        // The first lit frame is kept and compared with new grabs; one differing pixel is enough
        // to show that the stream advances.
        QTRY_VERIFY_WITH_TIMEOUT(video.grab() != first, kFrameTimeoutMs);
    }

    // Either may go first while frames are being drawn; mpv must outlive its render context.
    void teardownInEitherOrder_data() {
        QTest::addColumn<bool>("engineFirst");
        QTest::newRow("item first") << false;
        QTest::newRow("engine first") << true;
    }
    void teardownInEitherOrder() {
        QFETCH(bool, engineFirst);
        Video video = show();
        QVERIFY(QTest::qWaitForWindowExposed(video.view.get()));
        video.engine->open(_server.address() + QStringLiteral("/live/u/p/101.ts"));
        const QRect whole(QPoint(0, 0), kWindow);
        // Waits for a visible picture, so the teardown below happens while rendering is under way.
        QTRY_VERIFY_WITH_TIMEOUT(meanGrey(video.grab(), whole) > 30, kFrameTimeoutMs);
        if (engineFirst) {
            video.engine.reset();
            // The item must have dropped its pointer once the engine is gone. The grab that
            // follows draws the window again without an engine, and qWait(0) lets pending events
            // run before the view goes too.
            QVERIFY(!video.item()->player());
            video.item()->setFit(FitMode::Cover); // no engine to tell: nothing happens
            video.grab();
            QTest::qWait(0);
            video.view.reset();
        } else {
            video.view.reset();
            QTest::qWait(0);
            video.engine.reset();
        }
    }

    // Fit modes as QML names them, and the subtitle style in mpv's units for a 240 high view.
    void fitAndSubtitles_data() {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("keepaspect");
        QTest::addColumn<QString>("panscan");
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<QString>("marginX");
        QTest::addColumn<QString>("marginY");
        // Contain keeps the aspect ratio without cropping, cover keeps it with full panscan, and
        // fill gives it up. The font size follows the scale, 96 × 1.5 = 144, while the margins
        // stay at 48 and 72. Numbers are compared as mpv prints them, hence the six decimals.
        QTest::newRow("contain") << "fit = FitMode.Contain"
                                 << "yes"
                                 << "0.000000"
                                 << "96.000000"
                                 << "48"
                                 << "72";
        QTest::newRow("cover") << "fit = FitMode.Cover"
                               << "yes"
                               << "1.000000"
                               << "96.000000"
                               << "48"
                               << "72";
        QTest::newRow("fill, larger subtitles") << "fit = FitMode.Fill; subtitleScale = 1.5"
                                                << "no"
                                                << "0.000000"
                                                << "144.000000"
                                                << "48"
                                                << "72";
    }
    void fitAndSubtitles() {
        QFETCH(QString, assignment);
        QFETCH(QString, keepaspect);
        QFETCH(QString, panscan);
        QFETCH(QString, fontSize);
        QFETCH(QString, marginX);
        QFETCH(QString, marginY);
        Video video = show();
        QVERIFY(video.item());
        // Evaluated in the root item's own context with the item as scope, so the assignment can
        // name fit and subtitleScale directly, as a binding in the scene would.
        QQmlExpression set(qmlContext(video.item()), video.item(), assignment);
        set.evaluate();
        QVERIFY2(!set.hasError(), qPrintable(set.error().toString()));

        MpvEngine& engine = *video.engine;
        auto read = [&](const QStringList& names) {
            QStringList values;
            for (const QString& name : names)
                values << mpvProperty(engine, name.toUtf8().constData());
            return values;
        };
        QTRY_COMPARE(
            read({"keepaspect", "panscan", "sub-font-size", "sub-margin-x", "sub-margin-y"}),
            (QStringList{keepaspect, panscan, fontSize, marginX, marginY}));
        // These don't depend on the row, and are read once, after the polled values above have
        // matched.
        QCOMPARE(
            read({"sub-font", "sub-color", "sub-back-color", "sub-border-size", "sub-align-x"}),
            (QStringList{"Cairo", "#FFFFFFFF", "#AA000000", "0.000000", "center"}));
    }
};

// A window is needed, so this main creates a GUI application. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstMpvVideoItem)
#include "tst_mpv_video_item.moc"
