#include "GtfsRoute.h"

#include "base/ByteString.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const QString kRoutes = QStringLiteral("routes.txt");
const QString kTrips = QStringLiteral("trips.txt");
const QString kStopTimes = QStringLiteral("stop_times.txt");
const QString kStops = QStringLiteral("stops.txt");
const QString kFareAttributes = QStringLiteral("fare_attributes.txt");
const QString kFareRules = QStringLiteral("fare_rules.txt");
const QString kTranslations = QStringLiteral("translations.txt");

[[noreturn]] void fail(const QString &file, int line, const QString &text) {
    throw GtfsError{file, line, text};
}

QString quoted(const QString &s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

struct StopTime {
    qint64 sequence = 0;
    QString stopId;
    int line = 0;
};

// trips.txt: the route's trips in file order, and every trip's route.
struct Trips {
    QStringList ofRoute;
    QHash<QString, QString> routeOf;
};

Trips readTrips(const GtfsFeed &feed, const QString &routeId) {
    Trips t;
    readGtfsTable(feed, kTrips, {{QStringLiteral("route_id")}, {QStringLiteral("trip_id")}},
                  [&](int, const QStringList &v) {
                      t.routeOf.insert(v[1], v[0]);
                      if (routeId.isNull() || v[0] == routeId)
                          t.ofRoute << v[1];
                  });
    return t;
}

// stop_times.txt: the number of stops of every trip, and the stops of the
// trips that `keep` names.
struct StopTimes {
    QHash<QString, int> count;
    QHash<QString, QList<StopTime>> kept;
};

StopTimes readStopTimes(const GtfsFeed &feed, const QHash<QString, QString> *keep) {
    StopTimes s;
    readGtfsTable(feed, kStopTimes,
                  {{QStringLiteral("trip_id")},
                   {QStringLiteral("stop_id")},
                   {QStringLiteral("stop_sequence")}},
                  [&](int line, const QStringList &v) {
                      ++s.count[v[0]];
                      if (!keep || !keep->contains(v[0]))
                          return;
                      bool ok = false;
                      const qint64 seq = v[2].toLongLong(&ok);
                      if (!ok || seq < 0)
                          fail(kStopTimes, line,
                               QStringLiteral("stop_sequence %1 is not a whole number of 0 or more")
                                   .arg(quoted(v[2])));
                      s.kept[v[0]].append({seq, v[1], line});
                  });
    return s;
}

struct Stop {
    QString name;
    QString zone;
    int line = 0;
};

QHash<QString, Stop> readStops(const GtfsFeed &feed) {
    QHash<QString, Stop> stops;
    readGtfsTable(feed, kStops,
                  {{QStringLiteral("stop_id")},
                   {QStringLiteral("stop_name")},
                   {QStringLiteral("zone_id"), false}},
                  [&](int line, const QStringList &v) {
                      if (!stops.contains(v[0]))
                          stops.insert(v[0], {v[1], v[2], line});
                  });
    return stops;
}

// A price as a whole number of yen that a fare cell holds ("210" or "210.0").
std::optional<qint16> parsePrice(const QString &text) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    if (dot >= 0) {
        const QString fraction = text.mid(dot + 1);
        if (!std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; }))
            return std::nullopt;
    }
    if (whole.isEmpty() ||
        !std::all_of(whole.begin(), whole.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int v = whole.toInt(&ok);
    if (!ok || v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(v);
}

struct Price {
    QString text;
    int line = 0;
};

// The fare rules that apply to the route, indexed by their origin and
// destination (an empty one matches any zone), so that each pair of stops
// costs a few look-ups however many rules a feed has.
class FareLookup {
public:
    FareLookup(const GtfsFeed &feed, const QString &routeId, QList<GtfsError> &warnings) {
        readGtfsTable(feed, kFareAttributes,
                      {{QStringLiteral("fare_id")}, {QStringLiteral("price")}},
                      [&](int line, const QStringList &v) {
                          m_prices[v[0]].append({v[1], line});
                      });
        readGtfsTable(feed, kFareRules,
                      {{QStringLiteral("fare_id")},
                       {QStringLiteral("route_id"), false},
                       {QStringLiteral("origin_id"), false},
                       {QStringLiteral("destination_id"), false}},
                      [&](int line, const QStringList &v) {
                          if (!v[1].isEmpty() && v[1] != routeId)
                              return;
                          if (!m_prices.contains(v[0])) {
                              warnings << GtfsError{kFareRules, line,
                                                    QStringLiteral("fare %1 is not in %2; the "
                                                                   "rule is left out")
                                                        .arg(quoted(v[0]), kFareAttributes)};
                              return;
                          }
                          m_rules[key(v[2], v[3])].insert(v[0]);
                      });
    }

    // The lowest price of the rules that match the two zones; none without one.
    std::optional<qint16> fare(const QString &originZone, const QString &destinationZone) {
        std::optional<qint16> best;
        for (const QString &k : {key(originZone, destinationZone), key(originZone, QString()),
                                 key(QString(), destinationZone), key(QString(), QString())})
            best = lower(best, lowestOfKey(k));
        return best;
    }

private:
    static QString key(const QString &origin, const QString &destination) {
        return origin + QChar(0) + destination;
    }
    static std::optional<qint16> lower(std::optional<qint16> a, std::optional<qint16> b) {
        if (!a)
            return b;
        return b && *b < *a ? b : a;
    }

    std::optional<qint16> lowestOfKey(const QString &k) {
        const auto cached = m_keyCache.constFind(k);
        if (cached != m_keyCache.constEnd())
            return *cached;
        std::optional<qint16> best;
        for (const QString &fareId : m_rules.value(k))
            best = lower(best, lowestOfFare(fareId));
        m_keyCache.insert(k, best);
        return best;
    }

    // A fare's price; every row of it must be a whole number of yen that a
    // cell holds, and the lowest counts.
    qint16 lowestOfFare(const QString &fareId) {
        const auto cached = m_fareCache.constFind(fareId);
        if (cached != m_fareCache.constEnd())
            return *cached;
        std::optional<qint16> best;
        for (const Price &p : m_prices.value(fareId)) {
            const std::optional<qint16> v = parsePrice(p.text);
            if (!v)
                fail(kFareAttributes, p.line,
                     QStringLiteral("price %1 is not a whole number from 0 to 32767")
                         .arg(quoted(p.text)));
            best = lower(best, v);
        }
        m_fareCache.insert(fareId, *best); // a known fare has at least one row
        return *best;
    }

    QHash<QString, QList<Price>> m_prices;
    QHash<QString, QSet<QString>> m_rules; // origin \0 destination -> fare ids
    QHash<QString, std::optional<qint16>> m_keyCache;
    QHash<QString, qint16> m_fareCache;
};

// translations.txt: ja-Hrkt readings of stop names, by stop_id where the
// feed names the record, else by the name itself (both the current layout
// and the older trans_id/lang/translation one).
struct Readings {
    struct Entry {
        QString text;
        int line = 0;
    };
    QHash<QString, Entry> byStop, byName;
};

Readings readReadings(const GtfsFeed &feed) {
    Readings r;
    if (!feed.has(kTranslations))
        return r;
    const auto opt = [](const char *name) { return GtfsColumn{QString::fromLatin1(name), false}; };
    readGtfsTable(feed, kTranslations,
                  {opt("table_name"), opt("field_name"), opt("language"), opt("translation"),
                   opt("record_id"), opt("field_value"), opt("trans_id"), opt("lang")},
                  [&](int line, const QStringList &v) {
                      const QString language = v[2].isEmpty() ? v[7] : v[2];
                      if (language.compare(QLatin1String("ja-Hrkt"), Qt::CaseInsensitive) != 0 ||
                          v[3].isEmpty())
                          return;
                      const Readings::Entry e{v[3], line};
                      if (!v[0].isEmpty()) {
                          if (v[0] != QLatin1String("stops") || v[1] != QLatin1String("stop_name"))
                              return;
                          if (!v[4].isEmpty())
                              r.byStop.insert(v[4], e);
                          else if (!v[5].isEmpty())
                              r.byName.insert(v[5], e);
                      } else if (!v[6].isEmpty()) {
                          r.byName.insert(v[6], e);
                      }
                  });
    return r;
}

} // namespace

QList<GtfsRouteSummary> listGtfsRoutes(const GtfsFeed &feed) {
    QList<GtfsRouteSummary> routes;
    QHash<QString, qsizetype> index;
    readGtfsTable(feed, kRoutes,
                  {{QStringLiteral("route_id")},
                   {QStringLiteral("route_short_name"), false},
                   {QStringLiteral("route_long_name"), false}},
                  [&](int, const QStringList &v) {
                      if (index.contains(v[0]))
                          return;
                      index.insert(v[0], routes.size());
                      routes.append({v[0], v[1], v[2], 0, 0});
                  });
    const Trips trips = readTrips(feed, QString());
    const StopTimes times = readStopTimes(feed, nullptr);
    for (auto it = trips.routeOf.constBegin(); it != trips.routeOf.constEnd(); ++it) {
        const auto r = index.constFind(it.value());
        if (r == index.constEnd())
            continue;
        GtfsRouteSummary &s = routes[*r];
        ++s.trips;
        s.mostStops = std::max(s.mostStops, times.count.value(it.key()));
    }
    return routes;
}

GtfsRouteTable buildGtfsRoute(const GtfsFeed &feed, const QString &routeId, const QString &tripId) {
    bool known = false;
    readGtfsTable(feed, kRoutes, {{QStringLiteral("route_id")}},
                  [&](int, const QStringList &v) { known = known || v[0] == routeId; });
    if (!known)
        fail(kRoutes, 0, QStringLiteral("no route %1").arg(quoted(routeId)));

    const Trips trips = readTrips(feed, routeId);
    if (trips.ofRoute.isEmpty())
        fail(kTrips, 0, QStringLiteral("route %1 has no trips").arg(quoted(routeId)));
    if (!tripId.isEmpty() && !trips.ofRoute.contains(tripId))
        fail(kTrips, 0,
             QStringLiteral("%1 is not a trip of route %2").arg(quoted(tripId), quoted(routeId)));

    QHash<QString, QString> keep;
    for (const QString &t : trips.ofRoute)
        if (tripId.isEmpty() || t == tripId)
            keep.insert(t, routeId);
    StopTimes times = readStopTimes(feed, &keep);

    GtfsRouteTable table;
    table.tripId = tripId;
    if (tripId.isEmpty()) {
        int most = -1;
        for (const QString &t : trips.ofRoute) {
            const int n = times.count.value(t);
            if (n > most) {
                most = n;
                table.tripId = t;
            }
        }
    }
    QList<StopTime> visits = times.kept.value(table.tripId);
    if (visits.isEmpty())
        fail(kStopTimes, 0, QStringLiteral("trip %1 has no stops").arg(quoted(table.tripId)));
    std::stable_sort(visits.begin(), visits.end(),
                     [](const StopTime &a, const StopTime &b) { return a.sequence < b.sequence; });
    for (qsizetype i = 1; i < visits.size(); ++i)
        if (visits[i].sequence == visits[i - 1].sequence)
            fail(kStopTimes, visits[i].line,
                 QStringLiteral("trip %1 has stop_sequence %2 twice")
                     .arg(quoted(table.tripId))
                     .arg(visits[i].sequence));
    if (visits.size() > FareTable::Capacity)
        fail(kStopTimes, visits[FareTable::Capacity].line,
             QStringLiteral("trip %1 has %2 stops; a fare table holds %3")
                 .arg(quoted(table.tripId))
                 .arg(visits.size())
                 .arg(FareTable::Capacity));

    const QHash<QString, Stop> stops = readStops(feed);
    QList<Stop> route;
    for (const StopTime &v : visits) {
        const auto s = stops.constFind(v.stopId);
        if (s == stops.constEnd())
            fail(kStopTimes, v.line,
                 QStringLiteral("stop %1 is not in %2").arg(quoted(v.stopId), kStops));
        if (!Cp932::canEncode(s->name))
            fail(kStops, s->line,
                 QStringLiteral("the stop name %1 has no Shift-JIS form").arg(quoted(s->name)));
        if (LenB_ASCII(s->name) > std::numeric_limits<quint16>::max())
            fail(kStops, s->line, QStringLiteral("the stop name is longer than 65535 bytes"));
        route.append(*s);
    }

    FareLookup fares(feed, routeId, table.warnings);
    const Readings readings = readReadings(feed);
    for (qsizetype r = 0; r < route.size(); ++r) {
        FareRow row;
        row.StopName = route[r].name;
        row.TicketNumber = static_cast<qint16>(r + 1);
        for (qsizetype k = 0; k < r && k < FareRow::FareCount; ++k) {
            const std::optional<qint16> fare = fares.fare(route[k].zone, route[r].zone);
            if (fare)
                row.Fares[static_cast<size_t>(k)] = *fare;
            else
                ++table.pairsWithoutRule;
        }
        table.rows.append(row);
        table.stopIds.append(visits[r].stopId);
        table.feedNames.append(route[r].name);

        const QString &stopId = visits[r].stopId;
        Readings::Entry reading{route[r].name, 0};
        QString file = kStops;
        int line = route[r].line;
        if (readings.byStop.contains(stopId))
            reading = readings.byStop.value(stopId);
        else if (readings.byName.contains(route[r].name))
            reading = readings.byName.value(route[r].name);
        if (reading.line > 0) {
            file = kTranslations;
            line = reading.line;
        }
        table.readings.append({reading.text, file, line});
    }
    if (table.pairsWithoutRule > 0)
        table.warnings << GtfsError{kFareRules, 0,
                                    QStringLiteral("%1 pairs of stops have no fare rule; their "
                                                   "fares are 0")
                                        .arg(table.pairsWithoutRule)};
    return table;
}

QByteArray gtfsAnnouncementList(const GtfsRouteTable &table) {
    QByteArray out;
    for (qsizetype r = 1; r < table.readings.size(); ++r) {
        const GtfsReading &reading = table.readings[r];
        if (reading.text.contains(QLatin1Char('"')) || reading.text.contains(QLatin1Char('\n')) ||
            reading.text.contains(QLatin1Char('\r')))
            fail(reading.file, reading.line,
                 QStringLiteral("the reading %1 cannot stand in an announcement list (a quote "
                                "or a line break)")
                     .arg(quoted(reading.text)));
        if (!Cp932::canEncode(reading.text))
            fail(reading.file, reading.line,
                 QStringLiteral("the reading %1 has no Shift-JIS form").arg(quoted(reading.text)));
        QString text = QStringLiteral("次は、") + reading.text + QStringLiteral("です。");
        if (text.contains(QLatin1Char(',')))
            text = quoted(text);
        out += Cp932::encode(text) + QByteArrayLiteral(",1,1\r\n");
    }
    return out;
}
