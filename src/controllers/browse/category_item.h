#pragma once

#include <QString>
#include <optional>

// One row of a category list: a real category (no icon, may be moved, may be locked) or a
// pseudo-category such as "all" or "fav" (with an icon). A count that is not known yet stays empty.
struct CategoryItem {
    QString id;
    QString label;
    QString icon;
    std::optional<int> count;
    // Behind the parental lock: shown with a lock, opened with the PIN.
    bool locked = false;

    bool isPseudo() const { return !icon.isEmpty(); }
    bool operator==(const CategoryItem&) const = default;
};
