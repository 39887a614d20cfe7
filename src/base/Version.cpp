/*
 * Hands the build's MT_VERSION string literal back as a QString.
 */
#include "base/Version.h"

QString programVersion() {
    return QStringLiteral(MT_VERSION);
}
