// faredata gtfs FEED                       the routes of a feed
// faredata gtfs FEED ROUTE_ID OUT.hy3 [--trip TRIP_ID] [--announcements OUT_tp.csv]
//                                      [--names OUT_names.csv] [--keep-names] [--zones]
#include "Commands.h"
#include "GtfsNames.h"
#include "GtfsRoute.h"
#include "OutputFile.h"

#include "route/DataIo.h"

#include <QTextStream>

namespace {

// Text stays in the stream's buffer until gtfsCommand flushes it at its end.
QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

// "feed.zip/stops.txt:12" for a fault inside the feed, the path alone for
// one of the feed itself.
QString where(const QString &feed, const GtfsError &e) {
    // The feed's own path is already the file of an error raised on opening it; putting the path
    // in front again would print it twice.
    return e.file == feed ? e.where() : feed + QLatin1Char('/') + e.where();
}

// Prints tab-separated lines under a header line. A feed that cannot be read leaves as a
// GtfsError, which gtfsCommand turns into a message and exit code 1.
int list(const QString &feedPath) {
    const std::unique_ptr<GtfsFeed> feed = GtfsFeed::open(feedPath);
    const QList<GtfsRouteSummary> routes = listGtfsRoutes(*feed);
    out() << "route_id\troute_short_name\troute_long_name\ttrips\tmost_stops\n";
    for (const GtfsRouteSummary &r : routes)
        out() << r.routeId << '\t' << r.shortName << '\t' << r.longName << '\t' << r.trips << '\t'
              << r.mostStops << '\n';
    return 0;
}

// Prints the reason itself, so a caller only has to stop with code 1.
bool save(const QString &path, const QByteArray &bytes) {
    QString error;
    if (!OutputFile::save(path, bytes, &error)) {
        err() << path << ": cannot write: " << error << "\n";
        return false;
    }
    return true;
}

// An empty announcementsPath or namesPath means that output was not asked for. Returns 1 on a
// target or write failure, while faults in the feed are thrown.
int build(const QString &feedPath, const QString &routeId, const QString &outPath,
          const GtfsImportOptions &options, const QString &announcementsPath,
          const QString &namesPath) {
    // Refused targets are named before the feed is read.
    for (const QString &path : {outPath, announcementsPath, namesPath}) {
        // Options that were not given come through this loop as empty paths and are passed over.
        const QString refused = path.isEmpty() ? QString() : OutputFile::refusal(path);
        if (!refused.isEmpty()) {
            err() << path << ": cannot write: " << refused << "\n";
            return 1;
        }
    }
    const std::unique_ptr<GtfsFeed> feed = GtfsFeed::open(feedPath);
    const GtfsRouteTable table = buildGtfsRoute(*feed, routeId, options);
    // Everything is worked out before either file is written.
    const QByteArray fareFile = DataIo::encodeFareFile(table.rows);
    const QByteArray list =
        announcementsPath.isEmpty() ? QByteArray() : gtfsAnnouncementList(table);
    const StopNames names = namesPath.isEmpty() ? StopNames() : gtfsStopNames(*feed, table);
    // Warnings do not stop the build and leave the exit code alone; they are printed before the
    // first write, so they show even if that fails.
    for (const GtfsError &w : table.warnings)
        err() << where(feedPath, w) << ": warning: " << w.text << "\n";
    // The fare file goes first. If a later save fails the command returns 1, but what was written
    // before it stays on disk.
    if (!save(outPath, fareFile))
        return 1;
    out() << outPath << ": " << table.rows.size() << " stops of trip " << table.tripId
          << " of route " << routeId << "\n";
    if (table.namesMadeFullWidth > 0)
        out() << outPath << ": " << table.namesMadeFullWidth
              << " names written in full-width forms for the board's two-byte cells "
                 "(--keep-names keeps them as the feed writes them)\n";
    if (options.zones)
        out() << outPath << ": " << table.ticketNumbers << " ticket numbers by fare zone\n";
    if (!announcementsPath.isEmpty()) {
        if (!save(announcementsPath, list))
            return 1;
        // One fewer than the stops: a trip of 10 stops is reported with 9 announcements. The
        // number comes from the table, not from the list, so it has to change along with the way
        // the list is built.
        out() << announcementsPath << ": " << table.rows.size() - 1 << " announcements\n";
    }
    if (!namesPath.isEmpty()) {
        if (!save(namesPath, encodeStopNames(names)))
            return 1;
        out() << namesPath << ": " << names.rows().size() << " stops named in "
              << names.languages().join(QLatin1Char(' ')) << "\n";
    }
    return 0;
}

} // namespace

// Starts with seven blanks so that it can follow other usage lines. Callers here cut six of them
// and print "usage:", which is six characters long, in their place, and the columns still line up.
QString gtfsUsage() {
    return QStringLiteral("       faredata gtfs FEED\n"
                          "       faredata gtfs FEED ROUTE_ID OUT.hy3 [--trip TRIP_ID] "
                          "[--announcements OUT_tp.csv]\n"
                          "                      [--names OUT_names.csv] [--keep-names] [--zones]\n"
                          "         (readers: a field at most 1 MiB, a record 4 MiB in 4096 "
                          "fields, a feed file 512 MiB)\n");
}

// Returns 0 on success, 1 when the feed or an output fails and 2 for a wrong command line. Options
// may stand before, between or after the positional arguments.
int gtfsCommand(const QStringList &args) {
    QStringList positional;
    GtfsImportOptions options;
    // A reference into options, so that the assignment below fills in the trip directly.
    QString &tripId = options.tripId;
    QString announcements, names;
    bool anyOption = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option that takes a value matches only if an argument follows. As the last argument
        // it falls through to the branch for unknown or incomplete options. The following argument
        // is taken whatever it looks like, and a repeated option keeps its last value.
        if ((a == QLatin1String("--trip") || a == QLatin1String("--announcements") ||
             a == QLatin1String("--names")) &&
            i + 1 < args.size()) {
            (a == QLatin1String("--trip")            ? tripId
             : a == QLatin1String("--announcements") ? announcements
                                                     : names) = args[++i];
            // Remembered because options belong to the building form only: FEED with an option but
            // no route gets the usage text, not the list.
            anyOption = true;
        } else if (a == QLatin1String("--keep-names") || a == QLatin1String("--zones")) {
            (a == QLatin1String("--zones") ? options.zones : options.keepNames) = true;
            anyOption = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            err() << "faredata gtfs: unknown or incomplete option " << a << "\n";
            err() << "usage:" << gtfsUsage().mid(6);
            return 2;
        } else {
            positional << a;
        }
    }
    const bool listing = positional.size() == 1 && !anyOption;
    // Also catches an empty command line, so positional[0] below exists.
    if (!listing && positional.size() != 3) {
        err() << "usage:" << gtfsUsage().mid(6);
        return 2;
    }
    const QString &feed = positional[0];
    int rc = 1;
    // Both forms report feed faults by throwing from any depth, and this is where they end.
    try {
        rc = listing ? list(feed)
                     : build(feed, positional[1], positional[2], options, announcements, names);
    } catch (const GtfsError &e) {
        err() << where(feed, e) << ": " << e.text << "\n";
        rc = 1;
    }
    // Reached after a caught error too, so what was printed before the fault still comes out.
    out().flush();
    err().flush();
    return rc;
}
