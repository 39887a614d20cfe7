/*
 * Converts the plug-in record between named members, a plain array, little-endian bytes and
 * display lines. The array is the hub: toBytes and fromBytes go through fields and setFields, and
 * keys names the same places for the JSON reader. These three lists must keep one order, since an
 * entry moved in only one of them silently puts values into the wrong member.
 */
#include "preview/PluginInfo.h"

#include <QtEndian>

std::array<qint32, PluginInfo::FieldCount> PluginInfo::fields() const {
    return {First,        PreviewWidth,      PreviewHeight,      PrintsDate,
            PrintsTime,   PrintsRouteNumber, PrintsStopName,     PrintsBarcode,
            BarcodeCount, MaxRouteNumber,    BarcodeRouteMethod, StopCodeFirst,
            StopCodeLast, CompanySwitch};
}

// The exact reverse of fields(): place 7, for instance, is PrintsBarcode in both and
// "printsBarcode" in keys().
void PluginInfo::setFields(const std::array<qint32, FieldCount> &v) {
    First = v[0];
    PreviewWidth = v[1];
    PreviewHeight = v[2];
    PrintsDate = v[3];
    PrintsTime = v[4];
    PrintsRouteNumber = v[5];
    PrintsStopName = v[6];
    PrintsBarcode = v[7];
    BarcodeCount = v[8];
    MaxRouteNumber = v[9];
    BarcodeRouteMethod = v[10];
    StopCodeFirst = v[11];
    StopCodeLast = v[12];
    CompanySwitch = v[13];
}

// Field i takes the four bytes from offset 4 * i. A PreviewWidth of 300 (0x012C) is field 1 and so
// gives 2C 01 00 00 at offsets 4 to 7, whatever the byte order of the machine.
QByteArray PluginInfo::toBytes() const {
    QByteArray bytes(ByteSize, '\0');
    const auto values = fields();
    for (int i = 0; i < FieldCount; ++i)
        qToLittleEndian<qint32>(values[static_cast<size_t>(i)], bytes.data() + 4 * i);
    return bytes;
}

// A wrong length returns false before info is touched, so the caller's record keeps its values.
bool PluginInfo::fromBytes(const QByteArray &bytes, PluginInfo &info) {
    if (bytes.size() != ByteSize)
        return false;
    std::array<qint32, FieldCount> values{};
    for (int i = 0; i < FieldCount; ++i)
        values[static_cast<size_t>(i)] = qFromLittleEndian<qint32>(bytes.constData() + 4 * i);
    info.setFields(values);
    return true;
}

const std::array<const char *, PluginInfo::FieldCount> &PluginInfo::keys() {
    static const std::array<const char *, FieldCount> names{
        "first",        "previewWidth",      "previewHeight",      "printsDate",
        "printsTime",   "printsRouteNumber", "printsStopName",     "printsBarcode",
        "barcodeCount", "maxRouteNumber",    "barcodeRouteMethod", "stopCodeFirst",
        "stopCodeLast", "companySwitch"};
    return names;
}

namespace {
// Only exactly 1 counts as possible; 2 or -1 reads as not possible.
QString mark(qint32 field) {
    return field == 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可");
}
} // namespace

QStringList pluginPropertyLines(const PluginInfo &info) {
    QStringList lines;
    lines << QStringLiteral("日付の印字 ") + mark(info.PrintsDate)
          << QStringLiteral("時刻の印字 ") + mark(info.PrintsTime)
          << QStringLiteral("系統番号の印字 ") + mark(info.PrintsRouteNumber)
          << QStringLiteral("停名の印字 ") + mark(info.PrintsStopName)
          << QStringLiteral("バーコード印字 ") + mark(info.PrintsBarcode);
    // Five lines stand so far; this block adds four and the company line one, which makes ten, or
    // six without it.
    if (info.PrintsBarcode == 1) {
        lines << QStringLiteral("バーコード本数 ---> ") + QString::number(info.BarcodeCount)
              << QStringLiteral("バーコード系統方式 ") +
                     (info.BarcodeRouteMethod == 1 ? QStringLiteral("---> 連番式")
                                                   : QStringLiteral("---> 系統番号＋往復フラグ"))
              << QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") +
                     QString::number(info.MaxRouteNumber)
              << QStringLiteral("停留所認識範囲 ---> ") + QString::number(info.StopCodeFirst) +
                     QStringLiteral(" ～ ") + QString::number(info.StopCodeLast);
    }
    // Unlike the marks above, every value from 1 upward means possible here.
    lines << QStringLiteral("社名切り替え:") + (info.CompanySwitch >= 1
                                                    ? QStringLiteral("---> 可能")
                                                    : QStringLiteral("---> 不可"));
    return lines;
}
