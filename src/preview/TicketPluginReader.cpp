/*
 * Turns the JSON text of a plug-in into a TicketPlugin, or refuses it as a whole and says where
 * and why. The outer checks on size, file type and JSON syntax return at once; after them parse
 * walks the tree from the root, and the small readers check and convert one value each. While they
 * descend, At objects keep the path to the current value in tWhere, and a failed check throws
 * Refused with a copy of it. The parse function catches that, and KeyLocator scans the raw text
 * again to turn the path into a line number, since the parsed JSON no longer knows its lines.
 */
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

// One step of the way from the root to the value being read: a key of an
// object, or a place in an array (index >= 0).
struct Step {
    QString key;
    int index = -1;
};
using KeyPath = std::vector<Step>;

// Where the reader is; every refusal takes a copy, so that the people who
// write plug-ins learn which key it is and on which line.
thread_local KeyPath tWhere;

// Adds one step to the path for as long as the object lives. It must be a named local: an unnamed
// one would be gone at the end of its own statement, before the check it is meant for.
class At {
public:
    explicit At(const QString &key) { tWhere.push_back({key, -1}); }
    explicit At(const char *key) { tWhere.push_back({QLatin1String(key), -1}); }
    explicit At(int index) { tWhere.push_back({QString(), index}); }
    ~At() { tWhere.pop_back(); }
    // A copy would remove its step a second time on destruction, so copying is ruled out.
    At(const At &) = delete;
    At &operator=(const At &) = delete;
};

// Every check that fails throws this; the reader turns it into nullopt.
struct Refused {
    QString reason;
    // The copy is made when the exception object is created, before unwinding destroys the At
    // objects and empties tWhere.
    KeyPath where = tWhere;
};

// Leaves the reason empty. A caller further up may fill it in, as the image branch of readElement
// does; otherwise parse puts a general text there.
void require(bool condition) {
    if (!condition)
        throw Refused{};
}

void require(bool condition, const QString &reason) {
    if (!condition)
        throw Refused{reason};
}

QString needsVersion(int version) {
    return QStringLiteral("needs \"version\": %1").arg(version);
}

// Keys of format 1, and those that format 2 adds.
void onlyKeys(const QJsonObject &object, std::initializer_list<const char *> allowed,
              int version = 1, std::initializer_list<const char *> allowedSince2 = {}) {
    // A key in a plug-in of format 1 can fail in two ways. One found in neither list is "unknown
    // key"; "vertical" in a text element is found in allowedSince2, passes the first check and
    // then fails on the version, so the writer learns which version to ask for.
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto listed = [&](std::initializer_list<const char *> keys) {
            for (const char *key : keys)
                if (it.key() == QLatin1String(key))
                    return true;
            return false;
        };
        if (listed(allowed))
            continue;
        // Set before the two checks so that the refusal names the offending key itself, not only
        // the object around it.
        const At at(it.key());
        require(listed(allowedSince2), QStringLiteral("unknown key"));
        require(version >= 2, QStringLiteral("a key of format 2: ") + needsVersion(2));
    }
}

// JSON numbers arrive as doubles, so wholeness is tested by comparing with floor: 12.0 passes as
// 12, while 12.5 is refused. The limits are inclusive and must themselves fit in 32 bits, since
// the cast at the end relies on them.
qint32 integer(const QJsonValue &value, qint64 low, qint64 high) {
    const QString reason =
        QStringLiteral("must be a whole number from %1 to %2").arg(low).arg(high);
    require(value.isDouble(), reason);
    const double d = value.toDouble();
    require(std::isfinite(d) && d == std::floor(d) && d >= double(low) && d <= double(high),
            reason);
    return static_cast<qint32>(d);
}

// Only a key that is absent gives the fallback; an explicit null is a value of the wrong type and
// is refused. The fallback is returned without a range check, so callers must pass one that suits
// them.
qint32 integerOr(const QJsonObject &o, const char *key, qint32 fallback, qint64 low, qint64 high) {
    const At at(key);
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() ? fallback : integer(v, low, high);
}

