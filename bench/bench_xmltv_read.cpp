// Reading a 1 500-channel, 7-day XMLTV guide (about 120 MB, 300 000 programmes, each with a
// title, sub-title, description, category and icon) into the guide store, and asking it what is
// on now and next on every channel.
//
//  - BM_ReadGuide: the XML read through to programme records, nothing stored;
//  - BM_ImportGuide: the file read, in 256 KiB chunks, into a new store database put in place
//    of the old (target: under 3 s, peak memory under 150 MB);
//  - BM_ImportGzipGuide: the same guide gzip-compressed;
//  - BM_NowNext: now and next for all 1 500 channels at one time (target: under 20 ms).
// The guide is generated into a temporary file piece by piece, so the peak resident memory
// printed at the end is the reading's, not the generator's.

#include "services/guide/guide_import.h"
#include "services/guide/guide_queries.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kChannels = 1500;
constexpr int kProgrammesPerChannel = 200; // 7 days of 50-minute programmes
constexpr qint64 kFirstStart = 1799020800; // 2027-01-04 00:00 UTC
constexpr qint64 kLength = 7 * 86400 / kProgrammesPerChannel;

QString xmlTime(qint64 t) {
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral(" +0000");
}

struct Files {
    QTemporaryDir dir;
    QString plain = dir.filePath(QStringLiteral("guide.xml"));
    QString packed = dir.filePath(QStringLiteral("guide.xml.gz"));
    QString store = dir.filePath(QStringLiteral("store"));
    qint64 plainBytes = 0;
    qint64 packedBytes = 0;

    Files() {
        QFile out(plain);
        out.open(QIODevice::WriteOnly);
        gzFile gz = gzopen(QFile::encodeName(packed).constData(), "wb6");
        auto write = [&](const QByteArray& bytes) {
            out.write(bytes);
            gzwrite(gz, bytes.constData(), unsigned(bytes.size()));
        };
        write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
              "<tv generator-info-name=\"bench\">\n");
        QByteArray chunk;
        for (int c = 0; c < kChannels; ++c) {
            const QByteArray n = QByteArray::number(c);
            chunk += "  <channel id=\"channel" + n +
                     ".example\">\n    <display-name lang=\"en\">"
                     "Channel " +
                     n +
                     " HD</display-name>\n    <icon src=\"http://logos.example."
                     "com/" +
                     n + ".png\"/>\n  </channel>\n";
        }
        write(chunk);
        const QByteArray desc = "The presenters look back on the week and talk to their guests.";
        for (int c = 0; c < kChannels; ++c) {
            chunk.clear();
            const QByteArray channel = "channel" + QByteArray::number(c) + ".example";
            for (int p = 0; p < kProgrammesPerChannel; ++p) {
                const qint64 start = kFirstStart + p * kLength;
                const QByteArray n = QByteArray::number(c * kProgrammesPerChannel + p);
                chunk += "  <programme start=\"" + xmlTime(start).toLatin1() + "\" stop=\"" +
                         xmlTime(start + kLength).toLatin1() + "\" channel=\"" + channel +
                         "\">\n    <title lang=\"en\">Programme number " + n +
                         "</title>\n    <sub-title lang=\"en\">Episode " +
                         QByteArray::number(p % 40 + 1) + "</sub-title>\n    <desc lang=\"en\">" +
                         desc + " (" + n +
                         ")</desc>\n    <category lang=\"en\">Entertainment"
                         "</category>\n    <icon src=\"http://images.example.com/p/" +
                         n + ".jpg\"/>\n  </programme>\n";
            }
            write(chunk);
        }
        write("</tv>\n");
        out.close();
        gzclose(gz);
        plainBytes = QFile(plain).size();
        packedBytes = QFile(packed).size();
    }
};

Files& files() {
    static Files f;
    return f;
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long peakAfterImport = 0;

void BM_ReadGuide(benchmark::State& state) {
    for (auto _ : state) {
        qint64 programmes = 0;
        XmltvReader reader([](GuideChannel&&) { return true; },
                           [&](GuideProgramme&&) { return ++programmes > 0; });
        QFile in(files().plain);
        in.open(QIODevice::ReadOnly);
        QByteArray chunk(GuideImport::kChunkBytes, Qt::Uninitialized);
        for (qint64 n; (n = in.read(chunk.data(), chunk.size())) > 0;)
            reader.feed(QByteArrayView(chunk.constData(), n));
        if (reader.finish().outcome != XmltvOutcome::Complete ||
            programmes != qint64(kChannels) * kProgrammesPerChannel)
            state.SkipWithError("guide not read whole");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * files().plainBytes);
}

void importFrom(benchmark::State& state, const QString& path, qint64 bytes) {
    for (auto _ : state) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const GuideImportResult r = GuideImport::run(files().store, in);
        if (!r.replaced || r.reading.programmes != qint64(kChannels) * kProgrammesPerChannel)
            state.SkipWithError("guide not stored");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    peakAfterImport = qMax(peakAfterImport, peakKiB());
}

void BM_ImportGuide(benchmark::State& state) {
    importFrom(state, files().plain, files().plainBytes);
}

void BM_ImportGzipGuide(benchmark::State& state) {
    importFrom(state, files().packed, files().packedBytes);
}

void BM_NowNext(benchmark::State& state) {
    QStringList ids;
    for (int c = 0; c < kChannels; ++c)
        ids << QStringLiteral("channel%1.example").arg(c);
    const GuideQueries queries(files().store);
    qint64 at = kFirstStart + 3 * 86400 + 1234;
    for (auto _ : state) {
        const auto found = queries.nowNext(ids, at);
        if (found.size() != kChannels || !found.value(ids.last()).now)
            state.SkipWithError("channels missing");
        at += 60;
    }
}

BENCHMARK(BM_ReadGuide)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportGuide)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportGzipGuide)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_NowNext)->Unit(benchmark::kMillisecond);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            _ms[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nguide: %d channels, %d programmes, %.1f MB (%.1f MB gzip)\n"
                    "import %.0f ms (gzip %.0f ms; target < 3000 ms), read alone %.0f ms\n"
                    "peak resident memory after the imports: %.1f MB (target < 150 MB)\n"
                    "now/next for %d channels: %.2f ms (target < 20 ms)\n",
                    kChannels, kChannels * kProgrammesPerChannel, double(files().plainBytes) / 1e6,
                    double(files().packedBytes) / 1e6, _ms["BM_ImportGuide/iterations:2"],
                    _ms["BM_ImportGzipGuide/iterations:2"], _ms["BM_ReadGuide/iterations:2"],
                    double(peakAfterImport) / 1024, kChannels, _ms["BM_NowNext"]);
    }

private:
    std::map<std::string, double> _ms;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    (void)files();
    std::printf("peak resident memory after generating the guide: %.1f MB\n",
                double(peakKiB()) / 1024);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
