#pragma once
// What `faredata check` says about a fare data file: what a reset makes of
// it for every section it can be given, and the damage found on the way.

#include <QIODevice>
#include <QStringList>

namespace FareCheck {

struct Report {
    QStringList lines; // findings, each without the file name in front
    bool problems = false;
};

// Reads the file as the reset does and asks the reset's own rules about
// sections 1 to 300.
Report checkFareFile(QIODevice &device);

} // namespace FareCheck