bool boolOr(const QJsonObject &o, const char *key, bool fallback) {
    const At at(key);
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    require(v.isBool(), QStringLiteral("must be true or false"));
    return v.toBool();
}

// The length counts QString's 16-bit units, so a character outside the basic plane counts as two.
// An absent key arrives here as an undefined value and is refused, which makes every text read
// this way a required one.
QString string(const QJsonValue &value, int maxLength) {
    const QString reason = QStringLiteral("must be a text of at most %1 characters").arg(maxLength);
    require(value.isString(), reason);
    const QString s = value.toString();
    require(s.size() <= maxLength, reason);
    return s;
}

// Adds the key to the path itself, so a caller must not have an At for the same key alive, or the
// path would name it twice.
QString string(const QJsonObject &o, const char *key, int maxLength) {
    const At at(key);
    return string(o.value(QLatin1String(key)), maxLength);
}

QColor colourOr(const QJsonObject &o, const char *key, const QColor &fallback) {
    const At at(key);
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    const QString reason = QStringLiteral("must be a colour \"#rrggbb\"");
    require(v.isString(), reason);
    const QString text = v.toString();
    // Exactly seven characters, so short forms and colour names are refused. "#1a2b3c" becomes
    // 0x1a2b3c and, with the top byte set, 0xff1a2b3c: opaque.
    require(text.size() == 7 && text.startsWith(QLatin1Char('#')), reason);
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    require(ok, reason);
    return QColor::fromRgb(static_cast<QRgb>(rgb | 0xff000000u));
}

int coordinate(const QJsonObject &o, const char *key, int fallback = 0) {
    return integerOr(o, key, fallback, -MaxCoordinate, MaxCoordinate);
}

// Positions may be negative, down to -MaxCoordinate, but sizes may not. A size of 0 is accepted.
QRect rectOf(const QJsonObject &o, int defaultWidth, int defaultHeight) {
    return QRect(coordinate(o, "x"), coordinate(o, "y"),
                 integerOr(o, "w", defaultWidth, 0, MaxCoordinate),
                 integerOr(o, "h", defaultHeight, 0, MaxCoordinate));
}

PluginInfo readInfo(const QJsonValue &value) {
    const At at("info");
    require(value.isObject(), QStringLiteral("must be an object with the ticket's size"));
    const QJsonObject o = value.toObject();
    const auto &keys = PluginInfo::keys();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const At key(it.key());
        require(std::find_if(keys.begin(), keys.end(),
                             [&](const char *k) { return it.key() == QLatin1String(k); }) !=
                    keys.end(),
                QStringLiteral("unknown key"));
    }
    // Missing keys become 0 and any 32-bit number is accepted at first. Only the two preview sizes
    // are narrowed further below, and the 0 of a missing one fails there with "is required". The
    // array is filled in the order of keys(), which is the order setFields expects.
    std::array<qint32, PluginInfo::FieldCount> fields{};
    for (size_t i = 0; i < keys.size(); ++i)
        fields[i] = integerOr(o, keys[i], 0, std::numeric_limits<qint32>::min(),
                              std::numeric_limits<qint32>::max());
    PluginInfo info;
    info.setFields(fields);
    const QString side =
        QStringLiteral("is required, a whole number from 1 to %1").arg(MaxPreviewSide);
    {
        // The inner block ends this step before previewHeight is added; without it the second path
        // would read info.previewWidth.previewHeight.
        const At w("previewWidth");
        require(info.PreviewWidth >= 1 && info.PreviewWidth <= MaxPreviewSide, side);
    }
    const At h("previewHeight");
    require(info.PreviewHeight >= 1 && info.PreviewHeight <= MaxPreviewSide, side);
    return info;
}

QString readRemarks(const QJsonValue &value) {
    if (value.isUndefined())
        return {};
    const At at("remarks");
    QString text;
    if (value.isArray()) {
        QStringList lines;
        int i = 0;
        for (const QJsonValue &line : value.toArray()) {
            const At place(i++);
            lines << string(line, MaxRemarksLength);
        }
        text = lines.join(QLatin1Char('\n'));
    } else {
        require(value.isString(), QStringLiteral("must be a text or an array of texts"));
        text = string(value, MaxRemarksLength);
    }
    // The line breaks count as well, and each line alone may be within the limit: two lines of
    // 4000 characters pass one by one but join to 8001, over the 4096 allowed.
    require(text.size() <= MaxRemarksLength,
            QStringLiteral("the remarks are longer than %1 characters").arg(MaxRemarksLength));
    return text;
}

