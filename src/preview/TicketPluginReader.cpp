#include "preview/TicketPlugin.h"

#include "base/PictureFile.h"
#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

using namespace TicketPluginCaps;

namespace {

const QString FormatName = QStringLiteral("MT-12 ticket plug-in");

// Every check that fails throws this; the reader turns it into nullopt.
struct Refused {};

void require(bool condition) {
    if (!condition)
        throw Refused{};
}

void onlyKeys(const QJsonObject &object, std::initializer_list<const char *> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char *key : allowed)
            known = known || it.key() == QLatin1String(key);
        require(known);
    }
}

qint32 integer(const QJsonValue &value, qint64 low, qint64 high) {
    require(value.isDouble());
    const double d = value.toDouble();
    require(std::isfinite(d) && d == std::floor(d) && d >= double(low) && d <= double(high));
    return static_cast<qint32>(d);
}

qint32 integerOr(const QJsonObject &o, const char *key, qint32 fallback, qint64 low, qint64 high) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() ? fallback : integer(v, low, high);
}

bool boolOr(const QJsonObject &o, const char *key, bool fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    require(v.isBool());
    return v.toBool();
}

QString string(const QJsonValue &value, int maxLength) {
    require(value.isString());
    const QString s = value.toString();
    require(s.size() <= maxLength);
    return s;
}

QColor colourOr(const QJsonObject &o, const char *key, const QColor &fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    const QString text = string(v, 7);
    require(text.size() == 7 && text.startsWith(QLatin1Char('#')));
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    require(ok);
    return QColor::fromRgb(static_cast<QRgb>(rgb | 0xff000000u));
}

int coordinate(const QJsonObject &o, const char *key, int fallback = 0) {
    return integerOr(o, key, fallback, -MaxCoordinate, MaxCoordinate);
}

QRect rectOf(const QJsonObject &o, int defaultWidth, int defaultHeight) {
    return QRect(coordinate(o, "x"), coordinate(o, "y"),
                 integerOr(o, "w", defaultWidth, 0, MaxCoordinate),
                 integerOr(o, "h", defaultHeight, 0, MaxCoordinate));
}

PluginInfo readInfo(const QJsonValue &value) {
    require(value.isObject());
    const QJsonObject o = value.toObject();
    const auto &keys = PluginInfo::keys();
    for (auto it = o.begin(); it != o.end(); ++it)
        require(std::find_if(keys.begin(), keys.end(), [&](const char *k) {
                    return it.key() == QLatin1String(k);
                }) != keys.end());
    std::array<qint32, PluginInfo::FieldCount> fields{};
    for (size_t i = 0; i < keys.size(); ++i)
        fields[i] = integerOr(o, keys[i], 0, std::numeric_limits<qint32>::min(),
                              std::numeric_limits<qint32>::max());
    PluginInfo info;
    info.setFields(fields);
    require(info.PreviewWidth >= 1 && info.PreviewWidth <= MaxPreviewSide);
    require(info.PreviewHeight >= 1 && info.PreviewHeight <= MaxPreviewSide);
    return info;
}

QString readRemarks(const QJsonValue &value) {
    if (value.isUndefined())
        return {};
    QString text;
    if (value.isArray()) {
        QStringList lines;
        for (const QJsonValue &line : value.toArray())
            lines << string(line, MaxRemarksLength);
        text = lines.join(QLatin1Char('\n'));
    } else {
        text = string(value, MaxRemarksLength);
    }
    require(text.size() <= MaxRemarksLength);
    return text;
}

QStringList readCompanies(const QJsonValue &value) {
    if (value.isUndefined())
        return {};
    require(value.isArray());
    const QJsonArray list = value.toArray();
    require(list.size() <= MaxCompanies);
    QStringList names;
    for (const QJsonValue &name : list) {
        names << string(name, MaxCompanyNameLength);
        require(!names.last().isEmpty());
    }
    return names;
}

