#include "l10n/tr_tables.h"

// Names that only a screen reader speaks: the icon-only buttons whose pictures have no text in
// the tables above. Looked up like any other key.
const std::array<TrEntry, 5> kArabicSpokenTable{{
    {"back", "رجوع"},
    {"showPassword", "إظهار كلمة المرور"},
    {"hidePassword", "إخفاء كلمة المرور"},
    {"moveUp", "نقل لأعلى"},
    {"moveDown", "نقل لأسفل"},
}};

const std::array<TrEntry, 5> kEnglishSpokenTable{{
    {"back", "Back"},
    {"showPassword", "Show password"},
    {"hidePassword", "Hide password"},
    {"moveUp", "Move up"},
    {"moveDown", "Move down"},
}};