// A company is its name; from format 2 also {"name": ..., "code": ...}.
void readCompanies(const QJsonValue &value, int version, TicketPlugin &plugin) {
    if (value.isUndefined())
        return;
    const At at("companies");
    require(value.isArray(), QStringLiteral("must be an array of company names"));
    const QJsonArray list = value.toArray();
    require(list.size() <= MaxCompanies,
            QStringLiteral("more than %1 companies").arg(MaxCompanies));
    const QString nameReason =
        QStringLiteral("a company name is a text of 1 to %1 characters").arg(MaxCompanyNameLength);
    int i = 0;
    for (const QJsonValue &company : list) {
        const At place(i++);
        qint32 code = 0;
        QJsonValue name = company;
        if (company.isObject()) {
            require(version >= 2, QStringLiteral("a company with a code ") + needsVersion(2));
            const QJsonObject o = company.toObject();
            onlyKeys(o, {"name", "code"});
            name = o.value(QLatin1String("name"));
            code = integerOr(o, "code", 0, 0, MaxCompanyCode);
            // The name is checked here with "name" on the path, so the refusal points at the key
            // inside the object. The same check below then serves the plain form, where the path
            // ends at the array place.
            const At key("name");
            require(name.isString() && !name.toString().isEmpty() &&
                        name.toString().size() <= MaxCompanyNameLength,
                    nameReason);
        }
        require(name.isString() && !name.toString().isEmpty() &&
                    name.toString().size() <= MaxCompanyNameLength,
                nameReason);
        plugin.companies << name.toString();
        plugin.companyCodes << code;
    }
}

// Accepts one index or a list of them. An absent key gives the empty list, which means the element
// is drawn for every company; an empty array in the file is therefore refused instead of being
// taken to mean none.
QList<int> readCompanyFilter(const QJsonObject &o) {
    const At at("company");
    const QJsonValue v = o.value(QLatin1String("company"));
    QList<int> indexes;
    if (v.isUndefined())
        return indexes;
    if (v.isArray()) {
        const QJsonArray list = v.toArray();
        // The indexes run from -1 to MaxCompanies - 1, that is 17 different values with the
        // present cap of 16, hence the one extra place.
        require(!list.isEmpty() && list.size() <= MaxCompanies + 1,
                QStringLiteral("must list 1 to %1 company indexes").arg(MaxCompanies + 1));
        int i = 0;
        for (const QJsonValue &index : list) {
            const At place(i++);
            indexes << integer(index, -1, MaxCompanies - 1);
        }
    } else {
        indexes << integer(v, -1, MaxCompanies - 1);
    }
    return indexes;
}

TicketTemplate templateOf(const QJsonObject &o, const char *key, int version) {
    const QString text = string(o, key, MaxTemplateLength);
    // Added only after string() has returned and taken its own step for the same key off the path
    // again.
    const At at(key);
    QString error;
    const std::optional<TicketTemplate> t = TicketTemplate::parse(text, version, &error);
    require(t.has_value(), error);
    return *t;
}

// The image file must lie inside the plug-in's folder, be a regular file
// within the byte cap, and decode to a picture within the side cap.
QImage readImage(const QString &name, const QString &folder) {
    require(!folder.isEmpty() && !name.isEmpty());
    // Backslashes become slashes first, so "img\a.png" and "img/a.png" name the same file and the
    // checks below see one form only.
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The colon rule also stops names such as "C:a.png", which need not count as absolute, and
    // Qt's own ":/" resource paths.
    require(!QDir::isAbsolutePath(relative) && !relative.contains(QLatin1Char(':')));
    const QString base = QFileInfo(folder).canonicalFilePath();
    require(!base.isEmpty());
    const QFileInfo file(QDir(base).filePath(relative));
    // The canonical path has ".." and symbolic links resolved and is empty when the file does not
    // exist, so the comparison is made on the real location. The slash added to base matters:
    // without it a folder /p/a would also accept /p/ab/x.png.
    const QString canonical = file.canonicalFilePath();
    require(!canonical.isEmpty() && canonical.startsWith(base + QLatin1Char('/')));
    PictureFile::Loaded loaded = PictureFile::read(canonical, MaxImageBytes, MaxImageSide);
    require(loaded.result == PictureFile::Result::Decoded);
    return std::move(loaded.image);
}