QList<int> readCompanyFilter(const QJsonObject &o) {
    const QJsonValue v = o.value(QLatin1String("company"));
    QList<int> indexes;
    if (v.isUndefined())
        return indexes;
    if (v.isArray()) {
        const QJsonArray list = v.toArray();
        require(!list.isEmpty() && list.size() <= MaxCompanies + 1);
        for (const QJsonValue &i : list)
            indexes << integer(i, -1, MaxCompanies - 1);
    } else {
        indexes << integer(v, -1, MaxCompanies - 1);
    }
    return indexes;
}

TicketTemplate templateOf(const QJsonObject &o, const char *key) {
    const std::optional<TicketTemplate> t =
        TicketTemplate::parse(string(o.value(QLatin1String(key)), MaxTemplateLength));
    require(t.has_value());
    return *t;
}

// The image file must lie inside the plug-in's folder, be a regular file
// within the byte cap, and decode to a picture within the side cap.
QImage readImage(const QString &name, const QString &folder) {
    require(!folder.isEmpty() && !name.isEmpty());
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    require(!QDir::isAbsolutePath(relative) && !relative.contains(QLatin1Char(':')));
    const QString base = QFileInfo(folder).canonicalFilePath();
    require(!base.isEmpty());
    const QFileInfo file(QDir(base).filePath(relative));
    const QString canonical = file.canonicalFilePath();
    require(!canonical.isEmpty() && canonical.startsWith(base + QLatin1Char('/')));
    PictureFile::Loaded loaded = PictureFile::read(canonical, MaxImageBytes, MaxImageSide);
    require(loaded.result == PictureFile::Result::Decoded);
    return std::move(loaded.image);
}

Qt::Alignment alignmentOf(const QJsonObject &o) {
    Qt::Alignment a;
    const QJsonValue h = o.value(QLatin1String("align"));
    const QString hs = h.isUndefined() ? QStringLiteral("left") : string(h, 8);
    if (hs == QLatin1String("left"))
        a |= Qt::AlignLeft;
    else if (hs == QLatin1String("center"))
        a |= Qt::AlignHCenter;
    else if (hs == QLatin1String("right"))
        a |= Qt::AlignRight;
    else
        throw Refused{};
    const QJsonValue v = o.value(QLatin1String("valign"));
    const QString vs = v.isUndefined() ? QStringLiteral("center") : string(v, 8);
    if (vs == QLatin1String("top"))
        a |= Qt::AlignTop;
    else if (vs == QLatin1String("center"))
        a |= Qt::AlignVCenter;
    else if (vs == QLatin1String("bottom"))
        a |= Qt::AlignBottom;
    else
        throw Refused{};
    return a;
}

