#include "services/catalogue/folded_names.h"

#include <QHash>

#include <algorithm>
#include <array>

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

// ---- search folding ---------------------------------------------------------------------------

constexpr char16_t kDrop = 0;
constexpr char16_t kExpand = 0xFFFF;    // folds to several units: see SearchTable::expanded
constexpr char16_t kSurrogate = 0xFFFE; // half of a pair: folded with its other half

bool droppedForSearch(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return c == 0x0640; // tatweel only stretches a word
    }
}

// Letters an Arabic reader takes for the same when searching, digits and spaces.
char32_t mappedForSearch(char32_t c) {
    if (c >= 0x0660 && c <= 0x0669)
        return U'0' + (c - 0x0660);
    if (c >= 0x06F0 && c <= 0x06F9)
        return U'0' + (c - 0x06F0);
    switch (c) {
    case 0x0671: // alef wasla
        return 0x0627;
    case 0x0629: // teh marbuta
        return 0x0647;
    case 0x0649: // alef maksura
    case 0x06CC: // Persian yeh
        return 0x064A;
    case 0x06A9: // Persian keheh
        return 0x0643;
    default:
        return QChar::isSpace(c) ? U' ' : c;
    }
}

// The whole folding of one character, through QString: slow, so only for the table and for
// characters outside the basic plane.
QString foldCharacter(char32_t c) {
    if (c == 0x00DF || c == 0x1E9E) // ß, ẞ: simple case folding keeps them
        return QStringLiteral("ss");
    const QString parts = QString::fromUcs4(&c, 1)
                              .toCaseFolded()
                              .normalized(QString::NormalizationForm_KD)
                              .toCaseFolded();
    QString out;
    for (const char32_t part : parts.toUcs4())
        if (!droppedForSearch(part)) {
            const char32_t mapped = mappedForSearch(part);
            out.append(QString::fromUcs4(&mapped, 1));
        }
    return out;
}

// What each code unit of the basic plane folds to, worked out once: one look-up per unit.
struct SearchTable {
    std::array<char16_t, 0x10000> unit{};
    QHash<char16_t, QString> expanded;

    SearchTable() {
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (QChar::isSurrogate(u)) {
                unit[u] = kSurrogate;
                continue;
            }
            if (u == kExpand || u == kSurrogate)
                continue; // not characters: dropped
            // Hangul syllables would only come apart into their letters, on both sides alike:
            // kept whole, they save most of the table's making.
            if (u >= 0xAC00 && u <= 0xD7A3) {
                unit[u] = char16_t(u);
                continue;
            }
            const char32_t folded = QChar::toCaseFolded(u);
            // Most characters need neither decomposing nor a full case mapping.
            if (QChar::decompositionTag(folded) == QChar::NoDecomposition && folded < 0x10000 &&
                u != 0x00DF && u != 0x1E9E) {
                unit[u] = droppedForSearch(folded) ? kDrop : char16_t(mappedForSearch(folded));
                continue;
            }
            const QString out = foldCharacter(u);
            if (out.isEmpty()) {
                unit[u] = kDrop;
            } else if (out.size() == 1) {
                unit[u] = out.front().unicode();
            } else {
                unit[u] = kExpand;
                expanded.insert(char16_t(u), out);
            }
        }
    }
};

const SearchTable& searchTable() {
    static const SearchTable table;
    return table;
}

void appendSearchKey(QStringView in, QString& out) {
    const SearchTable& table = searchTable();
    bool lastSpace = false;
    auto put = [&](QChar c) {
        const bool space = c.unicode() == u' ';
        if (space && lastSpace)
            return;
        lastSpace = space;
        out.append(c);
    };
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = in[i].unicode();
        const char16_t folded = table.unit[u];
        if (folded == kDrop)
            continue;
        if (folded == kExpand) {
            for (const QChar c : table.expanded.value(u))
                put(c);
        } else if (folded == kSurrogate) {
            if (QChar::isHighSurrogate(u) && i + 1 < n && in[i + 1].isLowSurrogate()) {
                const char32_t c = QChar::surrogateToUcs4(u, in[i + 1].unicode());
                ++i;
                for (const QChar part : foldCharacter(c))
                    put(part);
            } else {
                put(QChar(u)); // a lone half is kept as sent
            }
        } else {
            put(QChar(folded));
        }
    }
}

// The search key of `in` written straight after `out`'s text, for the common names whose every
// unit folds to at most one unit; false, with `out` as it was, for any other.
bool appendSimpleSearchKey(QStringView in, QString& out) {
    const SearchTable& table = searchTable();
    const qsizetype start = out.size();
    const qsizetype n = in.size();
    out.resize(start + n);
    QChar* const first = out.data() + start;
    QChar* w = first;
    bool lastSpace = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t folded = table.unit[in[i].unicode()];
        if (folded == kDrop)
            continue;
        if (folded == kExpand || folded == kSurrogate) {
            out.resize(start);
            return false;
        }
        const bool space = folded == u' ';
        if (space && lastSpace)
            continue;
        lastSpace = space;
        *w++ = QChar(folded);
    }
    out.resize(start + (w - first));
    return true;
}

} // namespace

void FoldedNames::append(const QString& name) {
    if (_folding == Folding::Search) {
        if (!appendSimpleSearchKey(name, _text))
            appendSearchKey(name, _text);
    } else
        _appendLowerCase(name);
    _starts.append(_text.size());
}

QString FoldedNames::searchKey(QStringView text) {
    QString out;
    out.reserve(text.size());
    appendSearchKey(text, out);
    return out;
}

void FoldedNames::_appendLowerCase(const QString& name) {
    // The common names are lower-cased here in one pass; any other goes through QString, which
    // knows every mapping, including those that change a text's length.
    const qsizetype n = name.size();
    const QChar* units = name.constData();
    const qsizetype start = _text.size();
    _text.resize(start + n);
    QChar* out = _text.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i].unicode();
        if (!caseless(u)) {
            _text.resize(start);
            _text.append(name.toLower());
            return;
        }
        out[i] = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
    }
}
