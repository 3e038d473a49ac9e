#pragma once

#include "models/guide_programme.h"

#include <QTypeInfo>

// One programme as the guide grid places it: x and width in minutes from the window's start
// (QML scales them), and what selecting it does.
struct GuideCell {
    GuideProgramme programme;
    double x = 0;
    double width = 0;
    bool current = false; // on at the grid's present
    bool past = false;    // ended by the present
    bool catchup = false; // past, on a channel whose archive still holds it

    bool operator==(const GuideCell&) const = default;
};

Q_DECLARE_TYPEINFO(GuideCell, Q_RELOCATABLE_TYPE);
