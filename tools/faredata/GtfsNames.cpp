/*
 * Collects the feed's stop name translations, then looks up each row of a route's table among them
 * and gathers the matches under the row's number, counted from 1. The translations are held by
 * language in two hashes, one keyed by stop_id and one by the feed's own name for the stop. Each
 * match is put through the names file's encoder and reader before it is added, so a refused one is
 * reported with its line in the feed.
 */
#include "GtfsNames.h"

#include <QHash>

namespace {

const QString kTranslations = QStringLiteral("translations.txt");

struct Translation {
    QString text;
    int line = 0;
};

// By language, then by stop_id or by the Japanese name.
struct Translations {
    QStringList languages;
    QHash<QString, QHash<QString, Translation>> byStop, byName;
};

bool isJapanese(const QString &lang) {
    return lang.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0 ||
           lang.startsWith(QLatin1String("ja-"), Qt::CaseInsensitive);
}

Translations readTranslations(const GtfsFeed &feed) {
    Translations t;
    if (!feed.has(kTranslations))
        return t;
    const auto opt = [](const char *name) { return GtfsColumn{QString::fromLatin1(name), false}; };
    readGtfsTable(feed, kTranslations,
                  {opt("table_name"), opt("field_name"), opt("language"), opt("translation"),
                   opt("record_id"), opt("field_value"), opt("trans_id"), opt("lang")},
                  [&](int line, const QStringList &v) {
                      const QString lang = v[2].isEmpty() ? v[7] : v[2];
                      // With an empty translation dropped here, an empty text in a later look-up
                      // can only mean that nothing was found.
                      if (lang.isEmpty() || isJapanese(lang) || v[3].isEmpty())
                          return;
                      const Translation e{v[3], line};
                      bool used = false;
                      // A filled table_name marks the current layout, so trans_id is not consulted
                      // on such a row. When two rows name the same stop and language, the later
                      // one replaces the earlier.
                      if (!v[0].isEmpty()) {
                          if (v[0] != QLatin1String("stops") || v[1] != QLatin1String("stop_name"))
                              return;
                          if (!v[4].isEmpty()) {
                              t.byStop[lang].insert(v[4], e);
                              used = true;
                          } else if (!v[5].isEmpty()) {
                              t.byName[lang].insert(v[5], e);
                              used = true;
                          }
                      } else if (!v[6].isEmpty()) {
                          t.byName[lang].insert(v[6], e);
                          used = true;
                      }
                      // A language is listed only once a row of it has been stored, so a row
                      // without a key adds none.
                      if (used && !t.languages.contains(lang))
                          t.languages << lang;
                  });
    return t;
}

[[noreturn]] void fail(int line, const QString &text) {
    throw GtfsError{kTranslations, line, text};
}

} // namespace

StopNames gtfsStopNames(const GtfsFeed &feed, const GtfsRouteTable &table) {
    Translations t = readTranslations(feed);
    StopNames names;
    for (qsizetype r = 0; r < table.stopIds.size(); ++r) {
        for (const QString &lang : t.languages) {
            const QHash<QString, Translation> &byStop = t.byStop[lang];
            // The name is the feed's own spelling from feedNames, since the table's rows may hold
            // it in full width and would then miss the key.
            const Translation found = byStop.contains(table.stopIds[r])
                                          ? byStop.value(table.stopIds[r])
                                          : t.byName[lang].value(table.feedNames.value(r));
            if (found.text.isEmpty())
                continue;
            // Checked only for a language that has a name for one of this route's stops; an odd
            // tag used elsewhere in the feed does not stop the import.
            if (!isLanguageTag(lang))
                fail(found.line,
                     QStringLiteral("the language \"%1\" is not a language tag").arg(lang));
            // What the names file refuses is refused here, with its place in
            // the feed.
            const StopNamesReading check = readStopNames(encodeStopNames([&] {
                StopNames one;
                one.add(1, lang, found.text);
                return one;
            }()));
            // Comparing the name read back with the one put in also catches a name that reads
            // without an error but comes out changed or missing. The trial file holds just this
            // name, as row 1.
            if (!check.ok() || check.names.name(1, lang) != found.text.trimmed())
                fail(found.line, QStringLiteral("the %1 name \"%2\" cannot stand in a names file "
                                                "(empty, a control character or longer than %3 "
                                                "characters)")
                                     .arg(lang, found.text.left(40))
                                     .arg(StopNames::MaxNameChars));
            names.add(static_cast<int>(r + 1), lang, found.text.trimmed());
        }
    }
    return names;
}
