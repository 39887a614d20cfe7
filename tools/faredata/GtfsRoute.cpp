/*
 * Lists a feed's routes and builds one route's fare table, stop readings and announcement list
 * from it. The build picks a trip, puts its stops in order, finds their zones and names, prices
 * every earlier stop to each later one, and then fills the rows. Ids are turned into small numbers
 * on first sight, and lists parallel to those numbers hold the counts, prices and rules. The large
 * tables are filtered as they are read, so the order of reading matters: trips before stop times,
 * stop times before stops, and stops before fares and readings. A fault that prevents a table is
 * thrown as GtfsError with its file and line, while one that leaves it usable is added to the
 * table's warnings.
 */
#include "GtfsRoute.h"

#include "FullWidth.h"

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

// Ids in the order first seen, each with its number.
class Ids {
public:
    // Numbers start at 0, so -1 can stand for an unknown id.
    int find(const QString &id) const { return m_index.value(id, -1); }
    int add(const QString &id) {
        const auto it = m_index.constFind(id);
        if (it != m_index.constEnd())
            return *it;
        m_names << id;
        // The number is the id's position in m_names, which is what lets name() turn it back and
        // lets callers keep plain lists indexed by it.
        return *m_index.insert(id, static_cast<int>(m_names.size() - 1));
    }
    int size() const { return static_cast<int>(m_names.size()); }
    const QString &name(int i) const { return m_names[i]; }

private:
    QHash<QString, int> m_index;
    QStringList m_names;
};

// trips.txt: the trips of the route (every trip when `routeId` is null),
// each trip's route as a number of `routes` (-1 for a route not in it).
struct Trips {
    Ids ids;
    QList<int> route;
};

Trips readTrips(const GtfsFeed &feed, const QString &routeId, const Ids *routes) {
    Trips t;
    readGtfsTable(feed, kTrips, {{QStringLiteral("route_id")}, {QStringLiteral("trip_id")}},
                  [&](int line, const QStringList &v) {
                      // Null and empty differ here: a null id takes every trip, an empty one only
                      // the trips whose route_id is empty.
                      if (!routeId.isNull() && v[0] != routeId)
                          return;
                      // A repeated trip_id keeps its first row and its first route. The test comes
                      // before the limit, so repeats do not count towards it.
                      if (t.ids.find(v[1]) >= 0)
                          return;
                      if (t.ids.size() >= MaxGtfsTrips)
                          fail(kTrips, line,
                               QStringLiteral("more than %1 trips").arg(MaxGtfsTrips));
                      t.ids.add(v[1]);
                      // Appended together with the id, so that route[i] belongs to trip number i.
                      // Without a list of routes the value is a plain 0.
                      t.route << (routes ? routes->find(v[0]) : 0);
                  });
    return t;
}

// stop_times.txt: the number of stops of every trip of `trips` with the line
// of its first stop past a fare table's capacity, and the stops of trip
// `keep` (if any), at most a fare table's capacity of them.
struct StopTimes {
    QList<int> count;
    QList<int> overLine;
    QList<StopTime> kept;
};

StopTimes readStopTimes(const GtfsFeed &feed, const Ids &trips, int keep) {
    StopTimes s;
    s.count.fill(0, trips.size());
    s.overLine.fill(0, trips.size());
    readGtfsTable(feed, kStopTimes,
                  {{QStringLiteral("trip_id")},
                   {QStringLiteral("stop_id")},
                   {QStringLiteral("stop_sequence")}},
                  [&](int line, const QStringList &v) {
                      const int trip = trips.find(v[0]);
                      if (trip < 0)
                          return;
                      // Counting goes on past the capacity so that an error can give the trip's
                      // full number of stops. The line is noted once, at the first stop that does
                      // not fit.
                      if (++s.count[trip] == FareTable::Capacity + 1)
                          s.overLine[trip] = line;
                      // A `keep` of -1 matches no trip, which makes the pass a pure count. The
                      // count already includes this row, so exactly Capacity stops can be kept.
                      if (trip != keep || s.count[trip] > FareTable::Capacity)
                          return;
                      // The sequence is parsed only for the kept trip; a malformed number in
                      // another trip does not stop the import.
                      bool ok = false;
                      const qint64 seq = v[2].toLongLong(&ok);
                      if (!ok || seq < 0)
                          fail(kStopTimes, line,
                               QStringLiteral("stop_sequence %1 is not a whole number of 0 or more")
                                   .arg(quoted(v[2])));
                      s.kept.append({seq, v[1], line});
                  });
    return s;
}

