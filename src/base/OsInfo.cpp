/*
 * Gives the readable system name, or the product type where that is empty.
 */
#include "base/OsInfo.h"

#include <QSysInfo>

QString GetOsInfo() {
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? QSysInfo::productType() : name;
}