// Yields one horizontal and one vertical flag; absent keys give left and vertically centred. The
// first half stands in its own block so that "align" is off the path before "valign" is added.
Qt::Alignment alignmentOf(const QJsonObject &o) {
    Qt::Alignment a;
    {
        const At at("align");
        const QJsonValue h = o.value(QLatin1String("align"));
        const QString hs = h.isUndefined() ? QStringLiteral("left") : string(h, 8);
        if (hs == QLatin1String("left"))
            a |= Qt::AlignLeft;
        else if (hs == QLatin1String("center"))
            a |= Qt::AlignHCenter;
        else if (hs == QLatin1String("right"))
            a |= Qt::AlignRight;
        else
            throw Refused{QStringLiteral("must be \"left\", \"center\" or \"right\"")};
    }
    const At at("valign");
    const QJsonValue v = o.value(QLatin1String("valign"));
    const QString vs = v.isUndefined() ? QStringLiteral("center") : string(v, 8);
    if (vs == QLatin1String("top"))
        a |= Qt::AlignTop;
    else if (vs == QLatin1String("center"))
        a |= Qt::AlignVCenter;
    else if (vs == QLatin1String("bottom"))
        a |= Qt::AlignBottom;
    else
        throw Refused{QStringLiteral("must be \"top\", \"center\" or \"bottom\"")};
    return a;
}

