/*
 * Moves the keyboard focus between controls by their place on screen. move lists the focusable
 * items under a scope, finds the one that has the focus, and lets pick choose the best rectangle
 * in the arrow's direction. pick drops those that do not lie that way and compares the rest in
 * pairs, by beam first and weighted distance second. When a sideways key finds nothing, move tries
 * the neighbour in item order. The chosen item gets the focus and is then scrolled into view by
 * reveal.
 */
#include "ui/focus_navigator.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <optional>

Q_LOGGING_CATEGORY(lcFocus, "ombrix.focus")

namespace {

using Direction = FocusNavigator::Direction;

bool horizontal(Direction d) {
    return d == FocusNavigator::Left || d == FocusNavigator::Right;
}

// Whether dest lies in direction from src at all.
bool isCandidate(const QRectF& src, const QRectF& dest, Direction d) {
    // Overlap is allowed, but dest must reach further than src. Going right from a source spanning
    // 0 to 100, 50 to 150 qualifies, while 20 to 100 does not.
    switch (d) {
    case FocusNavigator::Left:
        return (src.right() > dest.right() || src.left() >= dest.right()) &&
               src.left() > dest.left();
    case FocusNavigator::Right:
        return (src.left() < dest.left() || src.right() <= dest.left()) &&
               src.right() < dest.right();
    case FocusNavigator::Up:
        return (src.bottom() > dest.bottom() || src.top() >= dest.bottom()) &&
               src.top() > dest.top();
    case FocusNavigator::Down:
        return (src.top() < dest.top() || src.bottom() <= dest.top()) &&
               src.bottom() < dest.bottom();
    }
    return false;
}

// Whether r overlaps src across the direction of travel (it lies in src's "beam").
bool inBeam(const QRectF& src, const QRectF& r, Direction d) {
    // Strict comparisons: rectangles that merely touch along an edge do not share a beam.
    return horizontal(d) ? r.bottom() > src.top() && r.top() < src.bottom()
                         : r.right() > src.left() && r.left() < src.right();
}

bool entirelyBeyond(const QRectF& src, const QRectF& r, Direction d) {
    switch (d) {
    case FocusNavigator::Left:
        return src.left() >= r.right();
    case FocusNavigator::Right:
        return src.right() <= r.left();
    case FocusNavigator::Up:
        return src.top() >= r.bottom();
    case FocusNavigator::Down:
        return src.bottom() <= r.top();
    }
    return false;
}

// The gap between the facing edges, 0 when the two overlap along the way.
double majorDistance(const QRectF& src, const QRectF& r, Direction d) {
    double v = 0;
    switch (d) {
    case FocusNavigator::Left:
        v = src.left() - r.right();
        break;
    case FocusNavigator::Right:
        v = r.left() - src.right();
        break;
    case FocusNavigator::Up:
        v = src.top() - r.bottom();
        break;
    case FocusNavigator::Down:
        v = r.top() - src.bottom();
        break;
    }
    return std::max(0.0, v);
}

// At least 1, so that an adjoining rectangle in the beam, at distance 0, still wins in beamBeats.
double majorDistanceToFarEdge(const QRectF& src, const QRectF& r, Direction d) {
    double v = 0;
    switch (d) {
    case FocusNavigator::Left:
        v = src.left() - r.left();
        break;
    case FocusNavigator::Right:
        v = r.right() - src.right();
        break;
    case FocusNavigator::Up:
        v = src.top() - r.top();
        break;
    case FocusNavigator::Down:
        v = r.bottom() - src.bottom();
        break;
    }
    return std::max(1.0, v);
}

double minorDistance(const QRectF& src, const QRectF& r, Direction d) {
    return horizontal(d) ? std::abs(src.center().y() - r.center().y())
                         : std::abs(src.center().x() - r.center().x());
}

// A rectangle in the beam wins over one outside it, unless the other is nearer along the way.
bool beamBeats(const QRectF& src, const QRectF& a, const QRectF& b, Direction d) {
    const bool aInBeam = inBeam(src, a, d);
    // Being in the beam decides only when a alone is in it.
    if (inBeam(src, b, d) || !aInBeam)
        return false;
    // Sideways, the beam wins at any distance, which keeps the focus in its row.
    if (!entirelyBeyond(src, b, d) || horizontal(d))
        return true;
    // Going down from a bottom edge at 100, an a starting at 300 is 200 away. It beats a b ending
    // at 350 (250) but not one ending at 250 (150).
    return majorDistance(src, a, d) < majorDistanceToFarEdge(src, b, d);
}

// Distance along the way weighs much more than distance across it.
double weightedDistance(const QRectF& src, const QRectF& r, Direction d) {
    const double major = majorDistance(src, r, d);
    const double minor = minorDistance(src, r, d);
    // 10 along the way costs 1300, about as much as 36 across it (1296).
    return 13 * major * major + minor * minor;
}

// Gives false on a tie, so pick keeps the earlier candidate.
bool isBetter(const QRectF& src, const QRectF& a, const QRectF& b, Direction d) {
    if (beamBeats(src, a, b, d))
        return true;
    if (beamBeats(src, b, a, d))
        return false;
    return weightedDistance(src, a, d) < weightedDistance(src, b, d);
}

// Depth first, each parent before its children; move relies on this as the reading order. A
// hidden, disabled or fully transparent item takes its whole subtree out, while one without a size
// or tab focus is left out alone and its children are still visited.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled() || child->opacity() <= 0)
            continue;
        if (child->activeFocusOnTab() && child->width() > 0 && child->height() > 0)
            out.append(child);
        collect(child, out);
    }
}

