// Start-up against a bare Qt Quick Controls window, in one run, alternating: each program
// reports from its own process start to its first frame (see first_frame_report.h), N times
// each; the table holds the medians and their ratios to the bare window.
//
//   bench_startup [--runs N] [--demo-server PATH] [--also PATH]
//
// "first run" is Ombrix on a fresh configuration each time: the sign-in form a new viewer
// sees. Each program keeps one cache folder over its runs, so the shaders the graphics driver
// and Qt compiled on the first (unmeasured) start are found again, as on any start but the very
// first; "empty caches" starts without them. With --demo-server, "signed in" is Ombrix on a
// configuration that signed in to the demo server once before the runs (its panel assigns the
// demo account): home, with the server up. --also measures another build of the program (an
// earlier one, say) on a first run beside them.
// Run it under Xvfb, e.g. xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_startup.
#include "first_frame_report.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Variant {
    QString name;
    QString program;
    QStringList arguments;
    // A fresh configuration for every run; otherwise configDir is used as it is.
    bool fresh = false;
    QString configDir;
    QString deployment;
    // The caches kept over the runs; empty: fresh ones each run.
    QString cacheDir;
    std::vector<FirstFrameFigures> runs;
};

QProcessEnvironment environmentIn(const QString& dir, const QString& deployment,
                                  const QString& cacheDir = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OMBRIX_CONFIG_DIR", dir + "/config");
    env.insert("XDG_CONFIG_HOME", dir + "/xdg-config");
    env.insert("XDG_DATA_HOME", dir + "/data");
    env.insert("XDG_CACHE_HOME", cacheDir.isEmpty() ? dir + "/cache" : cacheDir);
    env.remove("OMBRIX_DEPLOYMENT");
    env.remove("QT_LOGGING_RULES");
    if (!deployment.isEmpty())
        env.insert("OMBRIX_DEPLOYMENT", deployment);
    return env;
}

std::optional<FirstFrameFigures> runOnce(const Variant& variant) {
    std::unique_ptr<QTemporaryDir> fresh;
    QString dir = variant.configDir;
    if (variant.fresh) {
        fresh = std::make_unique<QTemporaryDir>();
        dir = fresh->path();
    }
    QProcess child;
    child.setProcessEnvironment(environmentIn(dir, variant.deployment, variant.cacheDir));
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(variant.program, variant.arguments);
    if (!child.waitForFinished(60'000)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (auto figures = FirstFrameFigures::fromLine(QString::fromUtf8(line)))
            return figures;
    return std::nullopt;
}

template <typename Field> double median(const std::vector<FirstFrameFigures>& runs, Field field) {
    std::vector<double> values;
    for (const FirstFrameFigures& run : runs)
        values.push_back(double(field(run)));
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Signs in once: the demo panel hands the demo account to a new device, and the program keeps
// it in its configuration. Answers whether an account was stored.
bool signInToDemo(const QString& dir, const QString& deployment, const QString& cacheDir) {
    QProcess child;
    child.setProcessEnvironment(environmentIn(dir, deployment, cacheDir));
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(OMBRIX_PROGRAM,
                {"--screenshot", dir + "/signed-in.png", "--screenshot-delay", "8000"});
    if (!child.waitForFinished(60'000)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    QFile ini(dir + "/config/ombrix.ini");
    return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("demo");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption("runs", "Runs of each program.", "n", "15");
    const QCommandLineOption demoOption("demo-server",
                                        "The demo server, for a signed-in start as well.", "path");
    const QCommandLineOption alsoOption("also", "Another build of the program, on a first run.",
                                        "path");
    parser.addOptions({runsOption, demoOption, alsoOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTemporaryDir caches;
    const auto cache = [&caches](const char* name) { return caches.filePath(name); };
    const QStringList report{"--report-first-frame"};
    std::vector<Variant> variants;
    variants.push_back(
        {"bare Qt Quick Controls window", BARE_PROGRAM, {}, true, {}, {}, cache("bare"), {}});
    variants.push_back(
        {"ombrix, first run", OMBRIX_PROGRAM, report, true, {}, {}, cache("ombrix"), {}});
    variants.push_back(
        {"ombrix, first run, empty caches", OMBRIX_PROGRAM, report, true, {}, {}, {}, {}});
    if (parser.isSet(alsoOption))
        variants.push_back({"--also, first run",
                            parser.value(alsoOption),
                            report,
                            true,
                            {},
                            {},
                            cache("also"),
                            {}});

    QTemporaryDir demoDir;
    QProcess demo;
    if (parser.isSet(demoOption)) {
        const QString deployment = demoDir.filePath("deployment.json");
        demo.setStandardOutputFile(QProcess::nullDevice());
        demo.setStandardErrorFile(QProcess::nullDevice());
        demo.start(parser.value(demoOption), {"--write-deployment", deployment});
        // The demo writes its deployment once it listens; its first run also makes its clips.
        for (int i = 0; i < 1200 && !QFile::exists(deployment); ++i)
            QThread::msleep(100);
        if (QFile::exists(deployment) && signInToDemo(demoDir.path(), deployment, cache("demo")))
            variants.push_back({"ombrix, signed in (demo)",
                                OMBRIX_PROGRAM,
                                report,
                                false,
                                demoDir.path(),
                                deployment,
                                cache("demo"),
                                {}});
        else
            std::fputs("the demo server gave no signed-in start; measured without it\n", stderr);
    }

    // One unmeasured start of each first, so every measured one finds the files cached.
    for (Variant& variant : variants)
        runOnce(variant);
    int failed = 0;
    for (int i = 0; i < runs; ++i)
        for (Variant& variant : variants) {
            if (auto figures = runOnce(variant))
                variant.runs.push_back(*figures);
            else
                ++failed;
        }
    if (demo.state() != QProcess::NotRunning) {
        demo.terminate();
        demo.waitForFinished(5000);
    }

    const Variant& bare = variants.front();
    if (bare.runs.empty()) {
        std::fputs("the bare window reported nothing\n", stderr);
        return 1;
    }
    const auto frame = [](const FirstFrameFigures& f) { return f.firstFrameMs; };
    const auto cpu = [](const FirstFrameFigures& f) { return f.cpuMs; };
    const auto rss = [](const FirstFrameFigures& f) { return double(f.peakRssKiB) / 1024; };
    const double bareFrame = median(bare.runs, frame), bareCpu = median(bare.runs, cpu),
                 bareRss = median(bare.runs, rss);
    std::printf("%-32s %5s %15s %15s %15s\n", "medians of each", "runs", "first frame ms", "CPU ms",
                "peak RSS MiB");
    for (const Variant& variant : variants) {
        if (variant.runs.empty()) {
            std::printf("%-32s %5d   (no report)\n", qPrintable(variant.name), 0);
            continue;
        }
        const double f = median(variant.runs, frame), c = median(variant.runs, cpu),
                     r = median(variant.runs, rss);
        std::printf("%-32s %5zu %7.0f (%4.2fx) %7.0f (%4.2fx) %7.0f (%4.2fx)\n",
                    qPrintable(variant.name), variant.runs.size(), f, f / bareFrame, c, c / bareCpu,
                    r, r / bareRss);
    }
    if (failed)
        std::printf("%d runs gave no report\n", failed);
    return failed ? 1 : 0;
}
