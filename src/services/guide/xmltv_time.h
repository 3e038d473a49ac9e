#pragma once

#include <QStringView>

#include <optional>

// XMLTV times: "YYYYMMDDhhmmss ±hhmm", the seconds optional, the offset optional (UTC then),
// a space before it optional. Seconds since 1970, UTC; absent when it is not such a time.
namespace XmltvTime {

std::optional<qint64> parse(QStringView text);

} // namespace XmltvTime
