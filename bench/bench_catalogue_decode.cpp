// Decoding of large catalogue lists: a 60 000-movie get_vod_streams answer and a 20 000-channel
// get_live_streams answer, generated the way real servers write them.
//
//  - BM_Records*: the program's decoder, bytes to records (MB/s and records/s);
//  - BM_Catalogue*: the whole job the client runs, records and then their index and search keys;
//    "Large" is a 200 000-movie answer;
//  - BM_SimdjsonDom*, BM_QJsonDocument*: raw parses of the same bytes, for comparison (simdjson
//    with one parser kept across runs, and with a new parser each time);
//  - BM_QJsonRecords*: the QJsonDocument route to the same records;
//  - BM_UiGap*: the longest pause of the calling thread's event loop (1 ms ticks) while a list
//    is decoded on the worker, alone and through a whole request to a local server;
//  - BM_Memory*: bytes the decoded list keeps and the peak resident growth while decoding, each
//    as a multiple of the JSON size.
// After the runs a summary prints the ratios the targets are stated in, from CPU times.
//
// A one-off decode works in fresh memory, and so does every run of the 60 000-movie list here
// (its parser buffers are above glibc's mmap threshold and the heap is trimmed after each run).
// To see the steady state with a warm heap as well, run it once more with
//   GLIBC_TUNABLES=glibc.malloc.trim_threshold=1073741824:glibc.malloc.mmap_threshold=33554432

#include "fakes/catalogue_generator.h"
#include "fakes/fake_xtream_server.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_decoder.h"
#include "services/xtream/xtream_transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>

#include <cstdio>
#include <limits>
#include <map>
#include <string>

namespace {

constexpr int kMovies = 60000;
constexpr int kChannels = 20000;
constexpr int kLargeMovies = 200000;

// Bodies as the client keeps them: with the decoder's padding already reserved.
QByteArray padded(QByteArray body) {
    body.reserve(body.size() + XtreamDecoder::padding());
    return body;
}

const QByteArray& movies() {
    static const QByteArray body = padded(CatalogueGenerator::vodStreams(kMovies));
    return body;
}

const QByteArray& largeMovies() {
    static const QByteArray body = padded(CatalogueGenerator::vodStreams(kLargeMovies));
    return body;
}

const QByteArray& channels() {
    static const QByteArray body = padded(CatalogueGenerator::liveStreams(kChannels));
    return body;
}

std::optional<QList<VodStream>> movieRecords(const QByteArray& body) {
    return XtreamDecoder::vodStreams(body);
}

std::optional<QList<LiveStream>> channelRecords(const QByteArray& body) {
    return XtreamDecoder::liveStreams(body);
}

void countThroughput(benchmark::State& state, const QByteArray& body, int records) {
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * records);
    state.counters["json_MB"] = double(body.size()) / 1e6;
}

template <typename Decode>
void decodeRecords(benchmark::State& state, const QByteArray& body, int records, Decode decode) {
    for (auto _ : state) {
        auto list = decode(body);
        if (!list || list->size() != records)
            state.SkipWithError("decoding failed");
        state.PauseTiming(); // freeing the records is not part of decoding them
        list.reset();
        state.ResumeTiming();
    }
    countThroughput(state, body, records);
}

void BM_RecordsMovies(benchmark::State& state) {
    decodeRecords(state, movies(), kMovies, movieRecords);
}

// The whole job as the client runs it: records, then the index and search keys.
void catalogueJob(benchmark::State& state, const QByteArray& body, int records) {
    for (auto _ : state) {
        auto decoded = XtreamDecodeJob{body, XtreamParser::VodStreams}.run();
        if (!decoded || std::get<VodCatalogue>(*decoded).items.size() != records)
            state.SkipWithError("decoding failed");
        state.PauseTiming();
        decoded.reset();
        state.ResumeTiming();
    }
    countThroughput(state, body, records);
}

