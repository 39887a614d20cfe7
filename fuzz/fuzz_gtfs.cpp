// Any bytes as a whole feed in a folder: the input is cut at NUL bytes into
// routes.txt, trips.txt, stop_times.txt, stops.txt, fare_attributes.txt,
// fare_rules.txt and translations.txt. Listing the routes and building route
// R7 with its announcements either succeed or throw the feed's error, and a
// built table holds one to 301 rows, each with its reading.
#include "FuzzFiles.h"
#include "GtfsRoute.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const char *const names[] = {"routes.txt",      "trips.txt",           "stop_times.txt",
                                        "stops.txt",       "fare_attributes.txt", "fare_rules.txt",
                                        "translations.txt"};
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> parts = bytes.split('\0');
    for (qsizetype i = 0; i < 7; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        if (i < parts.size())
            fuzzFile(name, reinterpret_cast<const uint8_t *>(parts[i].constData()),
                     static_cast<size_t>(parts[i].size()));
        else
            QFile::remove(fuzzFolder().filePath(name));
    }
    try {
        const std::unique_ptr<GtfsFeed> feed = GtfsFeed::open(fuzzFolder().path());
        try {
            listGtfsRoutes(*feed);
        } catch (const GtfsError &) {
        }
        const GtfsRouteTable table = buildGtfsRoute(*feed, QStringLiteral("R7"));
        FUZZ_CHECK(!table.rows.isEmpty() && table.rows.size() <= 301);
        FUZZ_CHECK(table.readings.size() == table.rows.size());
        gtfsAnnouncementList(table);
    } catch (const GtfsError &) {
    }
    return 0;
}
