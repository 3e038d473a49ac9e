// A playlist's catch-up template: filled, and made into an address by every kind, in a zone
// with an odd offset. Whatever comes out is an http or https address or nothing.
#include "services/catchup/catchup_template.h"
#include "services/catchup/m3u_catchup.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1714593600, QTimeZone::utc());
    const CatchupTimes times{start, start.addSecs(5400), start.addDays(1),
                             QTimeZone(QByteArrayLiteral("Asia/Kathmandu"))};
    if (const auto filled = CatchupTemplate::fill(text, times);
        filled && filled->size() > 8 * CatchupTemplate::kMaxLength)
        __builtin_trap(); // filling is bounded
    for (const char* kind : {"default", "append", "shift", "flussonic", "xc"}) {
        // The same text as the template and as the channel's address.
        const CatchupSource sources[] = {
            {QString::fromLatin1(kind), 7, text, QUrl(QStringLiteral("http://h/live/u/p/1.ts"))},
            {QString::fromLatin1(kind), 7, QString(), QUrl(text)}};
        for (const CatchupSource& source : sources) {
            const QString address =
                M3uCatchup::address(source, times.start, times.end, times.now, times.zone);
            if (!address.isEmpty() && !address.startsWith(QLatin1String("http://")) &&
                !address.startsWith(QLatin1String("https://")))
                __builtin_trap(); // only web addresses come out
        }
    }
    return 0;
}
