#pragma once
// What the scroll probes share besides the CPU figures: waiting in the event
// loop, and the spread of the intervals between moved frames.

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// Runs the event loop for a while (quitting the application would ask the
// console's exit question).
inline void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Standard deviation and largest of the intervals, in ms.
inline std::pair<double, double> spreadAndGap(const std::vector<double> &v) {
    if (v.empty())
        return {0, 0};
    double sum = 0, sq = 0, gap = 0;
    for (double d : v) {
        sum += d;
        sq += d * d;
        gap = std::max(gap, d);
    }
    const double mean = sum / double(v.size());
    return {std::sqrt(std::max(0.0, sq / double(v.size()) - mean * mean)), gap};
}
