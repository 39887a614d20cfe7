/*
 * Carries texts that code page 932 cannot hold past the settings file, where they lose letters.
 * groupLines() writes the full texts as lines of a separate group, and restore() reads that group
 * once the options have been loaded. Both walk the fields through forEachText(), so they agree on
 * the keys.
 */
#include "settings/UnicodeTexts.h"

#include "base/ByteString.h"
#include "settings/OptionFields.h"
#include "settings/SideFile.h"

#include <QSettings>

namespace UnicodeTexts {

namespace {

// Each text field by its place in the settings file: "Field<section>_<row>",
// both counted from 1.
template <typename Use> void forEachText(Options &options, Use use) {
    int section = 0;
    for (const auto fields : OptionFields::Sections) {
        ++section;
        int row = 0;
        // The row rises for fields of other kinds too, so a key gives the place in the section and
        // not a count of texts.
        for (const OptionFields::Field &field : fields) {
            ++row;
            if (field.kind == OptionFields::Kind::Text)
                use(QStringLiteral("Field%1_%2").arg(section).arg(row), field.text(options));
        }
    }
}

// What the settings file holds for the text once written and read back.
QString asStored(const QString &text) {
    return Cp932::decode(Cp932::encode(text));
}

} // namespace

QByteArray groupLines(const Options &options) {
    Options copy = options;
    QList<std::pair<QString, QString>> kept;
    forEachText(copy, [&kept](const QString &key, const QString &text) {
        if (!Cp932::canEncode(text))
            kept.append({key, text});
    });
    if (kept.isEmpty())
        return {};
    return SideFile::groupLines(QString::fromLatin1(kGroup), [&kept](QSettings &ini) {
        for (const auto &[key, text] : kept)
            ini.setValue(key, text);
    });
}

void restore(Options &options, QSettings &sideFile) {
    sideFile.beginGroup(QString::fromLatin1(kGroup));
    forEachText(options, [&sideFile](const QString &key, QString &text) {
        const QVariant kept = sideFile.value(key);
        if (!kept.isValid() || kept.typeId() != QMetaType::QString)
            return;
        const QString original = kept.toString();
        // A kept zoë goes back only while the option reads zo?, its form in the settings file; any
        // other value stays.
        if (!Cp932::canEncode(original) && asStored(original) == text)
            text = original;
    });
    sideFile.endGroup();
}

} // namespace UnicodeTexts
