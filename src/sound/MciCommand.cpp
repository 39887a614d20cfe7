/*
 * Turns one media-control text command into a Command value. The text is split into words, the
 * first word picks the verb, and the words after the operand are read as options from left to
 * right, with keywords matched in any letter case. A command is taken whole or not at all: an
 * unknown option, a missing value or an unclosed quote gives a Command whose verb is Invalid.
 */
#include "sound/MciCommand.h"

#include <QStringList>

namespace Mci {

namespace {

// Splits on blanks; a double-quoted part is one word without its quotes.
QStringList words(const QString &text) {
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString w;
        if (text[i] == u'"') {
            const qsizetype end = text.indexOf(u'"', i + 1);
            if (end < 0)
                return {}; // an unclosed quote makes the command invalid
            w = text.mid(i + 1, end - i - 1);
            // The closing quote ends the word even without a blank after it, so "a"b gives the two
            // words a and b.
            i = end + 1;
        } else {
            while (i < n && !text[i].isSpace())
                w += text[i++];
        }
        out << w;
    }
    return out;
}

bool is(const QString &w, const char *keyword) {
    return w.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

} // namespace

Command parseCommand(const QString &text) {
    Command c;
    const QStringList w = words(text);
    // Every verb needs an operand; the empty list of an unclosed quote ends here too.
    if (w.size() < 2)
        return c;
    const QString &verb = w[0];
    Verb v = Verb::Invalid;
    if (is(verb, "open"))
        v = Verb::Open;
    else if (is(verb, "close"))
        v = Verb::Close;
    else if (is(verb, "play"))
        v = Verb::Play;
    else if (is(verb, "stop"))
        v = Verb::Stop;
    else
        return c;

    int i = 2;
    if (v == Verb::Open) {
        c.file = w[1];
        while (i < w.size()) {
            if (is(w[i], "wait")) {
                c.wait = true;
                ++i;
            } else if (i + 1 < w.size() && is(w[i], "type")) {
                if (is(w[i + 1], "waveaudio"))
                    c.type = DeviceType::WaveAudio;
                else if (is(w[i + 1], "sequencer"))
                    c.type = DeviceType::Sequencer;
                else
                    return {};
                i += 2;
            } else if (i + 1 < w.size() && is(w[i], "alias")) {
                c.alias = w[i + 1];
                i += 2;
            } else {
                return {};
            }
        }
        // A quoted empty name ("") is a word of its own, so an empty file can get this far.
        if (c.alias.isEmpty() || c.file.isEmpty())
            return {};
    } else {
        c.alias = w[1];
        while (i < w.size()) {
            if (is(w[i], "wait")) {
                c.wait = true;
                ++i;
            } else if (v == Verb::Play && i + 1 < w.size() && is(w[i], "from")) {
                bool ok = false;
                // Text that is no number, or one too large for 64 bits, clears ok and voids the
                // command.
                c.from = w[i + 1].toLongLong(&ok);
                if (!ok || c.from < 0)
                    return {};
                i += 2;
            } else {
                return {};
            }
        }
    }
    c.verb = v;
    return c;
}

} // namespace Mci