struct Stop {
    QString name;
    QString zone;
    int line = 0;
};

// stops.txt: the stops that `wanted` names, as the first row of each has them.
QHash<QString, Stop> readStops(const GtfsFeed &feed, const QSet<QString> &wanted) {
    QHash<QString, Stop> stops;
    readGtfsTable(feed, kStops,
                  {{QStringLiteral("stop_id")},
                   {QStringLiteral("stop_name")},
                   {QStringLiteral("zone_id"), false}},
                  [&](int line, const QStringList &v) {
                      if (wanted.contains(v[0]) && !stops.contains(v[0]))
                          stops.insert(v[0], {v[1], v[2], line});
                  });
    return stops;
}

// A price as a whole number of yen that a fare cell holds ("210" or "210.0").
std::optional<qint16> parsePrice(const QString &text) {
    // "210", "210.0" and "210." all give 210, the last because an empty fraction has no digit
    // other than 0. "210.5" is refused rather than rounded, and ".0" fails for want of a whole
    // part.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    if (dot >= 0) {
        const QString fraction = text.mid(dot + 1);
        if (!std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; }))
            return std::nullopt;
    }
    // The digits are checked by hand because toInt would also accept a sign, as in "+210".
    if (whole.isEmpty() ||
        !std::all_of(whole.begin(), whole.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int v = whole.toInt(&ok);
    // "40000" fits an int but not a cell, whose limit is 32767; a number too long for an int is
    // caught by `ok`.
    if (!ok || v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(v);
}

// The fare rules that apply to the route's stops, indexed by their origin
// and destination zone (an empty one matches any zone), so that each pair of
// stops costs a few look-ups however many rules a feed has. Only the rules
// of the route's zones are kept, as numbers.
class FareLookup {
public:
    FareLookup(const GtfsFeed &feed, const QString &routeId, const QList<Stop> &route,
               QList<GtfsError> &warnings)
        : m_warnings(warnings) {
        // Must be added first: an empty origin_id or destination_id then finds number 0 by the
        // ordinary look-up. A stop without a zone gets 0 as well, so only rules with that side
        // left empty match it.
        m_zones.add(QString()); // zone 0: any
        for (const Stop &s : route)
            m_zones.add(s.zone);
        const int zones = m_zones.size();
        // One key for each ordered pair of zones, 0 included. With three named zones there are 4
        // numbers and 16 keys, and origin 2 to destination 3 is key 2 × 4 + 3 = 11.
        m_keys.resize(static_cast<qsizetype>(zones) * zones);

        struct Rule {
            int key, fare, line;
        };
        // Rules wait in this list because whether their fares exist is known only after
        // fare_attributes.txt has been read. That file is read second so that rows of fares no
        // kept rule uses can be skipped.
        QList<Rule> rules;
        readGtfsTable(feed, kFareRules,
                      {{QStringLiteral("fare_id")},
                       {QStringLiteral("route_id"), false},
                       {QStringLiteral("origin_id"), false},
                       {QStringLiteral("destination_id"), false}},
                      [&](int line, const QStringList &v) {
                          // A rule without a route_id applies to every route.
                          if (!v[1].isEmpty() && v[1] != routeId)
                              return;
                          const int origin = m_zones.find(v[2]);
                          const int destination = m_zones.find(v[3]);
                          if (origin < 0 || destination < 0)
                              return; // zones no stop of the route lies in
                          rules.append({origin * zones + destination, m_fares.add(v[0]), line});
                      });
        m_fareRows.resize(m_fares.size());
        readGtfsTable(feed, kFareAttributes,
                      {{QStringLiteral("fare_id")}, {QStringLiteral("price")}},
                      [&](int line, const QStringList &v) {
                          const int fare = m_fares.find(v[0]);
                          if (fare < 0)
                              return;
                          FareRows &f = m_fareRows[fare];
                          // Counted even when the price is bad, so that such a fare is not
                          // mistaken for one missing from the file. The bad price is only noted
                          // here, and becomes an error in priceOf when a pair of stops needs it.
                          ++f.rows;
                          const std::optional<qint16> price = parsePrice(v[1]);
                          if (price)
                              f.lowest = f.lowest ? std::min(*f.lowest, *price) : *price;
                          else if (f.badLine == 0)
                              f.badLine = line, f.badText = v[1].left(64);
                      });
        int unknown = 0;
        for (const Rule &r : rules) {
            if (m_fareRows[r.fare].rows == 0) {
                // The first 20 get a warning of their own and the rest share one: 25 such rules
                // give 20 warnings and a last one that says 5 more.
                if (++unknown <= kWarningsOfAKind)
                    warnings << GtfsError{kFareRules, r.line,
                                          QStringLiteral("fare %1 is not in %2; the rule is left "
                                                         "out")
                                              .arg(quoted(m_fares.name(r.fare)), kFareAttributes)};
                continue;
            }
            QList<Candidate> &c = m_keys[r.key].candidates;
            // A fare repeated for the same zones is kept once, with the line of its first rule.
            if (std::none_of(c.begin(), c.end(),
                             [&](const Candidate &k) { return k.fare == r.fare; }))
                c.append({r.fare, r.line});
        }
        if (unknown > kWarningsOfAKind)
            warnings << GtfsError{kFareRules, 0,
                                  QStringLiteral("%1 more rules name a fare that is not in %2; "
                                                 "they are left out")
                                      .arg(unknown - kWarningsOfAKind)
                                      .arg(kFareAttributes)};
    }

    // The lowest price of the rules that match the two stops' zones; none
    // without one. `pair` names the stops for a warning.
    std::optional<qint16> fare(const QString &originZone, const QString &destinationZone,
                               const QString &pair) {
        const int zones = m_zones.size();
        // The zones must be those of stops given to the constructor, which numbered them all.
        const int o = m_zones.find(originZone), d = m_zones.find(destinationZone);
        std::optional<qint16> best;
        // The keys are the exact pair, the origin to any zone, any zone to the destination, and
        // any to any. With 4 zone numbers, origin 2 and destination 3 these are 11, 8, 3 and 0.
        // The lowest price of all four wins; an exact rule has no precedence over a general one.
        for (const int k : {o * zones + d, o * zones, d, 0})
            best = lower(best, lowestOfKey(k, pair));
        return best;
    }

    // Warnings for the zone pairs whose rules disagree, once all pairs of
    // stops have been asked for.
    void warnConflicts() {
        const int zones = m_zones.size();
        for (qsizetype k = 0; k < m_keys.size(); ++k) {
            const Key &key = m_keys[k];
            // Rules disagree only within one key. A general rule and an exact one with different
            // prices give no warning, though the lower is taken. A key that no pair of stops asked
            // for has no firstPair and is passed over.
            if (key.prices.size() < 2 || key.firstPair.isEmpty())
                continue;
            const auto zone = [&](int z) {
                return z == 0 ? QStringLiteral("any") : m_zones.name(z);
            };
            QStringList given;
            int firstLine = 0;
            for (const auto &[price, line] : key.prices) {
                given << QStringLiteral("%1 (line %2)").arg(price).arg(line);
                firstLine = firstLine == 0 ? line : std::min(firstLine, line);
            }
            // Division and remainder by the number of zones undo the key: with 4 zones, key 11 is
            // origin 2 and destination 3.
            QString text =
                QStringLiteral("fare rules for %1 (zones %2 → %3) give %4; %5 is taken")
                    .arg(key.firstPair, zone(static_cast<int>(k / zones)),
                         zone(static_cast<int>(k % zones)), given.join(QStringLiteral(" and ")))
                    .arg(*key.lowest);
            if (key.pairs > 1)
                text += QStringLiteral(" (for %1 pairs of stops)").arg(key.pairs);
            m_warnings << GtfsError{kFareRules, firstLine, text};
        }
    }

private:
    static constexpr int kWarningsOfAKind = 20;

    struct Candidate {
        int fare, line;
    };
    struct Key {
        QList<Candidate> candidates;
        bool done = false;
        std::optional<qint16> lowest;
        QList<std::pair<qint16, int>> prices; // distinct prices, each with its first rule's line
        QString firstPair;
        int pairs = 0;
    };
    struct FareRows {
        int rows = 0;
        std::optional<qint16> lowest;
        int badLine = 0;
        QString badText;
    };

    // A missing price gives way to any price, whereas 0 is a real price and beats the higher ones.
    static std::optional<qint16> lower(std::optional<qint16> a, std::optional<qint16> b) {
        if (!a)
            return b;
        return b && *b < *a ? b : a;
    }

    std::optional<qint16> lowestOfKey(int k, const QString &pair) {
        if (k < 0)
            return std::nullopt;
        Key &key = m_keys[k];
        // The prices of a key are worked out on its first use and kept, since many pairs of stops
        // can share the same zones. Priced this late, a fare with a bad row raises an error only
        // if the route needs it.
        if (!key.done) {
            key.done = true;
            for (const Candidate &c : key.candidates) {
                const qint16 price = priceOf(c.fare);
                key.lowest = lower(key.lowest, price);
                // Two fares of equal price are no conflict: they share one entry, which keeps the
                // smaller line.
                const auto seen = std::find_if(key.prices.begin(), key.prices.end(),
                                               [&](const auto &p) { return p.first == price; });
                if (seen == key.prices.end())
                    key.prices.append({price, c.line});
                else
                    seen->second = std::min(seen->second, c.line);
            }
            // Sorted by line, so that a warning lists the prices in the order of the file.
            std::sort(key.prices.begin(), key.prices.end(),
                      [](const auto &a, const auto &b) { return a.second < b.second; });
        }
        // Runs on every look-up, not just the first, to count the uses of a key whose rules
        // disagree; the first one lends its stops' names to the warning.
        if (key.prices.size() > 1 && key.pairs++ == 0)
            key.firstPair = pair;
        return key.lowest;
    }

    // A fare's price; every row of it must be a whole number of yen that a
    // cell holds, and the lowest counts.
    qint16 priceOf(int fare) {
        const FareRows &f = m_fareRows[fare];
        // One bad row refuses the fare even when its other rows are good, as the lowest price
        // could not be relied on.
        if (f.badLine > 0)
            fail(kFareAttributes, f.badLine,
                 QStringLiteral("price %1 is not a whole number from 0 to 32767")
                     .arg(quoted(f.badText)));
        // The constructor leaves out the rules whose fare has no rows, so a candidate's fare has
        // at least one.
        return *f.lowest; // a fare with rows and none bad has a lowest
    }

    QList<GtfsError> &m_warnings;
    Ids m_zones, m_fares;
    QList<Key> m_keys; // origin zone × zones + destination zone
    QList<FareRows> m_fareRows;
};

// translations.txt: ja-Hrkt readings of stop names, by stop_id where the
// feed names the record, else by the name itself (both the current layout
// and the older trans_id/lang/translation one); only those of the route's
// stops are kept.
struct Readings {
    struct Entry {
        QString text;
        int line = 0;
    };
    QHash<QString, Entry> byStop, byName;
};

Readings readReadings(const GtfsFeed &feed, const QSet<QString> &stopIds,
                      const QSet<QString> &names) {
    Readings r;
    if (!feed.has(kTranslations))
        return r;
    const auto opt = [](const char *name) { return GtfsColumn{QString::fromLatin1(name), false}; };
    readGtfsTable(feed, kTranslations,
                  {opt("table_name"), opt("field_name"), opt("language"), opt("translation"),
                   opt("record_id"), opt("field_value"), opt("trans_id"), opt("lang")},
                  [&](int line, const QStringList &v) {
                      const QString language = v[2].isEmpty() ? v[7] : v[2];
                      // Only the readings pass, whatever the case of the tag; translations into
                      // other languages are skipped.
                      if (language.compare(QLatin1String("ja-Hrkt"), Qt::CaseInsensitive) != 0 ||
                          v[3].isEmpty())
                          return;
                      const Readings::Entry e{v[3], line};
                      // A reading given by name serves every stop of the route with that name. As
                      // with those by stop_id, a later row replaces an earlier one.
                      const auto byName = [&](const QString &name) {
                          if (names.contains(name))
                              r.byName.insert(name, e);
                      };
                      // table_name decides the layout: when it is filled, the row must be about
                      // stop_name in stops and trans_id is ignored.
                      if (!v[0].isEmpty()) {
                          if (v[0] != QLatin1String("stops") || v[1] != QLatin1String("stop_name"))
                              return;
                          if (!v[4].isEmpty()) {
                              if (stopIds.contains(v[4]))
                                  r.byStop.insert(v[4], e);
                          } else if (!v[5].isEmpty()) {
                              byName(v[5]);
                          }
                      } else if (!v[6].isEmpty()) {
                          byName(v[6]);
                      }
                  });
    return r;
}

// Ticket numbers by fare zone: a boarding stop shares the number of the one
// before it when their fares to every later stop are equal.
QList<int> zoneTickets(const QList<QList<std::optional<qint16>>> &fares) {
    const qsizetype n = fares.size();
    QList<int> ticket(n, 1);
    for (qsizetype i = 1; i < n; ++i) {
        bool same = true;
        // Only stops after i are compared, as fares[j] holds just the stops before j. Say stop 0
        // costs 100, 200, 200 to stops 1 to 3, stop 1 costs 200, 200 and stop 2 costs 100: the
        // tickets are 1, 1, 2, 2. The last stop has nothing to compare and shares the number
        // before it. Two missing fares are equal, but a missing fare differs from 0.
        for (qsizetype j = i + 1; j < n && same; ++j)
            same = fares[j][i - 1] == fares[j][i];
        ticket[i] = ticket[i - 1] + (same ? 0 : 1);
    }
    return ticket;
}

} // namespace

QList<GtfsRouteSummary> listGtfsRoutes(const GtfsFeed &feed) {
    QList<GtfsRouteSummary> routes;
    Ids index;
    readGtfsTable(feed, kRoutes,
                  {{QStringLiteral("route_id")},
                   {QStringLiteral("route_short_name"), false},
                   {QStringLiteral("route_long_name"), false}},
                  [&](int line, const QStringList &v) {
                      // The first row of a route_id counts. Returning here also keeps `routes` in
                      // step with `index`, whose numbers are used below to reach the summaries.
                      if (index.find(v[0]) >= 0)
                          return;
                      if (index.size() >= MaxGtfsRoutes)
                          fail(kRoutes, line,
                               QStringLiteral("more than %1 routes").arg(MaxGtfsRoutes));
                      index.add(v[0]);
                      routes.append({v[0], v[1], v[2], 0, 0});
                  });
    // The null id asks for the trips of all routes, including those whose route is not in
    // routes.txt; these have the number -1 and are skipped in the loop below.
    const Trips trips = readTrips(feed, QString(), &index);
    const StopTimes times = readStopTimes(feed, trips.ids, -1);
    for (int t = 0; t < trips.ids.size(); ++t) {
        if (trips.route[t] < 0)
            continue;
        GtfsRouteSummary &s = routes[trips.route[t]];
        ++s.trips;
        // Shows the longest trip's full count, even above what a fare table holds. A route without
        // trips keeps 0 for both numbers.
        s.mostStops = std::max(s.mostStops, times.count[t]);
    }
    return routes;
}

GtfsRouteTable buildGtfsRoute(const GtfsFeed &feed, const QString &routeId,
                              const GtfsImportOptions &options) {
    bool known = false;
    readGtfsTable(feed, kRoutes, {{QStringLiteral("route_id")}},
                  [&](int, const QStringList &v) { known = known || v[0] == routeId; });
    // Checked before the trips, so that a mistyped id is reported as an unknown route and not as a
    // route without trips.
    if (!known)
        fail(kRoutes, 0, QStringLiteral("no route %1").arg(quoted(routeId)));

    const QString &tripId = options.tripId;
    const Trips trips = readTrips(feed, routeId, nullptr);
    if (trips.ids.size() == 0)
        fail(kTrips, 0, QStringLiteral("route %1 has no trips").arg(quoted(routeId)));
    if (!tripId.isEmpty() && trips.ids.find(tripId) < 0)
        fail(kTrips, 0,
             QStringLiteral("%1 is not a trip of route %2").arg(quoted(tripId), quoted(routeId)));

    // Counted first; the stops of the trip taken are kept on a second pass
    // unless it was named.
    StopTimes times =
        readStopTimes(feed, trips.ids, tripId.isEmpty() ? -1 : trips.ids.find(tripId));
    int chosen = trips.ids.find(tripId);
    if (tripId.isEmpty()) {
        // The strict comparison gives a tie to the trip that trips.txt has first: of trips with
        // 12, 15 and 15 stops the second is taken.
        for (int t = 0; t < trips.ids.size(); ++t)
            if (chosen < 0 || times.count[t] > times.count[chosen])
                chosen = t;
    }
    GtfsRouteTable table;
    table.tripId = trips.ids.name(chosen);
    const int stopCount = times.count[chosen];
    if (stopCount == 0)
        fail(kStopTimes, 0, QStringLiteral("trip %1 has no stops").arg(quoted(table.tripId)));
    // Must come before the kept stops are used, since they end at the capacity.
    if (stopCount > FareTable::Capacity)
        fail(kStopTimes, times.overLine[chosen],
             QStringLiteral("trip %1 has %2 stops; a fare table holds %3")
                 .arg(quoted(table.tripId))
                 .arg(stopCount)
                 .arg(FareTable::Capacity));
    // The first pass could not keep the stops, because the longest trip is known only when the
    // whole file has been counted.
    if (tripId.isEmpty())
        times = readStopTimes(feed, trips.ids, chosen);
    QList<StopTime> visits = times.kept;
    // For a trip not named in the options, stopCount comes from the first pass and these numbers
    // from the second; a difference means the two passes saw different rows.
    if (visits.size() != stopCount || times.count[chosen] != stopCount)
        fail(kStopTimes, 0, QStringLiteral("the file changed while it was read"));
    // Rows may stand in any order in the file. A stable sort leaves equal sequences in file order,
    // so the error below points at the later row.
    std::stable_sort(visits.begin(), visits.end(),
                     [](const StopTime &a, const StopTime &b) { return a.sequence < b.sequence; });
    // Gaps in the numbers are fine, as only their order is used; two equal ones leave the order of
    // the stops open.
    for (qsizetype i = 1; i < visits.size(); ++i)
        if (visits[i].sequence == visits[i - 1].sequence)
            fail(kStopTimes, visits[i].line,
                 QStringLiteral("trip %1 has stop_sequence %2 twice")
                     .arg(quoted(table.tripId))
                     .arg(visits[i].sequence));

    QSet<QString> stopIds;
    for (const StopTime &v : visits)
        stopIds.insert(v.stopId);
    const QHash<QString, Stop> stops = readStops(feed, stopIds);
    QList<Stop> route;
    QSet<QString> names;
    // A stop visited twice, as on a loop, gives two entries here though its id is in the set once.
    // From here on route[i] and visits[i] are the same visit.
    for (const StopTime &v : visits) {
        const auto s = stops.constFind(v.stopId);
        if (s == stops.constEnd())
            fail(kStopTimes, v.line,
                 QStringLiteral("stop %1 is not in %2").arg(quoted(v.stopId), kStops));
        if (!Cp932::canEncode(s->name))
            fail(kStops, s->line,
                 QStringLiteral("the stop name %1 has no Shift-JIS form").arg(quoted(s->name)));
        route.append(*s);
        names.insert(s->name);
    }

    FareLookup lookup(feed, routeId, route, table.warnings);
    const Readings readings = readReadings(feed, stopIds, names);
    const qsizetype n = route.size();
    // fares[r][k]: from stop k to stop r, for k < r.
    QList<QList<std::optional<qint16>>> fares(n);
    // Row r gets its fares in the order of k, so that fares[r][k] is the right cell and row 0
    // stays empty. All pairs are asked for before warnConflicts, which reports on what these
    // look-ups have counted.
    for (qsizetype r = 0; r < n; ++r)
        for (qsizetype k = 0; k < r; ++k)
            fares[r].append(lookup.fare(route[k].zone, route[r].zone,
                                        route[k].name + QStringLiteral(" → ") + route[r].name));
    lookup.warnConflicts();

    QList<int> ticket(n);
    // Unless zones are asked for, each stop issues its own number, from 1 upwards.
    for (qsizetype r = 0; r < n; ++r)
        ticket[r] = static_cast<int>(r + 1);
    // Worked out even when not used for the rows, because the warning near the end quotes how many
    // numbers it would give.
    const QList<int> byZone = zoneTickets(fares);
    if (options.zones)
        ticket = byZone;
    // Numbers never fall from one stop to the next in either numbering, so the last is also the
    // highest.
    table.ticketNumbers = n > 0 ? ticket.last() : 0;

    for (qsizetype r = 0; r < n; ++r) {
        FareRow row;
        row.StopName = options.keepNames ? route[r].name : toFullWidth(route[r].name);
        if (row.StopName != route[r].name)
            ++table.namesMadeFullWidth;
        if (LenB_ASCII(row.StopName) > std::numeric_limits<quint16>::max())
            fail(kStops, route[r].line, QStringLiteral("the stop name is longer than 65535 bytes"));
        row.TicketNumber = static_cast<qint16>(ticket[r]);
        // A ticket's fare is the fare from the first stop that issues it.
        for (qsizetype k = 0; k < r; ++k) {
            const int cell = ticket[k] - 1;
            // As the numbers never fall, the tickets of all later stops would lie past the last
            // cell too.
            if (cell >= FareRow::FareCount)
                break;
            // Nothing is lost by skipping: stops share a number only if their fares to every later
            // stop are equal. With tickets 1, 1, 2, 2, the row of the last stop takes cell 0 from
            // stop 0 and cell 1 from stop 2.
            if (k > 0 && ticket[k] == ticket[k - 1])
                continue;
            if (fares[r][k])
                row.Fares[static_cast<size_t>(cell)] = *fares[r][k];
            else
                ++table.pairsWithoutRule;
        }
        table.rows.append(row);
        // rows, stopIds, feedNames and readings grow by one in each turn and must stay parallel,
        // since other code matches them by index. feedNames keeps the name as the feed spells it,
        // whatever was done to the row's.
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
    if (table.ticketNumbers > BoardFareCells) {
        QString text = QStringLiteral("route %1 has %2 ticket numbers; the board's %3 fare cells "
                                      "show no fare to riders holding tickets %4 and up")
                           .arg(quoted(routeId))
                           .arg(table.ticketNumbers)
                           .arg(BoardFareCells)
                           .arg(BoardFareCells + 1);
        // byZone is not empty here, because a trip without stops was refused above.
        if (!options.zones)
            text += QStringLiteral(" (numbered by fare zone with --zones: %1)").arg(byZone.last());
        table.warnings << GtfsError{kStopTimes, 0, text};
    }
    return table;
}

QByteArray gtfsAnnouncementList(const GtfsRouteTable &table) {
    QByteArray out;
    // Starts at 1: the first stop gets no announcement, and a table of one stop gives an empty
    // list.
    for (qsizetype r = 1; r < table.readings.size(); ++r) {
        const GtfsReading &reading = table.readings[r];
        // Refused because the text is put between quotes as it is, without doubling a quote inside
        // it, and each line is one record.
        if (reading.text.contains(QLatin1Char('"')) || reading.text.contains(QLatin1Char('\n')) ||
            reading.text.contains(QLatin1Char('\r')))
            fail(reading.file, reading.line,
                 QStringLiteral("the reading %1 cannot stand in an announcement list (a quote "
                                "or a line break)")
                     .arg(quoted(reading.text)));
        // Needed although the stop names were checked during the build, since a reading from
        // translations.txt has not been.
        if (!Cp932::canEncode(reading.text))
            fail(reading.file, reading.line,
                 QStringLiteral("the reading %1 has no Shift-JIS form").arg(quoted(reading.text)));
        QString text = QStringLiteral("次は、") + reading.text + QStringLiteral("です。");
        // Only an ASCII comma would split the field; the Japanese comma in the fixed opening words
        // does not call for quotes.
        if (text.contains(QLatin1Char(',')))
            text = quoted(text);
        out += Cp932::encode(text) + QByteArrayLiteral(",1,1\r\n");
    }
    return out;
}
