// faredata: prepare fare data files.
//   faredata build IN.csv OUT.hy3 [--full-width]
//                                   CSV (UTF-8 or Shift-JIS) to a fare data file
//   faredata dump IN.hy3            the same CSV on standard output, UTF-8
//   faredata check IN.hy3|IN.csv    what a reset would make of the file
//   faredata gtfs, render, lint, plugin  see Commands.h
//   faredata --help, COMMAND --help, --version

#include "Commands.h"
#include "FareCheck.h"
#include "FareCsv.h"
#include "FareCsvNames.h"
#include "FullWidth.h"
#include "OutputFile.h"

#include "base/AppError.h"
#include "base/ByteString.h"
#include "base/RegularFile.h"
#include "base/Version.h"
#include "route/DataIo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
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

// Every command's usage in one text. commandUsage() picks its lines out of it by the word
// "faredata", so a new usage line has to contain that word followed by the command's name to show
// up in the command's help.
QString usageLines() {
    return QStringLiteral("usage: faredata build IN.csv OUT.hy3 [--full-width]\n"
                          "       faredata dump IN.hy3\n"
                          "       faredata check IN.hy3|IN.csv\n") +
           gtfsUsage() + renderUsage() + lintUsage() + pluginUsage();
}

// For a command line that fits no command: the text goes to standard error and the status is 2,
// whereas help() prints to standard output and returns 0.
int usage() {
    err() << usageLines() << "Try 'faredata --help'.\n";
    return 2;
}

// What each command does, for --help and COMMAND --help.
struct CommandHelp {
    // Compared exactly, case included, with what the user typed.
    const char *name;
    // Must not be empty, because commandHelp() capitalises its first character, and has no full
    // stop, because commandHelp() adds one.
    const char *summary;  // one line for the overview
    // Ends with a newline; commandHelp() adds another before "Example:", which makes the blank
    // line between them.
    const char *details;  // what the arguments mean, what is printed, the exit status
    // Each line ends with a newline and is printed on its own, indented by two spaces.
    const char *examples; // one command line or more
};

// help() lists the commands in this order. plugin has no entry, so "plugin --help" is not answered
// from here but passed on to pluginCommand() with its argument.
const CommandHelp kCommands[] = {
    {"build", "a CSV of a route (UTF-8 or Shift-JIS) to a fare file",
     "Reads IN.csv (a header line, then one line per stop: stop name, numbered-ticket\n"
     "number, then up to 150 fare values; missing values are 0, -1 is a marker) and\n"
     "writes the fare file OUT.hy3. Errors name the file and line and exit 1; a\n"
     "failed build leaves an existing OUT.hy3 as it was.\n",
     "faredata build route.csv 7.hy3\n"},
    {"dump", "a fare file back to CSV, UTF-8, on standard output",
     "Prints the rows of IN.hy3 as the CSV that build reads. A file cut short exits 1.\n",
     "faredata dump 7.hy3 > route.csv\n"},
    {"check", "what a reset would make of a fare file or a CSV",
     "For IN.hy3: asks the reset's own rules about every section from 1 to 300 and\n"
     "prints what a reset does with each range of them (accepts, refuses with which\n"
     "message, fails with which error), then any damage found. For IN.csv: its\n"
     "encoding, its row count and every problem, by line. Exits 1 on a problem.\n",
     "faredata check 7.hy3\n"},
    {"gtfs", "a route's fares and announcements from a GTFS-JP feed",
     "FEED is a feed's .zip or its unpacked folder. With FEED alone, lists the\n"
     "feed's routes: route_id, names, trips and the most stops of a trip. With\n"
     "ROUTE_ID and OUT.hy3, writes that route's fare file: its rows are the stops of\n"
     "the trip with the most stops (or of --trip TRIP_ID) and each fare is the\n"
     "lowest matching fare rule. --announcements OUT_tp.csv also writes the\n"
     "announcement list 「次は、…です。」 for every stop after the first.\n",
     "faredata gtfs feed.zip\n"
     "faredata gtfs feed.zip R7 7.hy3 --announcements 7tp.csv\n"},
    {"render", "a picture of the board, without a window",
     "Draws the board for the route in IN.hy3 with the program's own artwork and the\n"
     "default options into OUT.png: at stop N (--stop N, the first stop without it),\n"
     "or every stop of the route on one sheet (--sheet).\n",
     "faredata render 7.hy3 stop3.png --stop 3\n"
     "faredata render 7.hy3 sheet.png --sheet\n"},
    {"lint", "what to fix in a fare file or a CSV, as file:row",
     "Reports fares that fall along the route for the same ticket, ticket numbers\n"
     "that go down, empty names, names with characters the stop-name face cannot\n"
     "draw or single-byte characters and, for information, -1 markers and names\n"
     "that scroll. Rows count from the first stop. Exits 1 when there is something\n"
     "to fix.\n",
     "faredata lint 7.hy3\n"},
};

