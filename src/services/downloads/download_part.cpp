/*
 * Cuts a known length into adjoining byte ranges, one per connection.
 */
#include "services/downloads/download_part.h"

#include <algorithm>

QList<DownloadPart> DownloadPart::split(qint64 total, int count, qint64 minimum) {
    // 1000 bytes with count 4 and minimum 300 give 3 ranges, the last from 666 to 1000; a total
    // below the minimum still gives one.
    const qint64 n =
        std::clamp<qint64>(total / std::max<qint64>(minimum, 1), 1, std::max(count, 1));
    QList<DownloadPart> parts;
    const qint64 size = total / n;
    for (qint64 i = 0; i < n; ++i)
        parts << DownloadPart{i * size, i == n - 1 ? total : (i + 1) * size, 0};
    return parts;
}
