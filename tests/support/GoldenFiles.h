#pragma once
// The hand-made files under tests/data, each explained byte by byte in the
// .txt beside it. A suite names its folder once and reads files by name:
//   const GoldenFolder golden{"settings"};
//   golden("defaults.in4")

#include <QByteArray>

struct GoldenFolder {
    const char *folder;
    // The whole file; a missing file ends the suite.
    QByteArray operator()(const char *name) const;
};
