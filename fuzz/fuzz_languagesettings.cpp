// Any bytes as our INI file of the board's languages: read within its cap,
// every value within its range whatever the file holds.
#include "FuzzFiles.h"
#include "settings/LanguageSettings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("MT-12.ini"), data, size);
    const LanguageSettings s = loadLanguageSettings(path);
    FUZZ_CHECK(s.standSeconds >= LanguageSettings::MinStandSeconds &&
               s.standSeconds <= LanguageSettings::MaxStandSeconds);
    FUZZ_CHECK(s.languages.size() <= 4);
    for (const QString &lang : s.languages)
        FUZZ_CHECK(lang == QLatin1String("en") || lang == QLatin1String("zh-Hans") ||
                   lang == QLatin1String("zh-Hant") || lang == QLatin1String("ko"));
    return 0;
}
