#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <limits>

namespace lexivault {

// What decompression gave: the bytes, or why there are none.
struct Decompressed
{
    bool ok = false;
    QByteArray data; // the decompressed bytes, when ok
    QString error; // one line saying what failed, when not ok
};

// Decompresses the whole of `compressed`: an .xz stream or a legacy .lzma
// stream, then any further .xz streams that follow it (after optional xz
// stream padding), one after another. Bytes after the last complete stream
// that do not begin another .xz stream are ignored. A truncated stream,
// data in neither format, corrupt data or a failed integrity check is a
// failure, and so is input with no stream at all (zero bytes). No memory
// limit is set for the decoder. Output of more than `maxSize` bytes is a
// failure too, found as soon as the output passes it, so that a small file
// of enormous content never fills memory.
Decompressed decompressXz(QByteArrayView compressed,
                          qsizetype maxSize = std::numeric_limits<qsizetype>::max());

} // namespace lexivault
