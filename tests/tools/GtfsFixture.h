#pragma once
// A small GTFS-JP feed of a made-up operator, written by the tests (and by
// write_fixture_feed for trying the tool by hand).
//
// Route R7 runs みなと駅前 → 北ノ沢 through five fare zones; its longest trip
// T7-0800 turns at 山の上団地 and visits 緑が丘 twice. The fares were worked
// out by hand from fare_rules.txt:
//   Z1-Z1 170, Z2-Z2 170, Z3-Z3 170, Z1-Z2 210, Z1-Z3 250 (not 260, and not
//   route R8's 100), Z2-Z3 230 (a rule without a route), Z1-Z4 300 (not the
//   400 of a rule without an origin), Z2-Z4 280, Z3-Z4 190, Z4-Z3 190,
//   Z3-Z5 200, Z4-Z5 220 (a rule without a destination); Z1-Z5 and Z2-Z5
//   have no rule.
// Files differ in their form: stops.txt has a byte-order mark and CR LF,
// routes.txt quotes a comma and a doubled quote, stop_times.txt lists the
// trip's stops out of order with gaps in stop_sequence.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>

namespace GtfsFixture {

using File = QPair<QString, QByteArray>;

inline QList<File> files() {
    QList<File> f;
    f << File{QStringLiteral("agency.txt"),
              "agency_id,agency_name,agency_url,agency_timezone,agency_lang\n"
              "A1,みなと交通,https://example.jp/,Asia/Tokyo,ja\n"};
    f << File{QStringLiteral("routes.txt"),
              "route_id,agency_id,route_short_name,route_long_name,route_type\n"
              "R7,A1,7,みなと駅前〜北ノ沢,3\n"
              "R8,A1,8,\"市内循環, \"\"右回り\"\"\",3\n"
              "R9,A1,9,運休中,3\n"};
    f << File{QStringLiteral("stops.txt"),
              "\xEF\xBB\xBFstop_id,stop_name,stop_lat,stop_lon,zone_id\r\n"
              "S01,みなと駅前,35.0,139.0,Z1\r\n"
              "S02,本町一丁目,35.001,139.001,Z1\r\n"
              "S03,市役所前,35.002,139.002,Z2\r\n"
              "S04,中央病院,35.003,139.003,Z2\r\n"
              "S05,緑が丘,35.004,139.004,Z3\r\n"
              "S06,山の上団地,35.005,139.005,Z4\r\n"
              "S07,北ノ沢,35.006,139.006,Z5\r\n"};
    f << File{QStringLiteral("trips.txt"), "route_id,service_id,trip_id,trip_headsign\n"
                                           "R7,WD,T7-short,中央病院\n"
                                           "R7,WD,T7-0800,北ノ沢\n"
                                           "R7,WD,T7-0900,北ノ沢\n"
                                           "R8,WD,T8-1,市内循環\n"};
    f << File{QStringLiteral("stop_times.txt"),
              "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
              "T7-0900,09:00:00,09:00:00,S01,1\n"
              "T7-0900,09:05:00,09:05:00,S03,2\n"
              "T7-0900,09:08:00,09:08:00,S04,3\n"
              "T7-0900,09:12:00,09:12:00,S05,4\n"
              "T7-0900,09:20:00,09:20:00,S06,5\n"
              "T7-0900,09:25:00,09:25:00,S05,6\n"
              "T7-0900,09:30:00,09:30:00,S07,7\n"
              "T7-0900,09:31:00,09:31:00,S07,8\n"
              "T7-0800,08:12:00,08:12:00,S05,8\n"
              "T7-0800,08:00:00,08:00:00,S01,1\n"
              "T7-0800,08:03:00,08:03:00,S02,2\n"
              "T7-0800,08:05:00,08:05:00,S03,3\n"
              "T7-0800,08:08:00,08:08:00,S04,5\n"
              "T7-0800,08:20:00,08:20:00,S06,13\n"
              "T7-0800,08:25:00,08:25:00,S05,21\n"
              "T7-0800,08:30:00,08:30:00,S07,34\n"
              "T7-short,07:00:00,07:00:00,S01,1\n"
              "T7-short,07:03:00,07:03:00,S02,2\n"
              "T7-short,07:05:00,07:05:00,S03,3\n"
              "T7-short,07:08:00,07:08:00,S04,4\n"
              "T8-1,10:00:00,10:00:00,S01,1\n"
              "T8-1,10:05:00,10:05:00,S03,2\n"
              "T8-1,10:10:00,10:10:00,S01,3\n"};
    f << File{QStringLiteral("fare_attributes.txt"),
              "fare_id,price,currency_type,payment_method,transfers\n"
              "F170,170,JPY,0,0\nF190,190,JPY,0,0\nF200,200,JPY,0,0\nF210,210,JPY,0,0\n"
              "F220,220,JPY,0,0\nF230,230,JPY,0,0\nF250,250,JPY,0,0\nF260,260.0,JPY,0,0\n"
              "F280,280,JPY,0,0\nF300,300,JPY,0,0\nF400,400,JPY,0,0\nF100,100,JPY,0,0\n"};
    f << File{QStringLiteral("fare_rules.txt"),
              "fare_id,route_id,origin_id,destination_id,contains_id\n"
              "F170,R7,Z1,Z1,\n"
              "F170,R7,Z2,Z2,\n"
              "F170,R7,Z3,Z3,\n"
              "F210,R7,Z1,Z2,\n"
              "F260,R7,Z1,Z3,\n"
              "F250,R7,Z1,Z3,\n"
              "F100,R8,Z1,Z3,\n"
              "F230,,Z2,Z3,\n"
              "F300,R7,Z1,Z4,\n"
              "F400,R7,,Z4,\n"
              "F280,R7,Z2,Z4,Z9\n"
              "F190,R7,Z3,Z4,\n"
              "F190,R7,Z4,Z3,\n"
              "F200,R7,Z3,Z5,\n"
              "F220,R7,Z4,,\n"};
    f << File{QStringLiteral("translations.txt"),
              "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
              "stops,stop_name,ja-Hrkt,ほんまちいっちょうめ,S02,,\n"
              "stops,stop_name,en,Hommachi 1-chome,S02,,\n"
              "stops,stop_name,ja-Hrkt,しやくしょまえ,S03,,\n"
              "stops,stop_name,ja-Hrkt,みどりがおか,,,緑が丘\n"
              "stops,stop_name,ja-Hrkt,やまのうえだんち,S06,,\n"
              "stops,stop_name,ja-Hrkt,きたのさわ,S07,,\n"
              "routes,route_long_name,ja-Hrkt,しないじゅんかん,R8,,\n"};
    return f;
}

// The feed with one file replaced (an empty text drops the file).
inline QList<File> withFile(const QString &name, const QByteArray &text) {
    QList<File> f = files();
    for (qsizetype i = 0; i < f.size(); ++i)
        if (f[i].first == name) {
            if (text.isEmpty())
                f.removeAt(i);
            else
                f[i].second = text;
            return f;
        }
    f << File{name, text};
    return f;
}

inline bool writeFolder(const QString &folder, const QList<File> &feed = files()) {
    if (!QDir().mkpath(folder))
        return false;
    for (const File &file : feed) {
        QFile out(QDir(folder).filePath(file.first));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size())
            return false;
    }
    return true;
}

inline bool writeZip(const QString &path, const QList<File> &feed = files()) {
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const File &file : feed) {
        zip_source_t *source = zip_source_buffer(zip, file.second.constData(),
                                                 static_cast<zip_uint64_t>(file.second.size()), 0);
        if (!source ||
            zip_file_add(zip, file.first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

} // namespace GtfsFixture