TicketElement readElement(const QJsonValue &value, const QString &folder, int &images,
                          int version) {
    require(value.isObject(), QStringLiteral("an element must be an object"));
    const QJsonObject o = value.toObject();
    // The type comes first because it decides which keys are allowed. Colour and company are read
    // before that check, so an image with a well-formed "color" gets past this point and is then
    // refused by onlyKeys as having an unknown key.
    const QString type = string(o, "type", 16);
    TicketElement e;
    e.colour = colourOr(o, "color", Qt::black);
    e.companies = readCompanyFilter(o);
    if (type == QLatin1String("text")) {
        onlyKeys(o,
                 {"type", "color", "company", "x", "y", "w", "h", "text", "font", "size", "bold",
                  "align", "valign", "fit"},
                 version, {"fullWidth", "vertical"});
        e.kind = TicketElement::Kind::Text;
        // Without "w" and "h" a text gets a box MaxPreviewSide wide and 20 high.
        e.rect = rectOf(o, MaxPreviewSide, 20);
        e.text = templateOf(o, "text", version);
        e.font = o.contains(QLatin1String("font")) ? string(o, "font", MaxFontNameLength)
                                                   : QStringLiteral("ＭＳ ゴシック");
        e.pixelSize = integerOr(o, "size", 12, 4, 200);
        e.bold = boolOr(o, "bold", false);
        e.align = alignmentOf(o);
        e.fit = boolOr(o, "fit", false);
        e.fullWidth = boolOr(o, "fullWidth", false);
        e.vertical = boolOr(o, "vertical", false);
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
        // The member stays unset when the key is absent, which is how a box without a filling is
        // told from a white one. Since the key is known to exist here, the white fallback is never
        // used.
        if (o.contains(QLatin1String("fill")))
            e.fill = colourOr(o, "fill", Qt::white);
    } else if (type == QLatin1String("image")) {
        onlyKeys(o, {"type", "company", "x", "y", "w", "h", "file"});
        // The counter belongs to the caller and runs over all elements. It is tested before the
        // file is opened, so the image after the sixteenth is refused unread.
        require(++images <= MaxImages, QStringLiteral("more than %1 images").arg(MaxImages));
        e.kind = TicketElement::Kind::Image;
        const QString file = string(o, "file", MaxTemplateLength);
        // The checks in readImage give no reason of their own, so one common text is filled in
        // here. Catching by reference and rethrowing with a bare throw keeps the same object, and
        // with it the path that ends in "file".
        try {
            const At at("file");
            e.image = readImage(file, folder);
        } catch (Refused &refused) {
            if (refused.reason.isEmpty())
                refused.reason =
                    QStringLiteral("the picture must be a file inside the plug-in's folder, "
                                   "of at most %1 KiB and %2 x %2 pixels, that decodes")
                        .arg(MaxImageBytes / 1024)
                        .arg(MaxImageSide);
            throw;
        }
        // Must follow the loading, since the picture's own size is the default: a picture of 120 x
        // 80 with only "w": 60 given is placed as 60 x 80.
        e.rect = rectOf(o, e.image.width(), e.image.height());
    } else if (type == QLatin1String("barcode")) {
        onlyKeys(o, {"type", "color", "company", "x", "y", "symbology", "data", "module", "height"},
                 version, {"check"});
        e.kind = TicketElement::Kind::Barcode;
        {
            const QString name = string(o, "symbology", 16);
            const At at("symbology");
            const auto symbology = TicketPluginReader::symbologyFromName(name);
            require(symbology.has_value(),
                    QStringLiteral("must be \"NW-7\", \"ITF\", \"CODE39\", \"CODE128\" or \"QR\""));
            e.symbology = *symbology;
        }
        e.text = templateOf(o, "data", version);
        // Only the corner is taken from the file; "w" and "h" are not among a bar code's keys.
        e.rect = QRect(coordinate(o, "x"), coordinate(o, "y"), 0, 0);
        e.module = integerOr(o, "module", 2, 1, 8);
        e.barHeight = integerOr(o, "height", 30, 4, 400);
        e.checkDigit = boolOr(o, "check", false);
        // Only a check digit that is switched on is tied to the symbology: "check": false passes
        // with any of them. In format 1 the key has already been refused by onlyKeys, so the value
        // is false here.
        const At at("check");
        require(!e.checkDigit || e.symbology == BarcodeSymbology::Nw7 ||
                    e.symbology == BarcodeSymbology::Itf,
                QStringLiteral("check digits are for \"NW-7\" and \"ITF\""));
    } else {
        const At at("type");
        throw Refused{QStringLiteral("unknown element type \"%1\" (text, line, box, image or "
                                     "barcode)")
                          .arg(type)};
    }
    return e;
}

// Finds the line of a key in the text of a plug-in that is already known to
// be well-formed JSON: a scan that follows the path and steps over the rest.
class KeyLocator {
public:
    // Keeps a reference, so the text must outlive the locator.
    explicit KeyLocator(const QByteArray &text) : m_text(text) {}

    // The line of the last step's key (or array place) that exists; 0 when
    // not even the first does.
    int line(const KeyPath &path) {
        // Each step leaves m_at on the value it found, and the next one searches inside that
        // value. For elements[3].size the scan goes to the array, to its fourth value, then to
        // "size". If "size" is missing, the line of that fourth element is given; if a key at the
        // root such as "version" is missing, the result is 0.
        m_at = 0;
        qsizetype found = -1;
        for (const Step &step : path) {
            const qsizetype place = step.index < 0 ? member(step.key) : element(step.index);
            if (place < 0)
                break;
            found = place;
        }
        return found < 0 ? 0 : lineAt(found);
    }

private:
    const QByteArray &m_text;
    qsizetype m_at = 0;

