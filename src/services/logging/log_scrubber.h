#pragma once

#include <QString>

// Takes account secrets out of any text before it is logged or reported. Stream addresses carry
// the user name and password as path segments ("/movie/USER/PASS/7.mkv", the short live form
// "/USER/PASS/7"), sign-in addresses as query values ("?username=…&password=…"), and an address
// may hold "user:pass@". Each of those becomes "…"; the rest of the text is left as it was, so
// a line still says which server, which kind of stream and which id failed. Applying it twice
// gives the same text as once.
namespace LogScrubber {

inline const QString kMask = QStringLiteral("…");

QString scrub(const QString& text);

} // namespace LogScrubber
