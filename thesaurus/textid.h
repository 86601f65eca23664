#pragma once

#include <QtGlobal>

namespace lexivault {

// Handle of one distinct text of the thesaurus: a root or a synonym.
using TextId = quint32;

// No text, no slot, no entry.
constexpr quint32 kNoText = 0xFFFFFFFFu;

} // namespace lexivault