    char peek() const { return m_at < m_text.size() ? m_text.at(m_at) : '\0'; }
    void space() {
        // The cast is needed because std::isspace is undefined for negative values, which bytes of
        // UTF-8 text can be where char is signed.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text.at(m_at))))
            ++m_at;
    }
    int lineAt(qsizetype offset) const {
        // Counts the line breaks before the offset: with two of them in front, the line is 3.
        return 1 + static_cast<int>(m_text.left(offset).count('\n'));
    }
    // A string token: on its opening quote, leaves after its closing one.
    QString stringToken() {
        const qsizetype start = m_at++;
        // A backslash is skipped together with the character after it, so an escaped quote does
        // not end the token.
        while (m_at < m_text.size() && m_text.at(m_at) != '"')
            m_at += m_text.at(m_at) == '\\' ? 2 : 1;
        ++m_at;
        const QByteArray token = '[' + m_text.mid(start, m_at - start) + ']';
        return QJsonDocument::fromJson(token).array().at(0).toString();
    }
    // Leaves m_at just behind a string, object or array, but on the comma or closing bracket that
    // ends a number, true, false or null. Strings inside are stepped over whole, so brackets and
    // commas in them do not disturb the depth.
    void skipValue() {
        space();
        if (peek() == '"') {
            stringToken();
            return;
        }
        int depth = 0;
        while (m_at < m_text.size()) {
            const char c = m_text.at(m_at);
            if (c == '"') {
                stringToken();
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                // This bracket closes the container around a plain value, so it is left for the
                // caller to see.
                if (depth == 0)
                    return;
                --depth;
            } else if (c == ',' && depth == 0)
                return;
            ++m_at;
            if (depth == 0 && (c == '}' || c == ']'))
                return;
        }
    }
    // In the object that starts here: the offset of the key (the last one of
    // that name); leaves on its value.
    qsizetype member(const QString &key) {
        space();
        if (peek() != '{')
            return -1;
        ++m_at;
        // The scan goes on after a match, so a later key of the same name replaces the earlier
        // one.
        qsizetype keyAt = -1, valueAt = -1;
        for (;;) {
            space();
            if (peek() != '"')
                break;
            const qsizetype here = m_at;
            const bool match = stringToken() == key;
            space();
            ++m_at; // ':'
            space();
            if (match) {
                keyAt = here;
                valueAt = m_at;
            }
            skipValue();
            space();
            if (peek() != ',')
                break;
            ++m_at;
        }
        // Goes back from the end of the object to the value of the match. Without a match m_at
        // stays where the scan ended, which does no harm because line() stops there.
        if (valueAt >= 0)
            m_at = valueAt;
        return keyAt;
    }
    // In the array that starts here: the offset of its index'th value.
    qsizetype element(int index) {
        space();
        if (peek() != '[')
            return -1;
        ++m_at;
        for (int i = 0;; ++i) {
            space();
            // Covers the empty array and the end of the text; an index past the last value ends at
            // the missing comma below.
            if (peek() == ']' || m_at >= m_text.size())
                return -1;
            if (i == index)
                return m_at;
            skipValue();
            space();
            if (peek() != ',')
                return -1;
            ++m_at;
        }
    }
};

QString keyText(const KeyPath &path) {
    QString text;
    for (const Step &step : path) {
        // Array places attach without a dot, keys with one unless they come first: "companies",
        // then "companies[1]", then "companies[1].name".
        if (step.index >= 0)
            text += QLatin1Char('[') + QString::number(step.index) + QLatin1Char(']');
        else
            text += (text.isEmpty() ? QString() : QStringLiteral(".")) + step.key;
    }
    return text;
}

// Used for refusals that have no path; a null refusal means that the caller does not want to know
// the reason.
void refuse(TicketPluginReader::Refusal *refusal, const QString &reason, int line = 0,
            const QString &key = {}) {
    if (refusal)
        *refusal = {line, key, reason};
}

} // namespace

namespace TicketPluginReader {

// The comparison is exact, including case and hyphen: "nw-7" and "NW7" both give nullopt.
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
    return parse(input, folder, nullptr);
}

