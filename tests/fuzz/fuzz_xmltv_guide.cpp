// XMLTV guides, plain or gzip, fed in chunks whose size the first byte says; every programme
// read must have a valid span.
#include "services/guide/xmltv_limits.h"
#include "services/guide/xmltv_reader.h"
#include "services/guide/xmltv_time.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype chunk = qMax<qsizetype>(1, data[0]) * 7;
    XmltvReader reader(
        [](GuideChannel&& c) { return !c.id.isEmpty(); },
        [](GuideProgramme&& p) {
            if (p.stop != 0 &&
                (p.stop <= p.start || p.stop - p.start > XmltvLimits::kMaxProgrammeSeconds))
                __builtin_trap();
            return !p.channelId.isEmpty();
        });
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        if (!reader.feed(bytes.sliced(at, qMin(chunk, bytes.size() - at))))
            break;
    (void)reader.finish();
    (void)XmltvTime::parse(QString::fromLatin1(bytes.first(qMin<qsizetype>(32, bytes.size()))));
    return 0;
}
