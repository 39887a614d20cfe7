/*
 * Loads fare rows from either of two formats behind one call. The file is read into memory under a
 * size cap, then its extension alone picks the CSV parser or the fare file reader, and their
 * faults are turned into messages that start with the path.
 */
#include "FareInput.h"

#include "FareCsv.h"

#include "base/AppError.h"
#include "base/RegularFile.h"
#include "route/DataIo.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {
// Inputs of the tool are small; anything past 64 MB is not one.
constexpr qint64 kInputCap = 64 * 1024 * 1024;
} // namespace

bool readFareInput(const QString &path, FareInput *input, QStringList *errors) {
    QFile file;
    if (const int error = RegularFile::open(file, path)) {
        *errors << path + QStringLiteral(": cannot open: ") + AppError::describe(error);
        return false;
    }
    bool tooLarge = false;
    QByteArray bytes = RegularFile::readCapped(file, kInputCap, &tooLarge);
    if (tooLarge) {
        *errors << path + QStringLiteral(": larger than %1 MB").arg(kInputCap / (1024 * 1024));
        return false;
    }
    input->csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    if (input->csv) {
        const FareCsv::ParseResult parsed = FareCsv::parse(bytes);
        for (const FareCsv::Problem &p : parsed.problems)
            *errors << path +
                           (p.line > 0 ? QLatin1Char(':') + QString::number(p.line) : QString()) +
                           QStringLiteral(": ") + p.text;
        // Rows are handed over even when the result is false, unlike for a fare file, whose rows
        // are set only on success.
        input->rows = parsed.rows;
        return parsed.problems.isEmpty();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const DataIo::FareReading reading =
        DataIo::readFareFile(buffer, std::nullopt, DataIo::MaxRowCount);
    // The order matters: the row count means nothing until it was read, and the cut-short message
    // quotes it.
    if (!reading.countRead) {
        *errors << path + QStringLiteral(": the file is too short to hold a row count");
        return false;
    }
    if (reading.rowCount < 0) {
        *errors << path + QStringLiteral(": row count %1 is negative").arg(reading.rowCount);
        return false;
    }
    if (reading.error != 0) {
        *errors << path + QStringLiteral(": row %1 of %2 is cut short at byte %3")
                              .arg(reading.errorRow)
                              .arg(reading.rowCount)
                              .arg(reading.errorOffset);
        return false;
    }
    input->rows = reading.rows;
    input->badNames = reading.badNames;
    return true;
}

// Cuts at the last dot only, so 7.a.hy3 gives 7.a.
QString routeNumberOf(const QString &path) {
    return QFileInfo(path).completeBaseName();
}