std::optional<Direction> directionOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return FocusNavigator::Left;
    case Qt::Key_Right:
        return FocusNavigator::Right;
    case Qt::Key_Up:
        return FocusNavigator::Up;
    case Qt::Key_Down:
        return FocusNavigator::Down;
    default:
        return std::nullopt;
    }
}

void focus(QQuickItem* item) {
    // The Tab reason marks this as keyboard focus, on which Qt Quick Controls base their visible
    // focus mark.
    item->forceActiveFocus(Qt::TabFocusReason);
    FocusNavigator::reveal(item);
}

} // namespace

bool FocusNavigator::isArrow(int key) {
    return directionOf(key).has_value();
}

bool FocusNavigator::isTextInput(QQuickItem* item) {
    // Tested by class name because Qt keeps these classes in private headers.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

QRectF FocusNavigator::sceneRect(const QQuickItem* item) {
    // Position is in the parent's coordinates, hence the mapping through the parent. The item's
    // own scale or rotation is left out, so a control that grows on focus keeps its measured size.
    const QRectF local(item->position(), item->size());
    const QQuickItem* parent = item->parentItem();
    return parent ? parent->mapRectToScene(local) : local;
}

QList<QQuickItem*> FocusNavigator::focusables(QQuickItem* scope) {
    QList<QQuickItem*> items;
    if (scope)
        collect(scope, items);
    return items;
}

// Gives an index into candidates, or -1 when none lies that way.
int FocusNavigator::pick(const QRectF& from, const QList<QRectF>& candidates, Direction direction) {
    int best = -1;
    for (int i = 0; i < candidates.size(); ++i) {
        if (!isCandidate(from, candidates[i], direction))
            continue;
        if (best < 0 || isBetter(from, candidates[i], candidates[best], direction))
            best = i;
    }
    return best;
}

// True means the key is dealt with. The focus has then moved, except for a sideways key in a text
// input, which leaves it in place.
bool FocusNavigator::move(QQuickItem* scope, int key, bool rtl) {
    const auto direction = directionOf(key);
    if (!scope || !direction)
        return false;
    QQuickWindow* window = scope->window();
    QQuickItem* active = window ? window->activeFocusItem() : nullptr;
    if (isTextInput(active) && horizontal(*direction))
        return true; // left and right belong to the cursor

    const QList<QQuickItem*> items = focusables(scope);
    // The control that has the focus: the focused item or its nearest focusable ancestor.
    QQuickItem* current = active;
    // Ends at null when nothing has the focus or it lies outside the scope; the first item is then
    // the way in, whichever arrow was pressed.
    while (current && !items.contains(current))
        current = current->parentItem();
    if (!current) {
        if (items.isEmpty())
            return false;
        focus(items.first());
        return true;
    }

    const QRectF from = sceneRect(current);
    QList<QRectF> rects;
    // Runs parallel to rects, so the index from pick fits both.
    QList<QQuickItem*> others;
    for (QQuickItem* item : items) {
        // A container and the controls inside it overlap, so their rectangles say nothing about
        // direction.
        if (item == current || current->isAncestorOf(item) || item->isAncestorOf(current))
            continue;
        others.append(item);
        rects.append(sceneRect(item));
    }
    const int best = pick(from, rects, *direction);
    if (best >= 0) {
        focus(others[best]);
        return true;
    }

    // Nothing that way: sideways keys continue along the reading order onto the next row
    // (or back onto the previous one), but never wrap around the ends.
    if (!horizontal(*direction))
        return false;
    // In a right-to-left layout Left goes forward and Right goes back.
    const bool forward = (*direction == Right) != rtl;
    const int index = items.indexOf(current) + (forward ? 1 : -1);
    if (index < 0 || index >= items.size())
        return false;
    QQuickItem* next = items[index];
    const QRectF to = sceneRect(next);
    // Compared with the middle of the current item, so slightly uneven rows still count. From an
    // item spanning 0 to 100, a next one starting at 104 is accepted, while one starting at 0 is
    // in the same row and is refused.
    const bool onNextRow =
        forward ? to.top() >= from.center().y() : to.bottom() <= from.center().y();
    if (!onNextRow)
        return false;
    qCDebug(lcFocus) << "reading-order step to" << next;
    focus(next);
    return true;
}

void FocusNavigator::reveal(QQuickItem* item) {
    // Goes on to the outermost ancestor, so a row that scrolls inside a scrolling page has both
    // adjusted, the inner one first.
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable"))
            continue;
        auto* content = p->property("contentItem").value<QQuickItem*>();
        if (!content)
            continue;
        // In content coordinates, the same ones that contentX and contentY count in.
        const QRectF r =
            content->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
        const double margin = 16;
        auto adjust = [&](const char* pos, const char* origin, const char* extent, double lo,
                          double hi, double view) {
            // Content that fits has nothing to scroll; clamping it would push a right-to-left
            // list away from its start side.
            if (p->property(extent).toDouble() <= view)
                return;
            const double current = p->property(pos).toDouble();
            // Stays put when the item is already in view with its margin. With a view of 400 at
            // position 0, an item from 500 to 600 gives 600 + 16 - 400 = 216.
            double target = current;
            if (lo - margin < current)
                target = lo - margin;
            else if (hi + margin > current + view)
                target = hi + margin - view;
            // The content need not start at 0, as in right-to-left lists: origin -1000, extent
            // 1000 and view 400 allow -1000 to -600.
            const double min = p->property(origin).toDouble();
            const double max = min + std::max(0.0, p->property(extent).toDouble() - view);
            target = std::clamp(target, min, max);
            // qFuzzyCompare is relative and does not work against 0, hence the 1 added to both
            // sides.
            if (!qFuzzyCompare(target + 1, current + 1))
                p->setProperty(pos, target);
        };
        adjust("contentY", "originY", "contentHeight", r.top(), r.bottom(), p->height());
        adjust("contentX", "originX", "contentWidth", r.left(), r.right(), p->width());
    }
}
