#pragma once
// The board names its faces as the Windows system fonts do. These map them onto
// the Japanese fonts installed here; call once before the first text is drawn.

#include <QHash>
#include <QString>

#include <functional>
#include <thread>

class QObject;

// Installs the substitutions for "ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック" and the
// numeral faces "K_NumC2" and "テッサリ数字平体".
// Safe to call more than once.
void installFontSubstitutions();

// The installed family that stands in for a face name of the system: the
// first of its substitutes that is installed ("ＭＳ ゴシック" gives "IPAGothic"),
// or the name itself when it is installed, has no substitutes or none of them
// is there. Asking for the installed family spares the font database a search
// for a family that does not exist (and a fallback list for each), which a
// substituted name costs on every new font. GUI thread only.
QString installedFamily(const QString &family);

// Reads the installed fonts into the font database on a thread of its own, so
// that the windows are built meanwhile: reading them (fontconfig's files and
// every face) is the largest part of a start. Until settleExpectedFamilies(),
// installedFamily() gives out a face name's first substitute without looking,
// as a usual installation has it. Call once, after the application object is
// made and before anything changes the environment; the thread is joined when
// the returned object goes, which must be before the application object.
std::jthread readFontsMeanwhile();

// Once the windows are built and shown, before their first paint (which needs
// the fonts in any case, while building and showing them does not): waits for
// the fonts and checks the families given out meanwhile. Returns, for each
// that was not the installed family, the family it was given out as -> the
// installed one (the application's font is set right already); empty when all
// were right or the fonts were not read meanwhile. Face names given out alike
// are taken to have the same installed family: the windows are built with
// "ＭＳ ゴシック" and "ＭＳ Ｐゴシック", given out as different faces.
QHash<QString, QString> settleExpectedFamilies();

// Runs `then` now, or, while the fonts are being read meanwhile, once they are
// settled (runWhatWaitedForFonts), unless `context` has gone by then: for what
// measures text (a group box's title), which would wait for the fonts.
void whenFontsKnown(QObject *context, std::function<void()> then);
void runWhatWaitedForFonts();

// Makes the installed face of "ＭＳ ゴシック" the application's font at the
// size the platform gives, in place of the generic sans-serif family. Controls
// that keep the default font show Japanese captions in that face already (as
// the generic family's fallback for Japanese); asking for it by name spares
// the font database the generic family, its Latin face and a fallback search
// for every new font. Call once, after the application object is made.
void useInstalledUiFont();

// Family names the stop-name strip and the panel use.
inline constexpr const char16_t *kGothicFamily = u"ＭＳ ゴシック";
inline constexpr const char16_t *kMinchoFamily = u"ＭＳ 明朝";
inline constexpr const char16_t *kPGothicFamily = u"ＭＳ Ｐゴシック";
