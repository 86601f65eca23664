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

// How decompressXz spreads its work.
struct XzDecodeOptions
{
    // Decoder threads for .xz streams; 1 decodes on the calling thread
    // alone. A file that is one stream of blocks, each recorded in its
    // index, has its blocks decoded side by side, each straight into its
    // place in the output; other streams of several blocks go through the
    // threaded decoder. A stream of one block, or a legacy .lzma stream, is
    // decoded on one thread whatever this says. Every thread is joined
    // before the call returns, also on failure.
    int threads = 1;
    // The most output one call of the threaded decoder is given. It starts
    // the next blocks between calls, so a window much larger than this
    // leaves the other threads idle while it waits for the current block.
    qsizetype window = qsizetype(64) << 10;
    // Blocks larger than this (in decoder memory, per thread) are decoded
    // on one thread, in place, rather than side by side.
    quint64 threadMemory = quint64(1) << 30;
};

// The same as above, on as many threads as `options` says. The result
// does not depend on the threads.
Decompressed decompressXz(QByteArrayView compressed, qsizetype maxSize, const XzDecodeOptions &options);

} // namespace lexivault