// The same on the calling thread alone, for comparison with the split.
void BM_RecordsOneThreadMovies(benchmark::State& state) {
    decodeRecords(state, movies(), kMovies, [](const QByteArray& body) {
        return XtreamDecoder::vodStreams(body, std::numeric_limits<qsizetype>::max());
    });
}

void BM_CatalogueMovies(benchmark::State& state) {
    catalogueJob(state, movies(), kMovies);
}

// The index and search keys alone, from records decoded once.
void BM_IndexMovies(benchmark::State& state) {
    const QList<VodStream> list = XtreamDecoder::vodStreams(movies()).value();
    for (auto _ : state) {
        auto index = CatalogueIndex::of(list);
        benchmark::DoNotOptimize(index);
        state.PauseTiming();
        index.reset();
        state.ResumeTiming();
    }
    countThroughput(state, movies(), kMovies);
}

void BM_CatalogueLarge(benchmark::State& state) {
    catalogueJob(state, largeMovies(), kLargeMovies);
}

void BM_RecordsLarge(benchmark::State& state) {
    decodeRecords(state, largeMovies(), kLargeMovies, movieRecords);
}

void BM_RecordsChannels(benchmark::State& state) {
    decodeRecords(state, channels(), kChannels, channelRecords);
}

void simdjsonDom(benchmark::State& state, const QByteArray& body, int records) {
    simdjson::dom::parser parser;
    const simdjson::padded_string_view view(body.constData(), size_t(body.size()),
                                            size_t(body.capacity()));
    for (auto _ : state) {
        auto root = parser.parse(view);
        if (root.error())
            state.SkipWithError("simdjson failed");
        benchmark::DoNotOptimize(root);
    }
    countThroughput(state, body, records);
}

// The same with a new parser each time, as a one-off decode has: its buffers are fresh memory.
void simdjsonDomFresh(benchmark::State& state, const QByteArray& body, int records) {
    const simdjson::padded_string_view view(body.constData(), size_t(body.size()),
                                            size_t(body.capacity()));
    for (auto _ : state) {
        simdjson::dom::parser parser;
        auto root = parser.parse(view);
        if (root.error())
            state.SkipWithError("simdjson failed");
        benchmark::DoNotOptimize(root);
    }
    countThroughput(state, body, records);
}

void BM_SimdjsonDomFreshMovies(benchmark::State& state) {
    simdjsonDomFresh(state, movies(), kMovies);
}

void BM_SimdjsonDomFreshChannels(benchmark::State& state) {
    simdjsonDomFresh(state, channels(), kChannels);
}

void BM_SimdjsonDomLarge(benchmark::State& state) {
    simdjsonDom(state, largeMovies(), kLargeMovies);
}

void BM_SimdjsonDomMovies(benchmark::State& state) {
    simdjsonDom(state, movies(), kMovies);
}

void BM_SimdjsonDomChannels(benchmark::State& state) {
    simdjsonDom(state, channels(), kChannels);
}

void qjsonDocument(benchmark::State& state, const QByteArray& body, int records) {
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(body);
        if (doc.array().size() != records)
            state.SkipWithError("QJsonDocument failed");
        state.PauseTiming();
        doc = QJsonDocument();
        state.ResumeTiming();
    }
    countThroughput(state, body, records);
}

void BM_QJsonDocumentMovies(benchmark::State& state) {
    qjsonDocument(state, movies(), kMovies);
}

void BM_QJsonDocumentChannels(benchmark::State& state) {
    qjsonDocument(state, channels(), kChannels);
}

template <typename Record> std::optional<QList<Record>> viaQJson(const QByteArray& body) {
    QList<Record> out;
    const QJsonArray list = QJsonDocument::fromJson(body).array();
    out.reserve(list.size());
    for (const QJsonValue& v : list)
        if (v.isObject())
            out.append(Record::fromJson(v.toObject()));
    return out;
}

void BM_QJsonRecordsMovies(benchmark::State& state) {
    decodeRecords(state, movies(), kMovies, viaQJson<VodStream>);
}

