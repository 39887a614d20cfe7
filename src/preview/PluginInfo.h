#pragma once
// The 56-byte description of a ticket plug-in: fourteen 32-bit signed
// integers, little-endian, in this order. The host fills it from the
// plug-in's "info" object; the options page lists what it says.

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <array>

struct PluginInfo {
    static constexpr int FieldCount = 14;
    static constexpr int ByteSize = FieldCount * 4;

    qint32 First = 0; // kept, not read by the program
    qint32 PreviewWidth = 0;
    qint32 PreviewHeight = 0;
    qint32 PrintsDate = 0;
    qint32 PrintsTime = 0;
    qint32 PrintsRouteNumber = 0;
    qint32 PrintsStopName = 0;
    qint32 PrintsBarcode = 0;
    qint32 BarcodeCount = 0;
    qint32 MaxRouteNumber = 0;
    qint32 BarcodeRouteMethod = 0;
    qint32 StopCodeFirst = 0;
    qint32 StopCodeLast = 0;
    qint32 CompanySwitch = 0;

    std::array<qint32, FieldCount> fields() const;
    void setFields(const std::array<qint32, FieldCount> &values);

    // The record's bytes and back; fromBytes needs exactly ByteSize bytes.
    QByteArray toBytes() const;
    static bool fromBytes(const QByteArray &bytes, PluginInfo &info);

    // The keys of the plug-in file's "info" object, in record order.
    static const std::array<const char *, FieldCount> &keys();

    bool operator==(const PluginInfo &) const = default;
};

// The property list of the options page: six lines, or ten when the plug-in
// prints a bar code.
QStringList pluginPropertyLines(const PluginInfo &info);
