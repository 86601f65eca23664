#pragma once

#include <QByteArrayView>

#include <optional>

namespace lexivault {

// Strict UTF-8: overlong forms, surrogates (U+D800 to U+DFFF), code points
// above U+10FFFF, stray continuation bytes and sequences cut short are all
// invalid. A byte-order mark is an ordinary character.
// Returns the offset of the first byte of the first invalid sequence, or
// nothing when the whole of `text` is valid.
std::optional<qsizetype> findInvalidUtf8(QByteArrayView text);

} // namespace lexivault
