#pragma once
// A ticket plug-in (*.4SP): a declarative description of a numbered ticket,
// read from a JSON text file (see docs/plugin-format.md). It is data only and
// never runs: anything that is not a well-formed plug-in of a known version
// within the caps below is refused as a whole.

#include "preview/PluginInfo.h"
#include "preview/TicketFields.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QIODevice;

namespace TicketPluginCaps {
constexpr qint64 MaxFileBytes = 64 * 1024;
constexpr int MaxElements = 200;
constexpr int MaxCompanies = 16;
constexpr int MaxCompanyNameLength = 64;
constexpr int MaxRemarksLength = 4096;
constexpr int MaxTemplateLength = 256;
constexpr int MaxFontNameLength = 64;
constexpr int MaxPreviewSide = 1024;
constexpr int MaxCoordinate = 4096;
constexpr qint64 MaxImageBytes = 1024 * 1024;
constexpr int MaxImageSide = 1024;
constexpr int MaxImages = 16;
} // namespace TicketPluginCaps

// A text with placeholders, split once when the plug-in is read.
class TicketTemplate {
public:
    enum class Field { Literal, Stop, Date, Time, Route, Ticket, Order, Company, CompanyNumber };
    struct Piece {
        Field field = Field::Literal;
        QString text;   // the literal text
        int digits = 0; // zero-padded width of a number, 0 = as it is
    };

    // Parses "{stop}", "{route:03}", "{{" ... ; nullopt for an unknown
    // placeholder or an unbalanced brace.
    static std::optional<TicketTemplate> parse(const QString &text);

    QString expand(const TicketFields &fields, const QStringList &companies) const;
    const std::vector<Piece> &pieces() const { return m_pieces; }

private:
    std::vector<Piece> m_pieces;
};

enum class BarcodeSymbology { Nw7, Itf, Code39, Code128, Qr };

struct TicketElement {
    enum class Kind { Text, Line, Box, Image, Barcode };
    Kind kind = Kind::Text;
    QColor colour = Qt::black;
    QList<int> companies; // drawn only for these company indexes; empty = always

    // Text: the template in the rectangle, aligned.
    TicketTemplate text;
    QRect rect;
    QString font;
    int pixelSize = 12;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool fit = false; // shrink the font until the text fits the width

    // Line: from p1 to p2; box: rect, outline width (0 = none) and fill.
    QPoint p1, p2;
    int lineWidth = 1;
    bool dashed = false;
    std::optional<QColor> fill;

    // Image: drawn into rect (its own size when the file gave none).
    QImage image;

    // Bar code at rect.topLeft(); module = narrow bar width in pixels.
    BarcodeSymbology symbology = BarcodeSymbology::Nw7;
    int module = 2;
    int barHeight = 30;
};

struct TicketPlugin {
    static constexpr int FormatVersion = 1;

    PluginInfo info;
    QString remarks;
    QStringList companies;
    std::vector<TicketElement> elements;
};

namespace TicketPluginReader {

// Reads the plug-in at path; images are looked up in the plug-in's folder.
std::optional<TicketPlugin> read(const QString &path);

// Reads plug-in bytes; images are looked up in folder (none when empty).
std::optional<TicketPlugin> parse(const QByteArray &bytes, const QString &folder);

// The symbology named in a plug-in ("NW-7", "ITF", "CODE39", "CODE128", "QR").
std::optional<BarcodeSymbology> symbologyFromName(const QString &name);

} // namespace TicketPluginReader
