// Any bytes as a whole feed: the input is cut at NUL bytes into routes.txt,
// trips.txt, stop_times.txt, stops.txt, fare_attributes.txt, fare_rules.txt
// and translations.txt. Listing the routes and building route R7 and its
// announcements either succeed or throw the feed's error; nothing else.
#include "GtfsRoute.h"

#include <QHash>

#include <cstddef>
#include <cstdint>

namespace {

class MemoryFeed : public GtfsFeed {
public:
    QHash<QString, QByteArray> files;
    bool has(const QString &name) const override { return files.contains(name); }
    QByteArray read(const QString &name) const override {
        if (!files.contains(name))
            throw GtfsError{name, 0, QStringLiteral("the feed has no such file")};
        return files.value(name);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const char *const names[] = {"routes.txt",      "trips.txt",           "stop_times.txt",
                                        "stops.txt",       "fare_attributes.txt", "fare_rules.txt",
                                        "translations.txt"};
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> parts = bytes.split('\0');
    MemoryFeed feed;
    for (qsizetype i = 0; i < parts.size() && i < 7; ++i)
        feed.files.insert(QString::fromLatin1(names[i]), parts[i]);
    try {
        listGtfsRoutes(feed);
    } catch (const GtfsError &) {
    }
    try {
        const GtfsRouteTable table = buildGtfsRoute(feed, QStringLiteral("R7"));
        if (table.rows.isEmpty() || table.rows.size() > 301 ||
            table.readings.size() != table.rows.size())
            __builtin_trap();
        gtfsAnnouncementList(table);
    } catch (const GtfsError &) {
    }
    return 0;
}
