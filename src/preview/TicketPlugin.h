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
constexpr qint32 MaxCompanyCode = 999999999;
// A text is drawn up to its 256th character, as the stop-name strip draws a
// name: a longer stop name costs no more than one of 256 characters.
constexpr int MaxDrawnCharacters = 256;
} // namespace TicketPluginCaps

// A text with placeholders, split once when the plug-in is read.
struct TicketPlugin;

class TicketTemplate {
public:
    enum class Field {
        Literal,
        Stop,
        Date,
        Time,
        Route,
        Ticket,
        Order,
        Company,
        CompanyNumber,
        // Format 2: the parts of the date and time texts, whatever their form,
        // and the chosen company's own code.
        Year,
        Month2,
        Day2,
        Month,
        Day,
        Era,
        Hour2,
        Minute2,
        CompanyCode
    };
    struct Piece {
        Field field = Field::Literal;
        QString text;   // the literal text
        int digits = 0; // zero-padded width of a number, 0 = as it is
    };

    // Parses "{stop}", "{route:03}", "{{" ... ; nullopt for an unknown
    // placeholder or an unbalanced brace, with what is wrong in *error. The
    // placeholders of format 2 are unknown to a plug-in of format 1.
    static std::optional<TicketTemplate> parse(const QString &text, int formatVersion = 1,
                                               QString *error = nullptr);

    // The text with the values filled in, up to its MaxDrawnCharacters'th
    // character.
    QString expand(const TicketFields &fields, const QStringList &companies,
                   const QList<qint32> &companyCodes = {}) const;
    QString expand(const TicketFields &fields, const TicketPlugin &plugin) const;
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
    bool fit = false;       // shrink the font until the text fits the width (height if vertical)
    bool fullWidth = false; // digits drawn as full-width digits
    bool vertical = false;  // one character under the other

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
    bool checkDigit = false; // NW-7: modulo 16, ITF: modulo 10
};

struct TicketPlugin {
    // The newest format read; every older one is read as it always was.
    static constexpr int FormatVersion = 2;

    int version = FormatVersion;
    PluginInfo info;
    QString remarks;
    QStringList companies;
    QList<qint32> companyCodes; // the operator code of each company, 0 = none given
    std::vector<TicketElement> elements;
};

namespace TicketPluginReader {

// Reads the plug-in at path; images are looked up in the plug-in's folder.
std::optional<TicketPlugin> read(const QString &path);

// Reads plug-in bytes; images are looked up in folder (none when empty).
std::optional<TicketPlugin> parse(const QByteArray &bytes, const QString &folder);

// Why a file is not a plug-in, for the people who write them: the line
// (0 when the whole file is meant), the key as a path such as
// "elements[3].size" (empty for the whole file) and what is wrong.
struct Refusal {
    int line = 0;
    QString key;
    QString reason;
};

// As read and parse, with the refusal filled in when the result is empty.
std::optional<TicketPlugin> read(const QString &path, Refusal *refusal);
std::optional<TicketPlugin> parse(const QByteArray &bytes, const QString &folder, Refusal *refusal);

// The symbology named in a plug-in ("NW-7", "ITF", "CODE39", "CODE128", "QR").
std::optional<BarcodeSymbology> symbologyFromName(const QString &name);

} // namespace TicketPluginReader
