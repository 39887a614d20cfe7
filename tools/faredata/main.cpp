// faredata: prepare fare data files.
//   faredata build IN.csv OUT.hy3   CSV (UTF-8 or Shift-JIS) to a fare data file
//   faredata dump IN.hy3            the same CSV on standard output, UTF-8
//   faredata check IN.hy3|IN.csv    what a reset would make of the file
//   faredata gtfs, render, lint     see Commands.h

#include "Commands.h"
#include "FareCsv.h"

#include "base/AppError.h"
#include "base/ByteString.h"
#include "route/DataIo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <QtEndian>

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
    to << "usage: faredata build IN.csv OUT.hy3\n"
          "       faredata dump IN.hy3\n"
          "       faredata check IN.hy3|IN.csv\n"
       << gtfsUsage() << renderUsage() << lintUsage();
    return rc;
}

bool readAll(const QString &path, QByteArray *bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << path << ": cannot open: " << file.errorString() << "\n";
        return false;
    }
    *bytes = file.readAll();
    return true;
}

// Reads a fare data file row by row; reports where it is cut short.
struct Hy3 {
    qint16 count = 0;
    QList<FareRow> rows;
    QList<int> badNames; // 1-based rows whose names are not valid Shift-JIS
    QString truncated;   // empty when whole
};

bool readHy3(const QString &path, Hy3 *hy3) {
    QByteArray bytes;
    if (!readAll(path, &bytes))
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        hy3->count = DataIo::readRowCount(buffer);
    } catch (const AppError &) {
        hy3->truncated = QStringLiteral("the file is too short to hold a row count");
        return true;
    }
    for (int r = 1; r <= hy3->count; ++r) {
        const qint64 start = buffer.pos();
        try {
            const QList<FareRow> one = DataIo::readRows(buffer, 1);
            hy3->rows << one.first();
            const quint16 length = qFromLittleEndian<quint16>(bytes.constData() + start);
            if (!Cp932::isValid(bytes.mid(start + 2, length)))
                hy3->badNames << r;
        } catch (const AppError &) {
            hy3->truncated = QStringLiteral("row %1 of %2 is cut short at byte %3")
                                 .arg(r)
                                 .arg(hy3->count)
                                 .arg(start);
            break;
        }
    }
    return true;
}

int build(const QString &in, const QString &outPath) {
    QByteArray bytes;
    if (!readAll(in, &bytes))
        return 1;
    const FareCsv::ParseResult parsed = FareCsv::parse(bytes);
    if (!parsed.problems.isEmpty()) {
        for (const FareCsv::Problem &p : parsed.problems) {
            err() << in;
            if (p.line > 0)
                err() << ":" << p.line;
            err() << ": " << p.text << "\n";
        }
        return 1;
    }
    QSaveFile file(outPath);
    if (!file.open(QIODevice::WriteOnly)) {
        err() << outPath << ": cannot write: " << file.errorString() << "\n";
        return 1;
    }
    file.write(DataIo::encodeFareFile(parsed.rows));
    if (!file.commit()) {
        err() << outPath << ": cannot write: " << file.errorString() << "\n";
        return 1;
    }
    if (parsed.rows.size() > FareTable::Capacity)
        err() << outPath << ": warning: " << parsed.rows.size() << " rows; a reset reads only "
              << FareTable::Capacity << "\n";
    return 0;
}

int dump(const QString &in) {
    Hy3 hy3;
    if (!readHy3(in, &hy3))
        return 1;
    if (!hy3.truncated.isEmpty()) {
        err() << in << ": " << hy3.truncated << "\n";
        return 1;
    }
    if (hy3.count < 0) {
        err() << in << ": row count " << hy3.count << " is negative\n";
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
    Hy3 hy3;
    if (!readHy3(in, &hy3))
        return 1;
    int problems = 0;
    out() << in << ": row count " << hy3.count << "\n";
    if (hy3.count == 0) {
        out() << in << ": no rows; a reset refuses every section\n";
        ++problems;
    } else if (hy3.count == std::numeric_limits<qint16>::min()) {
        out() << in << ": row count -32768; a reset fails with an overflow\n";
        ++problems;
    } else if (hy3.count < 2) {
        out() << in << ": a reset refuses every section (a section needs a row after it)\n";
        ++problems;
    } else {
        out() << in << ": a reset accepts sections 1 to " << qMin<int>(hy3.count - 1, 300) << "\n";
    }
    for (int r : hy3.badNames) {
        out() << in << ": row " << r << ": the stop name is not valid Shift-JIS\n";
        ++problems;
    }
    if (!hy3.truncated.isEmpty()) {
        out() << in << ": " << hy3.truncated << "\n";
        ++problems;
    }
    if (hy3.count > FareTable::Capacity) {
        out() << in << ": " << hy3.count << " rows; a reset reads only the first "
              << FareTable::Capacity << " and then fails\n";
        ++problems;
    }
    return problems == 0 ? 0 : 1;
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
        rc = build(args[1], args[2]);
    else if (args.size() == 2 && args[0] == QLatin1String("dump"))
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
