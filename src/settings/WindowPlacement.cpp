/*
 * Converts window places between pixels and twips, and moves a window that the screens do not
 * wholly show. reachable() first tests whether all screens together cover the frame, then picks
 * one target by shared area or, failing that, by distance, and fits each axis into it with
 * clampInto().
 */
#include "settings/WindowPlacement.h"

#include <QRegion>
#include <QtMath>

#include <algorithm>
#include <limits>

namespace WindowPlacement {

qint32 toTwips(int pixels) {
    // Multiplied in 64 bits, so a large pixel count ends at the qint32 limit instead of
    // overflowing.
    const qint64 twips = qint64(pixels) * TwipsPerPixel;
    return static_cast<qint32>(std::clamp<qint64>(twips, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

int fromTwips(qint32 twips) {
    return static_cast<int>(std::llround(double(twips) / TwipsPerPixel));
}

namespace {

// Squared distance between two rectangles (0 when they touch or overlap).
qint64 distance2(const QRect &a, const QRect &b) {
    const qint64 dx =
        std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy =
        std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

int clampInto(int start, int length, int areaStart, int areaLength) {
    // Top or left first: a window larger than the screen keeps its caption on it.
    const int last = areaStart + areaLength - length;
    // With an area from 0 to 1920, a window 400 long at 1800 moves to 1520; for one 2500 long,
    // last is -580 and the outer max gives 0.
    return std::max(areaStart, std::min(start, last));
}

} // namespace

QPoint reachable(const QRect &frame, const QList<QRect> &screens) {
    if (screens.isEmpty())
        return frame.topLeft();
    QRegion uncovered(frame);
    for (const QRect &screen : screens)
        uncovered -= QRegion(screen);
    if (uncovered.isEmpty())
        return frame.topLeft();
    // The screen that holds most of it, or the nearest when none holds any.
    const QRect *target = nullptr;
    qint64 bestArea = 0;
    for (const QRect &screen : screens) {
        const QRect common = screen.intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        // Strictly greater, so equal shares go to the earlier screen, and no overlap at all leaves
        // target null for the distance search.
        if (area > bestArea) {
            bestArea = area;
            target = &screen;
        }
    }
    if (!target) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (const QRect &screen : screens) {
            const qint64 d = distance2(frame, screen);
            if (d < best) {
                best = d;
                target = &screen;
            }
        }
    }
    return {clampInto(frame.left(), frame.width(), target->left(), target->width()),
            clampInto(frame.top(), frame.height(), target->top(), target->height())};
}

} // namespace WindowPlacement
