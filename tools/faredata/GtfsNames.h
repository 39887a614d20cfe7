#pragma once
// Stop names in other languages from a feed's translations.txt, for the
// names file beside a route's fare file.

#include "GtfsFeed.h"
#include "GtfsRoute.h"

#include "route/StopNames.h"

// The names of the table's rows in every language the feed translates stop
// names into, apart from Japanese and its readings (ja, ja-Hrkt). Both
// layouts of translations.txt are read: GTFS's (table_name, field_name,
// language, translation, record_id, field_value), where a stop_id in
// record_id wins over a field_value, and GTFS-JP's older (trans_id, lang,
// translation), where trans_id is the Japanese name. Languages come in the
// order the feed first names them. Throws GtfsError for a translation the
// names file cannot hold.
StopNames gtfsStopNames(const GtfsFeed &feed, const GtfsRouteTable &table);
