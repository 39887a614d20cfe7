#pragma once
// The model number of the board: the program file's base name. Only a
// Windows ".exe" is an extension; on other systems the whole file name is
// the model number ("LK-400.v2" stays "LK-400.v2").

#include <QString>

QString modelNumberOf(const QString &programFile);
