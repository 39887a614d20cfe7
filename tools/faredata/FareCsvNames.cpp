/*
 * Moves stop names in other languages between the columns of a fare CSV and a StopNames table.
 * split finds the name columns in the header, collects their values by row and writes the lines
 * again without them, in a form FareCsv::parse accepts. withNames goes the other way, on text from
 * FareCsv::write. Both number the stops from 1 after the header and pass over empty lines, because
 * the row number is all that ties a name to its stop.
 */
#include "FareCsvNames.h"

#include "base/ByteString.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace FareCsvNames {

namespace {

// Compared with case, after the header field is trimmed: Name_en is an ordinary column.
const QLatin1String kPrefix("name_");

QString decode(const QByteArray &bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Stateless makes a character cut off at the end of the bytes an error, so such input falls to
    // Shift-JIS as well.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? Cp932::decode(bytes) : text;
}

QString quoted(const QString &field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        field.trimmed() == field)
        return field;
    QString inner = field;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString joined(const QStringList &fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += quoted(fields[i]);
    }
    return line;
}

} // namespace

Split split(const QByteArray &csv) {
    Split out;
    out.fareCsv = csv;
    // Most fare CSVs have no name columns: look at the header line alone
    // before anything else, so a large file costs nothing here.
    const qsizetype headerEnd = csv.indexOf('\n');
    // The header alone may decode as UTF-8 while the whole file is Shift-JIS. That does no harm
    // here, as only the ASCII prefix is looked for and the text is decoded again below.
    const QString headerLine = decode(csv.left(headerEnd < 0 ? csv.size() : headerEnd));
    bool anyNameColumn = false;
    for (const QString &f : FareCsv::splitLine(headerLine))
        anyNameColumn = anyNameColumn || f.trimmed().startsWith(kPrefix);
    if (!anyNameColumn)
        return out;
    // With name columns the file is worked on whole: no more lines than a
    // fare file can hold rows (the parse refuses the rest anyway).
    constexpr qsizetype MaxLines = 32768 + 1;
    // A header and 32767 rows, each ended by a line feed, make 32768, so a full file passes with
    // one to spare. Blank lines count towards this limit.
    if (csv.count('\n') > MaxLines) {
        out.problems << FareCsv::Problem{int(MaxLines + 1),
                                         QStringLiteral("more than 32767 rows with name columns")};
        return out;
    }
    const QString text = decode(csv);
    QStringList lines = text.split(QLatin1Char('\n'));
    QList<QPair<qsizetype, QString>> columns; // index, language
    int row = 0;
    bool header = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        const bool cr = line.endsWith(QLatin1Char('\r'));
        if (cr)
            line.chop(1);
        // The same blank test as in FareCsv::parse, so that blank lines take no row number in
        // either. They stay in the list, which keeps the later line numbers right.
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields = FareCsv::splitLine(line);
        if (header) {
            header = false;
            for (qsizetype c = 0; c < fields.size(); ++c) {
                const QString f = fields[c].trimmed();
                if (!f.startsWith(kPrefix))
                    continue;
                const QString lang = f.mid(kPrefix.size());
                if (!isLanguageTag(lang)) {
                    out.problems << FareCsv::Problem{int(i + 1),
                                                     QStringLiteral("column \"%1\": \"%2\" is not "
                                                                    "a language tag")
                                                         .arg(f, lang)};
                    continue;
                }
                // Appended from left to right, so the indexes ascend; the removal further down
                // needs that order.
                columns.append({c, lang});
            }
            // When each tag was bad, the caller gets the CSV bytes as given and hasNames false,
            // but with problems filled in.
            if (columns.isEmpty())
                return out;
            out.hasNames = true;
        } else {
            ++row;
            for (const auto &[c, lang] : columns) {
                // A line that ends before this column gives an empty name, which counts as no
                // name.
                const QString name = fields.value(c).trimmed();
                if (name.isEmpty())
                    continue;
                // The name is tried alone, in row 1, by encoding it and reading it back, so the
                // names file's own reader decides what is allowed. The real row number is
                // therefore compared with MaxRow separately.
                StopNames one;
                one.add(1, lang, name);
                const StopNamesReading check = readStopNames(encodeStopNames(one));
                if (!check.ok() || row > StopNames::MaxRow)
                    out.problems << FareCsv::Problem{int(i + 1),
                                                     QStringLiteral("the %1 name cannot stand in "
                                                                    "a names file (a control "
                                                                    "character or longer than "
                                                                    "%2 characters)")
                                                         .arg(lang)
                                                         .arg(StopNames::MaxNameChars)};
                else if (!out.names.add(row, lang, name))
                    out.problems << FareCsv::Problem{
                        int(i + 1), QStringLiteral("two columns for the language %1").arg(lang)};
            }
        }
        // Removed from the right so that the indexes still to come stay valid: with names in
        // columns 1 and 2, taking out 1 first would move 2 to 1. The header line passes through
        // here too, and short lines lose only the columns they have.
        for (qsizetype k = columns.size() - 1; k >= 0; --k)
            if (columns[k].first < fields.size())
                fields.removeAt(columns[k].first);
        lines[i] = joined(fields) + (cr ? QStringLiteral("\r") : QString());
    }
    // The mark makes parse take the text as UTF-8, even where the input was Shift-JIS.
    out.fareCsv = "\xEF\xBB\xBF" + lines.join(QLatin1Char('\n')).toUtf8();
    return out;
}

// Expects the text as FareCsv::write returns it: UTF-8 without a mark, LF line ends and the stop
// name first.
QByteArray withNames(const QByteArray &fareCsv, const StopNames &names) {
    const QStringList langs = names.languages();
    if (langs.isEmpty())
        return fareCsv;
    QStringList lines = QString::fromUtf8(fareCsv).split(QLatin1Char('\n'));
    int row = -1; // the header line is row 0
    for (QString &line : lines) {
        // The empty piece after the last line feed is kept, so the join ends the text with a line
        // feed again.
        if (line.isEmpty())
            continue;
        QStringList fields = FareCsv::splitLine(line);
        ++row;
        QStringList extra;
        for (const QString &lang : langs)
            extra << (row == 0 ? QString(kPrefix) + lang : names.name(row, lang));
        // Each language goes one place further right: with en and ko, A,1,100 becomes
        // A,(en),(ko),1,100. A stop without a name in a language must still get its empty field,
        // or the fares would shift.
        for (qsizetype k = 0; k < extra.size(); ++k)
            fields.insert(1 + k, extra[k]);
        line = joined(fields);
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// The ending is matched without case, and 12.hy3 gives 12names.csv. Any other ending stays part of
// the stem.
QString namesPathBeside(const QString &fareFile) {
    const QFileInfo info(fareFile);
    QString stem = info.fileName();
    if (stem.endsWith(QLatin1String(".hy3"), Qt::CaseInsensitive))
        stem.chop(4);
    return info.dir().filePath(stem + QStringLiteral("names.csv"));
}

} // namespace FareCsvNames
