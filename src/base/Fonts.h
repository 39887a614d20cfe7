#pragma once
// The board names its faces as the Windows system fonts do. These map them onto
// the Japanese fonts installed here; call once before the first text is drawn.

// Installs the substitutions for "ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック" and the
// numeral faces "K_NumC2" and "テッサリ数字平体".
// Safe to call more than once.
void installFontSubstitutions();

// Family names the stop-name strip and the panel use.
inline constexpr const char16_t *kGothicFamily = u"ＭＳ ゴシック";
inline constexpr const char16_t *kMinchoFamily = u"ＭＳ 明朝";
inline constexpr const char16_t *kPGothicFamily = u"ＭＳ Ｐゴシック";