void BM_QJsonRecordsChannels(benchmark::State& state) {
    decodeRecords(state, channels(), kChannels, viaQJson<LiveStream>);
}

// ---- the calling thread's event loop while a list decodes ---------------------------------------

// Ticks every millisecond and keeps the longest gap between two ticks.
class GapMeter {
public:
    GapMeter() {
        _tick.setTimerType(Qt::PreciseTimer);
        _tick.setInterval(1);
        QObject::connect(&_tick, &QTimer::timeout, [this] {
            const qint64 now = _clock.nsecsElapsed();
            _longest = std::max(_longest, now - _last);
            _last = now;
        });
    }
    void start() {
        _clock.start();
        _last = 0;
        _longest = 0;
        _tick.start();
    }
    double stopMs() {
        _tick.stop();
        _longest = std::max(_longest, _clock.nsecsElapsed() - _last);
        return double(_longest) / 1e6;
    }

private:
    QTimer _tick;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _longest = 0;
};

// The same meter with nothing to do for as long as a decode takes: what the machine's scheduler
// alone costs the event loop (other processes on a shared machine preempt it).
void BM_UiGapIdle(benchmark::State& state) {
    double worst = 0;
    GapMeter meter;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        meter.start();
        loop.exec();
        worst = std::max(worst, meter.stopMs());
    }
    state.counters["max_gap_ms"] = worst;
}