TicketElement readElement(const QJsonValue &value, const QString &folder, int &images) {
    require(value.isObject());
    const QJsonObject o = value.toObject();
    const QString type = string(o.value(QLatin1String("type")), 16);
    TicketElement e;
    e.colour = colourOr(o, "color", Qt::black);
    e.companies = readCompanyFilter(o);
    if (type == QLatin1String("text")) {
        onlyKeys(o, {"type", "color", "company", "x", "y", "w", "h", "text", "font", "size", "bold",
                     "align", "valign", "fit"});
        e.kind = TicketElement::Kind::Text;
        e.rect = rectOf(o, MaxPreviewSide, 20);
        e.text = templateOf(o, "text");
        const QJsonValue font = o.value(QLatin1String("font"));
        e.font =
            font.isUndefined() ? QStringLiteral("ＭＳ ゴシック") : string(font, MaxFontNameLength);
        e.pixelSize = integerOr(o, "size", 12, 4, 200);
        e.bold = boolOr(o, "bold", false);
        e.align = alignmentOf(o);
        e.fit = boolOr(o, "fit", false);
    } else if (type == QLatin1String("line")) {
        onlyKeys(o, {"type", "color", "company", "x1", "y1", "x2", "y2", "width", "dash"});
        e.kind = TicketElement::Kind::Line;
        e.p1 = QPoint(coordinate(o, "x1"), coordinate(o, "y1"));
        e.p2 = QPoint(coordinate(o, "x2"), coordinate(o, "y2"));
        e.lineWidth = integerOr(o, "width", 1, 1, 20);
        e.dashed = boolOr(o, "dash", false);
    } else if (type == QLatin1String("box")) {
        onlyKeys(o, {"type", "color", "company", "x", "y", "w", "h", "width", "fill"});
        e.kind = TicketElement::Kind::Box;
        e.rect = rectOf(o, 0, 0);
        e.lineWidth = integerOr(o, "width", 1, 0, 20);
        if (o.contains(QLatin1String("fill")))
            e.fill = colourOr(o, "fill", Qt::white);
    } else if (type == QLatin1String("image")) {
        onlyKeys(o, {"type", "company", "x", "y", "w", "h", "file"});
        require(++images <= MaxImages);
        e.kind = TicketElement::Kind::Image;
        e.image = readImage(string(o.value(QLatin1String("file")), MaxTemplateLength), folder);
        e.rect = rectOf(o, e.image.width(), e.image.height());
    } else if (type == QLatin1String("barcode")) {
        onlyKeys(o,
                 {"type", "color", "company", "x", "y", "symbology", "data", "module", "height"});
        e.kind = TicketElement::Kind::Barcode;
        const auto symbology =
            TicketPluginReader::symbologyFromName(string(o.value(QLatin1String("symbology")), 16));
        require(symbology.has_value());
        e.symbology = *symbology;
        e.text = templateOf(o, "data");
        e.rect = QRect(coordinate(o, "x"), coordinate(o, "y"), 0, 0);
        e.module = integerOr(o, "module", 2, 1, 8);
        e.barHeight = integerOr(o, "height", 30, 4, 400);
    } else {
        throw Refused{};
    }
    return e;
}

} // namespace

namespace TicketPluginReader {

std::optional<BarcodeSymbology> symbologyFromName(const QString &name) {
    if (name == QLatin1String("NW-7"))
        return BarcodeSymbology::Nw7;
    if (name == QLatin1String("ITF"))
        return BarcodeSymbology::Itf;
    if (name == QLatin1String("CODE39"))
        return BarcodeSymbology::Code39;
    if (name == QLatin1String("CODE128"))
        return BarcodeSymbology::Code128;
    if (name == QLatin1String("QR"))
        return BarcodeSymbology::Qr;
    return std::nullopt;
}

std::optional<TicketPlugin> parse(const QByteArray &input, const QString &folder) {
    // A Windows program or library is never taken for a plug-in.
    if (input.size() > MaxFileBytes || input.startsWith("MZ"))
        return std::nullopt;
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    try {
        onlyKeys(root, {"format", "version", "info", "remarks", "companies", "elements"});
        require(root.value(QLatin1String("format")) == FormatName);
        require(integer(root.value(QLatin1String("version")), 0, 1000000) ==
                TicketPlugin::FormatVersion);
        TicketPlugin plugin;
        plugin.info = readInfo(root.value(QLatin1String("info")));
        plugin.remarks = readRemarks(root.value(QLatin1String("remarks")));
        plugin.companies = readCompanies(root.value(QLatin1String("companies")));
        const QJsonValue elements = root.value(QLatin1String("elements"));
        if (!elements.isUndefined()) {
            require(elements.isArray());
            const QJsonArray list = elements.toArray();
            require(list.size() <= MaxElements);
            int images = 0;
            for (const QJsonValue &e : list)
                plugin.elements.push_back(readElement(e, folder, images));
        }
        return plugin;
    } catch (const Refused &) {
        return std::nullopt;
    }
}

std::optional<TicketPlugin> read(const QString &path) {
    if (path.isEmpty())
        return std::nullopt;
    QFile file;
    if (RegularFile::open(file, path) != 0)
        return std::nullopt;
    bool tooLarge = false;
    const QByteArray bytes = RegularFile::readCapped(file, MaxFileBytes, &tooLarge);
    if (tooLarge)
        return std::nullopt;
    return parse(bytes, QFileInfo(path).absolutePath());
}

} // namespace TicketPluginReader
