#include "services/catalogue/folded_names.h"

#include <algorithm>

void FoldedNames::reserve(qsizetype names, qsizetype units) {
    _starts.reserve(names + 1);
    _text.reserve(units);
}

namespace {

// Code units that lower-casing leaves as they are for certain: ASCII but A-Z (handled on the
// spot), and the caseless blocks of names seen in catalogues (Hebrew, Arabic and its
// presentation forms, general punctuation).
bool caseless(char16_t u) {
    return u < 0x80 || (u >= 0x0590 && u <= 0x08FF) || (u >= 0x2000 && u <= 0x206F) ||
           (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

} // namespace

void FoldedNames::append(const QString& name) {
    // The common names are lower-cased here in one pass; any other goes through QString, which
    // knows every mapping, including those that change a text's length.
    const qsizetype n = name.size();
    const QChar* units = name.constData();
    const bool simple =
        std::all_of(units, units + n, [](QChar c) { return caseless(c.unicode()); });
    if (!simple) {
        _text.append(name.toLower());
    } else {
        const qsizetype start = _text.size();
        _text.resize(start + n);
        QChar* out = _text.data() + start;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = units[i].unicode();
            out[i] = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
        }
    }
    _starts.append(_text.size());
}
