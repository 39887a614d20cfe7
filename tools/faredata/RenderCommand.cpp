// faredata render IN.hy3 OUT.png [--stop N | --sheet] [--lang TAG[,TAG...] | --lang all]
#include "Commands.h"
#include "FareCsvNames.h"
#include "FareInput.h"
#include "OutputFile.h"
#include "RenderBoard.h"
#include "RenderLanguages.h"

#include "base/AppError.h"
#include "route/RouteState.h"

#include <QTextStream>

namespace {

// Internal to this file, so it buffers apart from the err() in main.cpp, and flushing that one
// leaves this text waiting until its own buffer fills or the static is destroyed at exit.
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

// renderUsage() is indented seven spaces to line up under "usage: ", so mid(6) keeps one space and
// the result reads "usage: faredata render ...".
int usage() {
    err() << "usage:" << renderUsage().mid(6);
    return 2;
}

} // namespace

QString renderUsage() {
    return QStringLiteral("       faredata render IN.hy3 OUT.png [--stop N | --sheet] "
                          "[--lang TAG[,TAG...] | --lang all]\n");
}

// Returns the exit status: 2 for a command line that makes no sense, 1 for trouble with a file,
// its rows or its names, 0 once the picture is saved.
int renderCommand(const QStringList &args) {
    QStringList positional;
    int stop = 1;
    bool sheet = false, stopGiven = false;
    QString langArg;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--sheet")) {
            sheet = true;
        } else if (a == QLatin1String("--stop") && i + 1 < args.size()) {
            // A value such as "3x" fails the conversion and ends in the usage text. A --stop with
            // nothing after it misses this branch and is caught by the "--" test below.
            bool ok = false;
            stop = args[++i].toInt(&ok);
            stopGiven = true;
            if (!ok)
                return usage();
        } else if (a == QLatin1String("--lang") && i + 1 < args.size()) {
            langArg = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            positional << a;
        }
    }
    // stop is 1 by default, so only stopGiven can tell "--sheet --stop 1", which is refused, from
    // a plain --sheet.
    if (positional.size() != 2 || (sheet && stopGiven))
        return usage();
    const QString &in = positional[0], &outPath = positional[1];

    // Asked before the input is read, so an unusable target costs no parsing or drawing.
    if (const QString refused = OutputFile::refusal(outPath); !refused.isEmpty()) {
        err() << outPath << ": cannot write the picture: " << refused << "\n";
        return 1;
    }
    FareInput input;
    QStringList errors;
    if (!readFareInput(in, &input, &errors)) {
        for (const QString &e : errors)
            err() << e << "\n";
        return 1;
    }
    if (input.rows.isEmpty()) {
        err() << in << ": no rows to draw\n";
        return 1;
    }
    if (input.rows.size() > FareTable::Capacity) {
        err() << in << ": warning: " << input.rows.size() << " rows; a reset reads only "
              << FareTable::Capacity << "\n";
        // Must come before the stop check, so that a stop past the capacity is refused instead of
        // drawn.
        input.rows.resize(FareTable::Capacity);
    }
    if (!sheet && (stop < 1 || stop > input.rows.size())) {
        err() << in << ": there is no stop " << stop << " (the route has " << input.rows.size()
              << ")\n";
        return 1;
    }

    const BoardSettings settings;
    const QString route = routeNumberOf(in);
    QImage image;
    // An empty --lang value counts as no --lang at all.
    if (langArg.isEmpty()) {
        image = sheet ? renderSheet(input.rows, route, settings)
                      : renderBoard(input.rows, stop, route, settings);
    } else {
        // The names file beside the fare data.
        const QString namesPath = FareCsvNames::namesPathBeside(in);
        StopNames names;
        try {
            names = loadStopNames(namesPath);
        } catch (const AppError &e) {
            err() << in << ": " << e.description() << "\n";
            return 1;
        }
        // Empty parts are dropped: "en,,ko" gives two languages, "," gives none and ends in the
        // message below.
        const QStringList langs = langArg == QLatin1String("all")
                                      ? names.languages()
                                      : langArg.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (langs.isEmpty() || names.isEmpty()) {
            err() << namesPath << ": no names in other languages\n";
            return 1;
        }
        if (sheet) {
            image = renderLanguageSheet(input.rows, route, settings, names, langs);
        } else {
            // Without --sheet there is one picture and so one language; "all" passes only when the
            // names hold exactly one.
            if (langs.size() != 1) {
                err() << "faredata render: --stop draws one language\n";
                return 2;
            }
            const QString name = names.name(stop, langs.first());
            if (name.isEmpty()) {
                err() << namesPath << ": stop " << stop << " has no name in "
                      << langs.join(QLatin1Char(',')) << "\n";
                return 1;
            }
            image = renderBoardInLanguage(input.rows, stop, route, settings, langs.first(), name);
        }
    }
    QString error;
    if (!OutputFile::savePng(outPath, image, &error)) {
        err() << outPath << ": cannot write the picture: " << error << "\n";
        return 1;
    }
    return 0;
}
