#pragma once

#include <array>

// One row of a built-in translation table: a key and its text, both UTF-8.
struct TrEntry {
    const char* key;
    const char* text;
};

// Constant, compiled-in tables with the same keys in the same order, except that
// engineHint_vlc exists only in Arabic.
extern const std::array<TrEntry, 357> kArabicTable;
extern const std::array<TrEntry, 356> kEnglishTable;

// Spoken-only names (icon-only buttons), kept apart from the display tables and their key lists.
extern const std::array<TrEntry, 13> kArabicSpokenTable;
extern const std::array<TrEntry, 13> kEnglishSpokenTable;
