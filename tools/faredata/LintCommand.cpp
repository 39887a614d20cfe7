// faredata lint IN.hy3|IN.csv
#include "Commands.h"
#include "FareInput.h"
#include "Lint.h"

#include <QTextStream>

QString lintUsage() {
    return QStringLiteral("       faredata lint IN.hy3|IN.csv\n");
}

// Returns 2 for wrong arguments, 1 when the input can't be read or a problem is found, and 0
// otherwise; information alone doesn't fail the run. Read errors go to standard output, like the
// findings.
int lintCommand(const QStringList &args) {
    QTextStream out(stdout), err(stderr);
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        // Dropping six of the seven leading spaces leaves one after "usage:".
        err << "usage:" << lintUsage().mid(6);
        return 2;
    }
    const QString &in = args[0];
    FareInput input;
    QStringList errors;
    if (!readFareInput(in, &input, &errors)) {
        for (const QString &e : errors)
            out << e << "\n";
        return 1;
    }
    int problems = 0;
    for (const LintFinding &f : lintRows(input.rows, input.badNames)) {
        out << in << ':' << f.row << ": ";
        if (f.kind == LintFinding::Kind::Info)
            out << "info: ";
        else
            ++problems;
        out << f.text << "\n";
    }
    return problems == 0 ? 0 : 1;
}