// The pointer is into the static table, so it stays valid for the whole run and nobody frees it.
// nullptr lets main() go on to its other branches.
const CommandHelp *findCommand(const QString &name) {
    for (const CommandHelp &c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// The command's own lines of the usage, with "usage:" in front of the first.
QString commandUsage(const QString &name) {
    QString lines;
    // The trailing space keeps a command from matching a longer one that starts with the same
    // letters; the comparison with the trimmed prefix below still accepts a command that takes no
    // arguments.
    const QString prefix = QStringLiteral("faredata ") + name + QLatin1Char(' ');
    for (QString line : usageLines().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Cuts off "usage: " or the seven spaces of indentation, so that the first matching line
        // can get "usage: " anew even if it stood in the middle of the full text. For dump, "
        // faredata dump IN.hy3" becomes "usage: faredata dump IN.hy3".
        line = line.mid(line.indexOf(QLatin1String("faredata")));
        if (line.startsWith(prefix) || line == prefix.trimmed())
            lines += (lines.isEmpty() ? QStringLiteral("usage: ") : QStringLiteral("       ")) +
                     line + QLatin1Char('\n');
    }
    return lines;
}

int help() {
    out() << "faredata prepares the fare data of ミルトア's board: fare files (.hy3) from\n"
             "CSV and back, checks, routes from GTFS-JP open data, pictures of the board.\n\n"
          << usageLines()
          << "       faredata COMMAND --help\n"
             "       faredata --version\n\n"
             "Commands:\n";
    // Names are padded to 8 columns: "render" gets two spaces after it and "gtfs" four. A name of
    // 8 letters or more would run into its summary.
    for (const CommandHelp &c : kCommands)
        out() << "  " << QString::fromLatin1(c.name).leftJustified(8) << c.summary << "\n";
    out() << "\n'faredata COMMAND --help' says more about a command, with examples.\n";
    return 0;
}

// Prints the command's usage lines, its summary as a sentence, the details and the examples, all
// to standard output.
int commandHelp(const CommandHelp &c) {
    QString summary = QString::fromUtf8(c.summary);
    summary[0] = summary[0].toUpper();
    out() << commandUsage(QString::fromLatin1(c.name)) << "\n"
          << summary << ".\n\n"
          << QString::fromUtf8(c.details) << "\nExample:\n";
    // Skipping empty parts drops the one after the last newline, which would otherwise print as a
    // line of two spaces.
    for (const QString &line :
         QString::fromUtf8(c.examples).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out() << "  " << line << "\n";
    return 0;
}

bool isHelp(const QString &arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// Inputs of the tool are small; anything past 64 MB is not one.
constexpr qint64 kInputCap = 64 * 1024 * 1024;

// Reads a whole file into memory. On failure it has already printed the reason, so callers just
// return 1, and they must not use the bytes then, since a file past the cap may have left some
// there.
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

// Everything that can be checked is checked before the output is opened: the problems in the CSV,
// the widened names, then both targets. Only after that are the fare file and, if the CSV has
// them, the names in other languages written.
int build(const QString &in, const QString &outPath, bool fullWidth) {
    QByteArray bytes;
    if (!readAll(in, &bytes))
        return 1;
    // Names in other languages come out of their columns first.
    const FareCsvNames::Split names = FareCsvNames::split(bytes);
    // The raw text can be up to 64 MB and is not needed after the split, so it is let go before
    // the rows are built.
    bytes.clear();
    FareCsv::ParseResult parsed = FareCsv::parse(names.fareCsv);
    // Problems with the name columns are put in front, so they are printed before those of the
    // fares.
    parsed.problems = names.problems + parsed.problems;
    int converted = 0;
    for (FareRow &row : parsed.rows) {
        // Without --full-width this is the name itself, so each row is skipped below and converted
        // stays 0.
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
    // All problems are printed in one go, so a CSV can be corrected in one pass, and a single one
    // is enough to write nothing.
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
    // The second target is checked before the first is written, so a refusal here leaves both
    // files untouched. Without name columns there is no second file and the empty string lets the
    // build go on.
    if (const QString refused = names.hasNames
                                    ? OutputFile::refusal(FareCsvNames::namesPathBeside(outPath))
                                    : QString();
        !refused.isEmpty()) {
        err() << FareCsvNames::namesPathBeside(outPath) << ": cannot write: " << refused << "\n";
        return 1;
    }
    // The rows go to a temporary file, and OUT.hy3 is replaced only by commit(). Returning before
    // that leaves the old file in place.
    QSaveFile file(outPath);
    if (!file.open(QIODevice::WriteOnly)) {
        err() << outPath << ": cannot write: " << file.errorString() << "\n";
        return 1;
    }
    try {
        DataIo::writeFareFile(file, parsed.rows);
    } catch (const AppError &e) {
        // Discards what was written so far, so that half a table never takes the target's place.
        file.cancelWriting();
        err() << outPath << ": cannot write: " << e.description() << "\n";
        return 1;
    }
    // Write errors that went unnoticed until now, such as a full disk, surface here, so the result
    // has to be tested.
    if (!file.commit()) {
        err() << outPath << ": cannot write: " << file.errorString() << "\n";
        return 1;
    }
    // Only a warning: the file has been written with all its rows, and the exit status is not
    // changed by it.
    if (parsed.rows.size() > FareTable::Capacity)
        err() << outPath << ": warning: " << parsed.rows.size() << " rows; a reset reads only "
              << FareTable::Capacity << "\n";
    if (names.hasNames) {
        const QString namesPath = FareCsvNames::namesPathBeside(outPath);
        QString error;
        if (!OutputFile::save(namesPath, encodeStopNames(names.names), &error)) {
            err() << namesPath << ": cannot write: " << error << "\n";
            return 1;
        }
    }
    if (converted > 0)
        out() << outPath << ": " << converted << " names written in full-width forms\n";
    return 0;
}

// Nothing reaches standard output until the rows and the names have both been read, so a failure
// never leaves part of a CSV in a redirected file.
int dump(const QString &in) {
    QByteArray bytes;
    if (!readAll(in, &bytes))
        return 1;
    // The buffer works on bytes through a pointer and does not copy it, so bytes must stay alive
    // and unchanged while it is read.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const DataIo::FareReading hy3 = DataIo::readFareFile(buffer, std::nullopt, DataIo::MaxRowCount);
    // The tests go from the start of the file onwards: without a count, the row numbers in the
    // later messages would mean nothing.
    if (!hy3.countRead) {
        err() << in << ": the file is too short to hold a row count\n";
        return 1;
    }
    if (hy3.error != 0) {
        err() << in << ": row " << hy3.errorRow << " of " << hy3.rowCount
              << " is cut short at byte " << hy3.errorOffset << "\n";
        return 1;
    }
    // A negative count is not reported by the reader as an error, so without this test it would
    // get past the one above.
    if (hy3.rowCount < 0) {
        err() << in << ": row count " << hy3.rowCount << " is negative\n";
        return 1;
    }
    StopNames names;
    try {
        names = loadStopNames(FareCsvNames::namesPathBeside(in));
    } catch (const AppError &e) {
        err() << in << ": " << e.description() << "\n";
        return 1;
    }
    const QByteArray csv = FareCsvNames::withNames(FareCsv::write(hy3.rows), names);
    // Writes the bytes straight to stdout, since they are already encoded and a text stream would
    // convert them again. out() has its own buffer, so text sent through it here could come out in
    // a different order.
    fwrite(csv.constData(), 1, static_cast<size_t>(csv.size()), stdout);
    return 0;
}

// Prints the findings to standard output, because they are the result asked for; only a file that
// cannot be read is reported on standard error.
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

// The counterpart of checkCsv() for a finished fare file: FareCheck does the judging, and this
// only puts the file name before each line.
int checkHy3(const QString &in) {
    QByteArray bytes;
    if (!readAll(in, &bytes))
        return 1;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const FareCheck::Report report = FareCheck::checkFareFile(buffer);
    for (const QString &line : report.lines)
        out() << in << ": " << line << "\n";
    // The lines alone do not tell whether anything is wrong, since they also describe what a reset
    // accepts; the separate flag decides the status.
    return report.problems ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[]) {
    // Drawing (render, and lint's glyph test) needs fonts, so a GUI
    // application, on the offscreen platform unless one is asked for.
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // A new command that draws has to be added here, or it would run without a QGuiApplication. In
    // the dispatch below plugin is tested before draws, so by then draws can mean only render or
    // lint.
    const bool draws = command == "render" || command == "lint" || command == "plugin";
    if (draws && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a desktop session (a build machine, a terminal over ssh) Qt
    // warns on every run that XDG_RUNTIME_DIR is not set; drawing keeps
    // nothing there, so a private folder for this run stands in.
    std::unique_ptr<QTemporaryDir> runtimeDir;
    // Both variables have to be set before the application is created, as Qt reads them while
    // starting up. The folder's owner is declared before app and so destroyed after it, which
    // keeps the folder in place for as long as the application lives.
    if (draws && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir = std::make_unique<QTemporaryDir>();
        // If no folder could be made the variable stays unset and the run goes on.
        if (runtimeDir->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
    }
    std::unique_ptr<QCoreApplication> app = draws ? std::make_unique<QGuiApplication>(argc, argv)
                                                  : std::make_unique<QCoreApplication>(argc, argv);
    // Drops the program's name, so args[0] is the command. The branches below are tried in order
    // and the help forms come first; a command line with the wrong number of arguments for build,
    // dump or check falls through to usage().
    const QStringList args = QCoreApplication::arguments().mid(1);
    int rc = 0;
    if (args.size() == 1 && isHelp(args[0]))
        rc = help();
    else if (args.size() == 1 && args[0] == QLatin1String("--version"))
        out() << "faredata " << programVersion() << "\n";
    else if (args.size() == 2 && isHelp(args[1]) && findCommand(args[0]))
        rc = commandHelp(*findCommand(args[0]));
    else if (!args.isEmpty() && args[0] == QLatin1String("gtfs"))
        rc = gtfsCommand(args.mid(1));
    else if (!args.isEmpty() && args[0] == QLatin1String("plugin"))
        rc = pluginCommand(args.mid(1));
    else if (draws)
        rc = command == "render" ? renderCommand(args.mid(1)) : lintCommand(args.mid(1));
    else if (args.size() == 3 && args[0] == QLatin1String("build"))
        rc = build(args[1], args[2], false);
    else if (args.size() == 4 && args[0] == QLatin1String("build") &&
             args.mid(1).filter(QStringLiteral("--")).size() == 1 &&
             args.contains(QLatin1String("--full-width"))) {
        // The option may stand anywhere after build: "build a.csv --full-width b.hy3" leaves a.csv
        // and b.hy3. Four arguments less the command and the option make exactly two, so both
        // indexes exist.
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
    // Sends out what the two streams of this file still hold while the application exists, results
    // before messages.
    out().flush();
    err().flush();
    return rc;
}