std::optional<TicketPlugin> parse(const QByteArray &input, const QString &folder,
                                  Refusal *refusal) {
    // A Windows program or library is never taken for a plug-in.
    if (input.size() > MaxFileBytes) {
        refuse(refusal, QStringLiteral("the file is larger than %1 KiB").arg(MaxFileBytes / 1024));
        return std::nullopt;
    }
    if (input.startsWith("MZ")) {
        refuse(refusal, QStringLiteral("the file is a Windows program or library, not a plug-in"));
        return std::nullopt;
    }
    QByteArray bytes = input;
    // A UTF-8 byte order mark is removed before parsing. It holds no line break, so lines counted
    // in bytes agree with those of the input, and KeyLocator finds the root's brace at the start.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        refuse(refusal, QStringLiteral("not JSON: ") + error.errorString(),
               1 + static_cast<int>(bytes.left(error.offset).count('\n')));
        return std::nullopt;
    }
    if (!doc.isObject()) {
        refuse(refusal, QStringLiteral("the file must hold one JSON object"), 1);
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    // Each parse starts from an empty path. The path is per thread, so parses on different threads
    // do not mix their places.
    tWhere.clear();
    try {
        onlyKeys(root, {"format", "version", "info", "remarks", "companies", "elements"});
        {
            const At at("format");
            // A missing key or a value of another type compares unequal too, so "format" is
            // required.
            require(root.value(QLatin1String("format")) == FormatName,
                    QStringLiteral("must be \"%1\"").arg(FormatName));
        }
        TicketPlugin plugin;
        {
            const At at("version");
            const QJsonValue version = root.value(QLatin1String("version"));
            // Read before companies and elements, because the version decides which of their keys
            // and forms are accepted. A version above FormatVersion is refused here.
            plugin.version = integer(version, 1, TicketPlugin::FormatVersion);
        }
        plugin.info = readInfo(root.value(QLatin1String("info")));
        plugin.remarks = readRemarks(root.value(QLatin1String("remarks")));
        readCompanies(root.value(QLatin1String("companies")), plugin.version, plugin);
        const QJsonValue elements = root.value(QLatin1String("elements"));
        // "elements" may be absent, which gives a plug-in that draws nothing; an explicit null is
        // not absent and is refused.
        if (!elements.isUndefined()) {
            const At at("elements");
            require(elements.isArray(), QStringLiteral("must be an array of elements"));
            const QJsonArray list = elements.toArray();
            require(list.size() <= MaxElements,
                    QStringLiteral("more than %1 elements").arg(MaxElements));
            int images = 0, i = 0;
            for (const QJsonValue &e : list) {
                const At place(i++);
                plugin.elements.push_back(readElement(e, folder, images, plugin.version));
            }
        }
        return plugin;
    } catch (const Refused &refused) {
        // The second scan is made only when the caller asked for the reason. KeyLocator needs
        // well-formed JSON, which holds here because every Refused is thrown after fromJson has
        // succeeded.
        if (refusal)
            *refusal = {KeyLocator(bytes).line(refused.where), keyText(refused.where),
                        refused.reason.isEmpty() ? QStringLiteral("not allowed here")
                                                 : refused.reason};
        return std::nullopt;
    }
}

std::optional<TicketPlugin> read(const QString &path) {
    return read(path, nullptr);
}

std::optional<TicketPlugin> read(const QString &path, Refusal *refusal) {
    if (path.isEmpty()) {
        refuse(refusal, QStringLiteral("no file named"));
        return std::nullopt;
    }
    QFile file;
    // Zero means the file is open. Two of the other numbers get a text of their own, and the rest
    // share the general one.
    if (const int number = RegularFile::open(file, path); number != 0) {
        refuse(refusal, number == 53   ? QStringLiteral("no such file")
                        : number == 76 ? QStringLiteral("no such folder")
                                       : QStringLiteral("not a regular file that can be read"));
        return std::nullopt;
    }
    bool tooLarge = false;
    // The cap is applied while reading, so a file over it is refused without being handed to
    // parse; the size check in parse serves callers that bring their own bytes.
    const QByteArray bytes = RegularFile::readCapped(file, MaxFileBytes, &tooLarge);
    if (tooLarge) {
        refuse(refusal, QStringLiteral("the file is larger than %1 KiB").arg(MaxFileBytes / 1024));
        return std::nullopt;
    }
    // Images are looked up beside the plug-in file, not in the program's current folder, even when
    // path is relative.
    return parse(bytes, QFileInfo(path).absolutePath(), refusal);
}

} // namespace TicketPluginReader
