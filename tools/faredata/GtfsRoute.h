#pragma once
// From a GTFS (or GTFS-JP) feed to a route's fare table: the stops of one
// trip in order, each stop's row holding the fares from every earlier stop
// by the feed's fare rules, and the stops' readings for the announcements.

#include "GtfsFeed.h"

#include "route/RouteState.h"

#include <QList>
#include <QString>
#include <QStringList>

struct GtfsRouteSummary {
    QString routeId;
    QString shortName;
    QString longName;
    int trips = 0;
    int mostStops = 0; // stops of the route's longest trip
};

// Every route of routes.txt, in file order. Throws GtfsError.
QList<GtfsRouteSummary> listGtfsRoutes(const GtfsFeed &feed);

// A stop's reading for the announcements and where it came from.
struct GtfsReading {
    QString text;
    QString file;
    int line = 0;
};

struct GtfsRouteTable {
    QString tripId;
    QList<FareRow> rows;
    QList<GtfsReading> readings; // one per row: the ja-Hrkt reading, else the name
    QStringList stopIds;         // one per row: stop_id
    QStringList feedNames;       // one per row: stop_name as the feed has it
    int pairsWithoutRule = 0;
    int namesMadeFullWidth = 0; // rows whose name had single-byte characters
    int ticketNumbers = 0;      // distinct ticket numbers of the rows
    QList<GtfsError> warnings;
};

struct GtfsImportOptions {
    // The trip to build from; empty: the route's trip with the most stops
    // (the first in trips.txt on a tie).
    QString tripId;
    // Names as the feed writes them, not in full-width forms.
    bool keepNames = false;
    // One ticket number per fare zone, not per stop: consecutive boarding
    // stops whose fares to every later stop are equal share a number.
    bool zones = false;
};

// The board shows the fares of tickets 1 to 12.
constexpr int BoardFareCells = 12;

// Most routes, and trips (of the feed when listing, of the route when
// building), that are read; past them the import stops on the line.
constexpr int MaxGtfsRoutes = 1 << 20;
constexpr int MaxGtfsTrips = 1 << 20;

// Builds the fare table of `routeId`. Throws GtfsError.
GtfsRouteTable buildGtfsRoute(const GtfsFeed &feed, const QString &routeId,
                              const GtfsImportOptions &options = {});

// The announcement list of a built route: one row per stop after the first,
// in code page 932 with CR LF line ends. Throws GtfsError for a reading that
// the list cannot hold.
QByteArray gtfsAnnouncementList(const GtfsRouteTable &table);
