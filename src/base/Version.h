#pragma once
// The program's version as the build names it (the project version of the
// build files), for --version and the version box.

#include <QString>

QString programVersion();
