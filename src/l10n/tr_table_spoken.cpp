#include "l10n/tr_tables.h"

// Names that only a screen reader speaks: the icon-only buttons whose pictures have no text in
// the tables above. Looked up like any other key.
const std::array<TrEntry, 13> kArabicSpokenTable{{
    {"back", "رجوع"},
    {"showPassword", "إظهار كلمة المرور"},
    {"hidePassword", "إخفاء كلمة المرور"},
    {"moveUp", "نقل لأعلى"},
    {"moveDown", "نقل لأسفل"},
    {"playerPrevious", "السابق"},
    {"playerNext", "التالي"},
    {"seekBack10", "رجوع 10 ثوانٍ"},
    {"seekForward10", "تقديم 10 ثوانٍ"},
    {"pause", "إيقاف مؤقت"},
    {"seekBar", "موضع التشغيل"},
    {"pinDigit", "الرقم {n} من 4 في الرمز السري"},
    {"deleteDigit", "حذف رقم"},
}};

const std::array<TrEntry, 13> kEnglishSpokenTable{{
    {"back", "Back"},
    {"showPassword", "Show password"},
    {"hidePassword", "Hide password"},
    {"moveUp", "Move up"},
    {"moveDown", "Move down"},
    {"playerPrevious", "Previous"},
    {"playerNext", "Next"},
    {"seekBack10", "Back 10 seconds"},
    {"seekForward10", "Forward 10 seconds"},
    {"pause", "Pause"},
    {"seekBar", "Playback position"},
    {"pinDigit", "PIN digit {n} of 4"},
    {"deleteDigit", "Delete digit"},
}};
