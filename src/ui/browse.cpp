#include "ui/browse.h"

#include <algorithm>

bool Browse::isPhone(qreal width, qreal height) {
    // NaN (an undefined size from QML) fails every comparison, so it is not a phone either.
    if (!(width > 0) || !(height > 0))
        return false;
    return std::min(width, height) < 600;
}

int Browse::directionOf(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is one code point; a lone surrogate is skipped like any other.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return Qt::LeftToRight;
        if (c >= 0x590 && c <= 0x8FF)
            return Qt::RightToLeft;
    }
    return Qt::LeftToRight;
}

void Browse::enterLiveTab() {
    ++_liveTabEntered;
    emit liveTabEnteredChanged();
}
