#pragma once
// The board names its faces as the Windows system fonts do. These map them onto
// the Japanese fonts installed here; call once before the first text is drawn.

#include <QString>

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