void BM_UiGapWorkerDecode(benchmark::State& state) {
    const QByteArray& body = movies();
    double worst = 0;
    double freeing = 0;
    QObject context;
    GapMeter meter;
    for (auto _ : state) {
        QEventLoop loop;
        std::optional<XtreamDecoded> result;
        meter.start();
        XtreamTransport::decode({body}, XtreamParser::VodStreams, XtreamTransport::workerThreshold,
                                &context, [&](std::optional<XtreamDecoded> decoded) {
                                    result = std::move(decoded);
                                    loop.quit();
                                });
        loop.exec();
        worst = std::max(worst, meter.stopMs());
        if (!result || std::get<VodCatalogue>(*result).items.size() != kMovies)
            state.SkipWithError("decoding failed");
        // For comparison: what freeing the list on this thread would cost (the client frees
        // its cache on a worker).
        QElapsedTimer clock;
        clock.start();
        result.reset();
        freeing = std::max(freeing, double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["max_gap_ms"] = worst;
    state.counters["free_here_ms"] = freeing;
}

// The whole request: the answer arrives from a server on another thread, is read on this one
// and decoded on the worker.
void BM_UiGapWholeRequest(benchmark::State& state) {
    const QByteArray& body = movies();
    QString address;
    QThread serverThread;
    serverThread.start();
    auto* anchor = new QObject; // runs calls on the server's thread
    anchor->moveToThread(&serverThread);
    FakeXtreamServer* server = nullptr;
    QMetaObject::invokeMethod(
        anchor,
        [&] {
            server = new FakeXtreamServer(1);
            server->addAccount("user", "pass");
            server->setReply("get_vod_streams", 200, body);
            address = server->address();
        },
        Qt::BlockingQueuedConnection);
    double worst = 0;
    GapMeter meter;
    QNetworkAccessManager network;
    for (auto _ : state) {
        XtreamApiOptions options;
        options.network = &network;
        XtreamApi api(Account({.server = address, .username = "user", .password = "pass"}),
                      options);
        meter.start();
        QFuture<QList<VodStream>> answer = api.vodStreams();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (answer.isFinished())
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        worst = std::max(worst, meter.stopMs());
        if (answer.result().size() != kMovies)
            state.SkipWithError("request failed");
    }
    QMetaObject::invokeMethod(
        anchor, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    delete anchor;
    state.counters["max_gap_ms"] = worst;
}

// ---- memory ----------------------------------------------------------------------------------

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

qint64 statusKb(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

template <typename Decode>
void memoryOf(benchmark::State& state, const QByteArray& body, Decode decode) {
    double kept = 0;
    double peak = 0;
    for (auto _ : state) {
        malloc_trim(0);
        QFile refs("/proc/self/clear_refs"); // "5" resets the peak resident size
        const bool canResetPeak = refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
        refs.close();
        const qint64 rssBefore = statusKb("VmRSS:");
        const size_t heapBefore = heapInUse();
        auto list = decode(body);
        const size_t heapAfter = heapInUse();
        const qint64 hwm = statusKb("VmHWM:");
        kept = double(heapAfter - heapBefore) / double(body.size());
        peak = canResetPeak ? double(hwm - rssBefore) * 1024.0 / double(body.size()) : -1;
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["kept_x_json"] = kept;
    state.counters["peak_growth_x_json"] = peak;
    state.counters["json_MB"] = double(body.size()) / 1e6;
}

void BM_MemoryMovies(benchmark::State& state) {
    memoryOf(state, movies(), movieRecords);
}

void BM_MemoryChannels(benchmark::State& state) {
    memoryOf(state, channels(), channelRecords);
}

// A list the size of the largest real ones (about 200 MiB, near the list cap), decoded as the
// client does it: from the pieces the network client handed over (128 KiB each) to the
// catalogue with its index, on the calling thread. The peak counts what decoding adds to the
// pieces themselves, as a multiple of the answer's size; kept is what the catalogue holds.
// Argument 1: one malformed UTF-8 byte in a name, which sends the decoder through its repair.
void BM_MemoryLargeAnswer(benchmark::State& state) {
    constexpr qint64 kTarget = 200LL * 1024 * 1024;
    const qint64 perMovie = CatalogueGenerator::vodStreams(1000).size() / 1000;
    QList<QByteArray> parts;
    qint64 size = 0;
    {
        QByteArray body = CatalogueGenerator::vodStreams(int(kTarget / perMovie));
        if (state.range(0) == 1)
            body[body.indexOf("\"name\":\"") + 9] = char(0xff);
        size = body.size();
        for (qsizetype at = 0; at < body.size(); at += XtreamTransport::readBufferSize)
            parts << body.mid(at, XtreamTransport::readBufferSize);
    }
    double peak = 0;
    double kept = 0;
    for (auto _ : state) {
        malloc_trim(0);
        QFile refs("/proc/self/clear_refs");
        const bool canResetPeak = refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
        refs.close();
        const qint64 rssBefore = statusKb("VmRSS:");
        std::optional<XtreamDecoded> decoded;
        QObject context;
        XtreamTransport::decode(std::move(parts), XtreamParser::VodStreams,
                                std::numeric_limits<qsizetype>::max(), &context,
                                [&](std::optional<XtreamDecoded> d) { decoded = std::move(d); });
        const qint64 hwm = statusKb("VmHWM:");
        malloc_trim(0);
        kept = double(statusKb("VmRSS:") - rssBefore) * 1024.0 / double(size);
        peak = canResetPeak ? double(hwm - rssBefore) * 1024.0 / double(size) : -1;
        if (!decoded || std::get<VodCatalogue>(*decoded).items.isEmpty())
            state.SkipWithError("decoding failed");
        state.PauseTiming();
        decoded.reset();
        state.ResumeTiming();
    }
    state.counters["json_MB"] = double(size) / 1e6;
    state.counters["kept_x_json"] = kept;
    state.counters["peak_growth_x_json"] = peak;
}

// ---- summary ---------------------------------------------------------------------------------

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            // Wall time is what a viewer waits for; the CPU time of the process (all threads,
            // kernel included) is steadier on a shared machine and shows what a split costs.
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            _wall[name] = run.GetAdjustedRealTime() / unit;
            _seconds[name] = run.GetAdjustedCPUTime() / unit;
            for (const auto& [key, counter] : run.counters)
                _counters[name + "." + key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nSummary (wall time, then the process's CPU time over all threads)\n");
        for (const char* list : {"Movies", "Large", "Channels"}) {
            const std::string l = list;
            const double dom = _wall["BM_SimdjsonDom" + l];
            const double domCpu = _seconds["BM_SimdjsonDom" + l];
            if (dom <= 0)
                continue;
            std::printf("  %-8s simdjson parse %.1f ms (new parser %.1f ms); QJsonDocument parse "
                        "%.1f ms, to records %.1f ms\n",
                        list, dom * 1e3, _wall["BM_SimdjsonDomFresh" + l] * 1e3,
                        _wall["BM_QJsonDocument" + l] * 1e3, _wall["BM_QJsonRecords" + l] * 1e3);
            if (_wall["BM_Index" + l] > 0)
                std::printf("           the index alone %.1f ms, CPU %.1f ms\n",
                            _wall["BM_Index" + l] * 1e3, _seconds["BM_Index" + l] * 1e3);
            for (const char* what : {"Records", "RecordsOneThread", "Catalogue"}) {
                const double ours = _wall["BM_" + std::string(what) + l];
                const double oursCpu = _seconds["BM_" + std::string(what) + l];
                if (ours <= 0)
                    continue;
                std::printf("           %-16s %.1f ms: %.0f %% of simdjson's parse (target >= 40 "
                            "%%); CPU %.1f ms, %.0f %%\n",
                            std::string(what) == "Catalogue" ? "records + index" : what, ours * 1e3,
                            100.0 * dom / ours, oursCpu * 1e3, 100.0 * domCpu / oursCpu);
            }
            if (_counters.count("BM_Memory" + l + ".kept_x_json") != 0)
                std::printf("           memory: records keep %.2fx the JSON size, resident peak "
                            "grows %.2fx while decoding (target <= 2x)\n",
                            _counters["BM_Memory" + l + ".kept_x_json"],
                            _counters["BM_Memory" + l + ".peak_growth_x_json"]);
        }
        std::printf("  longest event-loop gap: %.2f ms while the worker decodes, %.2f ms over the "
                    "whole request (target <= 16 ms), %.2f ms idle; freeing the movies here would "
                    "take %.1f ms\n",
                    _counters["BM_UiGapWorkerDecode.max_gap_ms"],
                    _counters["BM_UiGapWholeRequest.max_gap_ms"],
                    _counters["BM_UiGapIdle.max_gap_ms"],
                    _counters["BM_UiGapWorkerDecode.free_here_ms"]);
    }

private:
    std::map<std::string, double> _wall;
    std::map<std::string, double> _seconds;
    std::map<std::string, double> _counters;
};

} // namespace

// Memory first, while the heap is still fresh.
BENCHMARK(BM_MemoryMovies)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryChannels)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryLargeAnswer)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
// Timed by the wall clock, with the CPU time of every thread of the process beside it.
#define OMBRIX_TIMED(name)                                                                         \
    BENCHMARK(name)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)
OMBRIX_TIMED(BM_RecordsMovies);
OMBRIX_TIMED(BM_RecordsOneThreadMovies);
OMBRIX_TIMED(BM_CatalogueMovies);
OMBRIX_TIMED(BM_IndexMovies);
OMBRIX_TIMED(BM_SimdjsonDomMovies);
OMBRIX_TIMED(BM_SimdjsonDomFreshMovies);
OMBRIX_TIMED(BM_QJsonDocumentMovies);
OMBRIX_TIMED(BM_QJsonRecordsMovies);
OMBRIX_TIMED(BM_RecordsLarge)->Iterations(5);
OMBRIX_TIMED(BM_CatalogueLarge)->Iterations(5);
OMBRIX_TIMED(BM_SimdjsonDomLarge)->Iterations(5);
OMBRIX_TIMED(BM_RecordsChannels);
OMBRIX_TIMED(BM_SimdjsonDomChannels);
OMBRIX_TIMED(BM_SimdjsonDomFreshChannels);
OMBRIX_TIMED(BM_QJsonDocumentChannels);
OMBRIX_TIMED(BM_QJsonRecordsChannels);
BENCHMARK(BM_UiGapIdle)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiGapWorkerDecode)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiGapWholeRequest)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
