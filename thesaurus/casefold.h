#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace lexivault {

// ASCII letters to lower case, every other code unit unchanged: the fold of
// pure ASCII text, and of the validator's alphabet.
constexpr char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

// Full Unicode case folding ("ß" folds to "ss", "ﬁ" to "fi"), the form in
// which the alphabetical synonym order and the case-insensitive equality
// tests compare texts. Folded texts compare by code point: compare their
// UTF-8 forms byte by byte, or use compareFolded().
QString foldCase(QStringView text);

// The folding of valid UTF-8 `text`, as UTF-8. Pure ASCII takes a fast path.
QByteArray foldCaseUtf8(QByteArrayView text);

// <0, 0 or >0 as `a` sorts before, with or after `b` in code point order
// (not UTF-16 code unit order: U+FFFF sorts before U+10000).
int compareCodePoints(QStringView a, QStringView b);

// True for the characters that trailing white-space removal strips from a
// data line: general category Zs, or bidirectional class WS, B or S.
bool isTrailingSpace(char32_t c);

} // namespace lexivault
