// faredata: prepare fare data files.
//   faredata build IN.csv OUT.hy3 [--full-width]
//                                   CSV (UTF-8 or Shift-JIS) to a fare data file
//   faredata dump IN.hy3            the same CSV on standard output, UTF-8
//   faredata check IN.hy3|IN.csv    what a reset would make of the file
//   faredata gtfs, render, lint     see Commands.h

#include "Commands.h"
#include "FareCheck.h"
#include "FareCsv.h"
#include "FullWidth.h"
#include "OutputFile.h"

#include "base/AppError.h"
#include "base/ByteString.h"
#include "base/RegularFile.h"
#include "route/DataIo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <limits>
#include <memory>

namespace {

QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

int usage(QTextStream &to = err(), int rc = 2) {
    to << "usage: faredata build IN.csv OUT.hy3 [--full-width]\n"
          "       faredata dump IN.hy3\n"
          "       faredata check IN.hy3|IN.csv\n"
       << gtfsUsage() << renderUsage() << lintUsage();
    return rc;
}

// Inputs of the tool are small; anything past 64 MB is not one.
constexpr qint64 kInputCap = 64 * 1024 * 1024;

bool readAll(const QString &path, QByteArray *bytes) {
    QFile file;
    if (const int error = RegularFile::open(file, path)) {
        err() << path << ": cannot open: " << AppError::describe(error) << "\n";
        return false;
    }
    bool tooLarge = false;
    *bytes = RegularFile::readCapped(file, kInputCap, &tooLarge);
    if (tooLarge) {
        err() << path << ": larger than " << kInputCap / (1024 * 1024) << " MB\n";
        return false;
    }
    return true;
}

int build(const QString &in, const QString &outPath, bool fullWidth) {
    QByteArray bytes;
    if (!readAll(in, &bytes))
        return 1;
    FareCsv::ParseResult parsed = FareCsv::parse(bytes);
    bytes.clear();
    int converted = 0;
    for (FareRow &row : parsed.rows) {
        const QString wide = fullWidth ? toFullWidth(row.StopName) : row.StopName;
        if (wide == row.StopName)
            continue;
        ++converted;
        if (LenB_ASCII(wide) > std::numeric_limits<quint16>::max())
            parsed.problems << FareCsv::Problem{0, QStringLiteral("the full-width form of stop "
                                                                  "name \"%1\" is longer than "
                                                                  "65535 bytes")
                                                       .arg(row.StopName.left(32))};
        row.StopName = wide;
    }
    if (!parsed.problems.isEmpty()) {
        for (const FareCsv::Problem &p : parsed.problems) {
            err() << in;
            if (p.line > 0)
                err() << ":" << p.line;
            err() << ": " << p.text << "\n";
        }
        return 1;
    }
    // A save file replaces its target by renaming: never over a device.
    if (const QString refused = OutputFile::refusal(outPath); !refused.isEmpty()) {
        err() << outPath << ": cannot write: " << refused << "\n";
        return 1;
    }
    QSaveFile file(outPath);
    if (!file.open(QIODevice::WriteOnly)) {
        err() << outPath << ": cannot write: " << file.errorString() << "\n";
        return 1;
    }
    try {
        DataIo::writeFareFile(file, parsed.rows);
    } catch (const AppError &e) {
        file.cancelWriting();
        err() << outPath << ": cannot write: " << e.description() << "\n";
        return 1;
    }
    if (!file.commit()) {
        err() << outPath << ": cannot write: " << file.errorString() << "\n";
        return 1;
    }
    if (parsed.rows.size() > FareTable::Capacity)
        err() << outPath << ": warning: " << parsed.rows.size() << " rows; a reset reads only "
              << FareTable::Capacity << "\n";
    if (converted > 0)
        out() << outPath << ": " << converted << " names written in full-width forms\n";
    return 0;
}

int dump(const QString &in) {
    QByteArray bytes;
    if (!readAll(in, &bytes))
        return 1;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const DataIo::FareReading hy3 = DataIo::readFareFile(buffer, std::nullopt, DataIo::MaxRowCount);
    if (!hy3.countRead) {
        err() << in << ": the file is too short to hold a row count\n";
        return 1;
    }
    if (hy3.error != 0) {
        err() << in << ": row " << hy3.errorRow << " of " << hy3.rowCount
              << " is cut short at byte " << hy3.errorOffset << "\n";
        return 1;
    }
    if (hy3.rowCount < 0) {
        err() << in << ": row count " << hy3.rowCount << " is negative\n";
        return 1;
    }
    const QByteArray csv = FareCsv::write(hy3.rows);
    fwrite(csv.constData(), 1, static_cast<size_t>(csv.size()), stdout);
    return 0;
}

int checkCsv(const QString &in) {
    QByteArray bytes;
    if (!readAll(in, &bytes))
        return 1;
    const FareCsv::ParseResult parsed = FareCsv::parse(bytes);
    out() << in << ": " << parsed.encoding << ", " << parsed.rows.size() << " rows\n";
    for (const FareCsv::Problem &p : parsed.problems) {
        out() << in;
        if (p.line > 0)
            out() << ":" << p.line;
        out() << ": " << p.text << "\n";
    }
    if (parsed.rows.size() > FareTable::Capacity)
        out() << in << ": " << parsed.rows.size() << " rows; a reset reads only the first "
              << FareTable::Capacity << " and then fails\n";
    return parsed.problems.isEmpty() ? 0 : 1;
}

int checkHy3(const QString &in) {
    QByteArray bytes;
    if (!readAll(in, &bytes))
        return 1;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const FareCheck::Report report = FareCheck::checkFareFile(buffer);
    for (const QString &line : report.lines)
        out() << in << ": " << line << "\n";
    return report.problems ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[]) {
    // Drawing (render, and lint's glyph test) needs fonts, so a GUI
    // application, on the offscreen platform unless one is asked for.
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool draws = command == "render" || command == "lint";
    if (draws && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = draws ? std::make_unique<QGuiApplication>(argc, argv)
                                                  : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    int rc = 0;
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")))
        rc = usage(out(), 0);
    else if (!args.isEmpty() && args[0] == QLatin1String("gtfs"))
        rc = gtfsCommand(args.mid(1));
    else if (draws)
        rc = command == "render" ? renderCommand(args.mid(1)) : lintCommand(args.mid(1));
    else if (args.size() == 3 && args[0] == QLatin1String("build"))
        rc = build(args[1], args[2], false);
    else if (args.size() == 4 && args[0] == QLatin1String("build") &&
             args.mid(1).filter(QStringLiteral("--")).size() == 1 &&
             args.contains(QLatin1String("--full-width"))) {
        QStringList files = args.mid(1);
        files.removeOne(QLatin1String("--full-width"));
        rc = build(files[0], files[1], true);
    } else if (args.size() == 2 && args[0] == QLatin1String("dump"))
        rc = dump(args[1]);
    else if (args.size() == 2 && args[0] == QLatin1String("check"))
        rc = args[1].endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? checkCsv(args[1])
                                                                          : checkHy3(args[1]);
    else
        rc = usage();
    out().flush();
    err().flush();
    return rc;
}
