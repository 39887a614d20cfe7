// faredata plugin check FILE.4SP
// faredata plugin draw FILE.4SP OUT.png --stop NAME --ticket N --date YYYY-MM-DD [...]
#include "Commands.h"
#include "OutputFile.h"

#include "base/Fonts.h"
#include "preview/TicketPlugin.h"
#include "preview/TicketRenderer.h"

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <QTime>

#include <limits>

namespace {

// One stream for the whole run, shared by the functions below. Its text is buffered and is flushed
// at the latest when the stream is destroyed at exit.
QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

const char *const Details =
    "faredata plugin check FILE.4SP\n"
    "  Reads the ticket plug-in as the program does. A plug-in it accepts is\n"
    "  described in one line; one it refuses is named with the line and the key it\n"
    "  fails on and what is wrong (FILE:LINE: KEY: reason), exit 1. The program\n"
    "  itself shows its one message for every refused plug-in.\n"
    "faredata plugin draw FILE.4SP OUT.png --stop NAME --ticket N --date YYYY-MM-DD\n"
    "                     [--time HH:MM[:SS]] [--route N] [--order N] [--company I]\n"
    "  Draws the whole ticket, as the console's preview does, to a PNG of the\n"
    "  plug-in's size. {date} reads as the print date does (MM-DD-YYYY); the time\n"
    "  is 12:00:00, route 1, place 1 and no company unless given; --company is the\n"
    "  place in the plug-in's list from 0.\n";

// Wrong usage gives exit code 2, while a refused plug-in, a bad option value or a failed write
// gives 1.
int usage() {
    err() << "usage:" << pluginUsage().mid(6) << "Try 'faredata plugin --help'.\n";
    return 2;
}

// The plug-in, or the refusal printed as FILE:LINE: KEY: reason.
std::optional<TicketPlugin> readOrSay(const QString &path) {
    TicketPluginReader::Refusal refusal;
    std::optional<TicketPlugin> plugin = TicketPluginReader::read(path, &refusal);
    if (!plugin) {
        err() << path;
        // A refusal without a line or a key leaves that part out, down to FILE: reason.
        if (refusal.line > 0)
            err() << ":" << refusal.line;
        err() << ": ";
        if (!refusal.key.isEmpty())
            err() << refusal.key << ": ";
        err() << refusal.reason << "\n";
    }
    return plugin;
}

int check(const QString &path) {
    const std::optional<TicketPlugin> plugin = readOrSay(path);
    if (!plugin)
        return 1;
    int images = 0, barcodes = 0;
    for (const TicketElement &e : plugin->elements) {
        // The comparison adds 1 when it holds and 0 when not. Elements of other kinds show only in
        // the total.
        images += e.kind == TicketElement::Kind::Image;
        barcodes += e.kind == TicketElement::Kind::Barcode;
    }
    out() << path << ": a plug-in of format " << plugin->version << ", "
          << plugin->info.PreviewWidth << " x " << plugin->info.PreviewHeight << " pixels, "
          << plugin->elements.size() << " elements (" << images << " pictures, " << barcodes
          << " bar codes), " << plugin->companies.size() << " companies\n";
    return 0;
}

// The whole text must be a decimal number within low and high, both included; "12x" fails, as does
// a number too big for 64 bits. On failure *value keeps what it had, so a default is not lost.
bool number(const QString &text, qint64 low, qint64 high, qint64 *value) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// Works in three stages: read all arguments, check the output path and the plug-in, then draw and
// save. Nothing is written before the last stage. An option given twice takes its later value.
int draw(const QStringList &args) {
    QStringList positional;
    QString stop, dateText, timeText = QStringLiteral("12:00:00");
    // The numbers are held in 64 bits so that one parser serves them all; they are narrowed after
    // the range checks. A company of -1 stands for none.
    qint64 ticket = -1, route = 1, order = 1, company = -1;
    bool haveStop = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        // `a` stays bound to the option's name after `i` moves on to the value, so the message
        // names the option.
        auto bad = [&](const QString &why) {
            err() << "faredata plugin draw: " << a << ": " << why << "\n";
            return 1;
        };
        // Only a double dash marks an option; an argument with a single dash is taken as a file
        // name.
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        if (!hasValue)
            return usage();
        // The next argument is taken as the value whatever it looks like, so negative numbers and
        // stop names that begin with dashes get through. Stepping `i` here keeps it from being
        // read again as a file name.
        const QString value = args[++i];
        if (a == QLatin1String("--stop")) {
            stop = value;
            haveStop = true;
        } else if (a == QLatin1String("--ticket")) {
            if (!number(value, std::numeric_limits<qint16>::min(),
                        std::numeric_limits<qint16>::max(), &ticket))
                return bad(QStringLiteral("a whole number from -32768 to 32767"));
        } else if (a == QLatin1String("--order")) {
            if (!number(value, std::numeric_limits<qint16>::min(),
                        std::numeric_limits<qint16>::max(), &order))
                return bad(QStringLiteral("a whole number from -32768 to 32767"));
        } else if (a == QLatin1String("--route")) {
            if (!number(value, 0, std::numeric_limits<qint32>::max(), &route))
                return bad(QStringLiteral("a whole number from 0 to 2147483647"));
        } else if (a == QLatin1String("--company")) {
            if (!number(value, -1, TicketPluginCaps::MaxCompanies - 1, &company))
                return bad(QStringLiteral("a place in the company list from 0, or -1 for none"));
        } else if (a == QLatin1String("--date")) {
            const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid())
                return bad(QStringLiteral("a date YYYY-MM-DD"));
            // Turned round for the ticket: 2024-03-05 becomes 03-05-2024.
            dateText = date.toString(QStringLiteral("MM-dd-yyyy"));
        } else if (a == QLatin1String("--time")) {
            // The form with seconds is tried first, then the short one; 08:30 ends up as 08:30:00.
            QTime time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
            if (!time.isValid())
                time = QTime::fromString(value, QStringLiteral("HH:mm"));
            if (!time.isValid())
                return bad(QStringLiteral("a time HH:MM or HH:MM:SS"));
            timeText = time.toString(QStringLiteral("HH:mm:ss"));
        } else {
            return usage();
        }
    }
    // The stop has its own flag, so an empty name can be given on purpose. The date needs none: an
    // invalid one has already returned, so empty text means it was not given.
    if (positional.size() != 2 || !haveStop || ticket == -1 || dateText.isEmpty())
        return usage();
    const QString &in = positional[0], &outPath = positional[1];
    // Asked before the plug-in is read, so that an unusable output path is reported without
    // drawing anything; savePng asks again when it writes.
    if (const QString refused = OutputFile::refusal(outPath); !refused.isEmpty()) {
        err() << outPath << ": cannot write the picture: " << refused << "\n";
        return 1;
    }
    const std::optional<TicketPlugin> plugin = readOrSay(in);
    if (!plugin)
        return 1;
    installFontSubstitutions();
    TicketFields fields;
    fields.stopName = stop;
    fields.date = dateText;
    fields.time = timeText;
    // The ranges checked above keep route, ticket and order within the types they are cast to
    // here.
    fields.route = static_cast<qint32>(route);
    fields.ticket = static_cast<qint16>(ticket);
    fields.order = static_cast<qint16>(order);
    fields.company = static_cast<qint16>(company);
    QImage image(plugin->info.PreviewWidth, plugin->info.PreviewHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it's filled before the ticket is drawn over it.
    image.fill(Qt::white);
    {
        // The inner block ends the painter, and with it all drawing, before the image is encoded.
        QPainter painter(&image);
        TicketRenderer::draw(painter, *plugin, fields);
    }
    QString error;
    if (!OutputFile::savePng(outPath, image, &error)) {
        err() << outPath << ": cannot write the picture: " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace

QString pluginUsage() {
    return QStringLiteral("       faredata plugin check FILE.4SP\n"
                          "       faredata plugin draw FILE.4SP OUT.png --stop NAME --ticket N "
                          "--date YYYY-MM-DD\n");
}

// Help is given only when it is the sole argument. check takes exactly one file, while draw gets
// everything after its name and sorts it out itself; whatever is left falls through to the usage
// text.
int pluginCommand(const QStringList &args) {
    if (args.size() == 1 &&
        (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out() << Details;
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("check"))
        return check(args[1]);
    if (!args.isEmpty() && args[0] == QLatin1String("draw"))
        return draw(args.mid(1));
    return usage();
}
