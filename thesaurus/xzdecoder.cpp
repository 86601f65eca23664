#include "thesaurus/xzdecoder.h"

#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace lexivault {

namespace {

const uint8_t xzMagic[6] = {0xFD, '7', 'z', 'X', 'Z', 0x00};

// The output is tens of megabytes written once, front to back: in huge
// pages it costs a few dozen page faults instead of thousands. Only a hint;
// untouched pages stay unbacked either way. Only a buffer above glibc's
// largest mmap threshold (32 MiB) is sure to be a mapping of its own, gone
// when it is freed; a smaller one may lie in the heap, which would keep the
// hint for whatever is allocated there later.
void preferHugePages(QByteArray &buffer)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (buffer.size() <= (qsizetype(32) << 20))
        return;
    constexpr uintptr_t huge = uintptr_t(2) << 20;
    const auto from = (reinterpret_cast<uintptr_t>(buffer.data()) + huge - 1) & ~(huge - 1);
    const auto to = (reinterpret_cast<uintptr_t>(buffer.data()) + size_t(buffer.size())) & ~(huge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(buffer);
#endif
}

bool startsWith(const uint8_t *p, size_t n, const void *magic, size_t m)
{
    return n >= m && std::memcmp(p, magic, m) == 0;
}

QString describe(lzma_ret ret)
{
    switch (ret) {
    case LZMA_FORMAT_ERROR:
        return QStringLiteral("not xz or lzma compressed data (file format not recognized)");
    case LZMA_OPTIONS_ERROR:
        return QStringLiteral("unsupported compression options in the compressed data");
    case LZMA_DATA_ERROR:
        return QStringLiteral("compressed data is corrupt or fails its integrity check");
    case LZMA_BUF_ERROR:
        return QStringLiteral("compressed data is truncated (it ends before the end-of-stream marker)");
    case LZMA_MEM_ERROR:
        return QStringLiteral("out of memory while decompressing");
    default:
        return QStringLiteral("decompression failed (liblzma error %1)").arg(int(ret));
    }
}

Decompressed failure(const QString &error)
{
    Decompressed result;
    result.error = error;
    return result;
}

// Decodes one stream from `in` into `out` (appending at `outSize`, never
// beyond `maxSize` bytes in all: `tooLarge` tells when it would have
// gone further). On success `consumed` is the stream's length in bytes.
lzma_ret decodeStream(bool first, const uint8_t *in, size_t inSize, QByteArray &out, qsizetype &outSize,
                      qsizetype maxSize, const XzDecodeOptions &options, bool &tooLarge, size_t &consumed)
{
    lzma_stream strm = LZMA_STREAM_INIT;
    const uint64_t noLimit = std::numeric_limits<uint64_t>::max();
    const bool xz = startsWith(in, inSize, xzMagic, sizeof xzMagic);
    const bool threaded = xz && options.threads > 1;
    lzma_ret ret;
    if (threaded) {
        lzma_mt mt {};
        mt.threads = uint32_t(options.threads);
        mt.memlimit_threading = options.threadMemory;
        mt.memlimit_stop = noLimit;
        ret = lzma_stream_decoder_mt(&strm, &mt);
    } else if (first) {
        // The first stream may be .xz or .lzma (the auto decoder tells them
        // apart); a later one must carry the .xz magic, checked by the caller.
        ret = lzma_auto_decoder(&strm, noLimit, 0);
    } else {
        ret = lzma_stream_decoder(&strm, noLimit, 0);
    }
    if (ret != LZMA_OK)
        return ret;
    strm.next_in = in;
    strm.avail_in = inSize;
    // The one-thread decoders decode straight into the buffer, unbounded.
    const size_t window
        = threaded ? size_t(std::max<qsizetype>(options.window, 1)) : std::numeric_limits<size_t>::max();
    for (;;) {
        if (outSize == out.size()) {
            // One byte past the limit is room enough to see it passed.
            if (outSize > maxSize) {
                tooLarge = true;
                break;
            }
            // Untouched capacity costs no resident memory, so grow boldly.
            const qsizetype room = maxSize - outSize;
            out.resize(outSize + std::min<qsizetype>(std::max<qsizetype>(outSize, 1 << 16), room) + 1);
        }
        strm.next_out = reinterpret_cast<uint8_t *>(out.data()) + outSize;
        strm.avail_out = std::min(size_t(out.size() - outSize), window);
        const size_t before = strm.avail_out;
        ret = lzma_code(&strm, LZMA_FINISH);
        outSize += qsizetype(before - strm.avail_out);
        if (outSize > maxSize) {
            tooLarge = true;
            break;
        }
        if (ret == LZMA_OK)
            continue;
        break;
    }
    consumed = size_t(strm.total_in);
    // Ends the decoder's threads too: lzma_end joins them.
    lzma_end(&strm);
    return ret;
}

} // namespace

Decompressed decompressXz(QByteArrayView compressed, qsizetype maxSize)
{
    return decompressXz(compressed, maxSize, XzDecodeOptions());
}

Decompressed decompressXz(QByteArrayView compressed, qsizetype maxSize, const XzDecodeOptions &options)
{
    const auto *p = reinterpret_cast<const uint8_t *>(compressed.data());
    size_t left = size_t(compressed.size());
    if (left == 0)
        return failure(QStringLiteral("the file is empty (no compressed data at all)"));
    // The auto decoder would also take lzip data, which this program does
    // not accept.
    if (startsWith(p, left, "LZIP", 4))
        return failure(describe(LZMA_FORMAT_ERROR));

    Decompressed result;
    // Text compresses well: start near the likely size.
    result.data.resize(std::min({qsizetype(left) * 8, qsizetype(1) << 30, maxSize}));
    preferHugePages(result.data);
    qsizetype outSize = 0;
    bool first = true;
    while (left > 0) {
        if (!first) {
            size_t zeros = 0;
            while (zeros < left && p[zeros] == 0)
                ++zeros;
            // Stream padding comes in multiples of four null bytes; anything
            // else is not another stream and is ignored with the rest.
            if (zeros % 4 != 0 || !startsWith(p + zeros, left - zeros, xzMagic, sizeof xzMagic))
                break;
            p += zeros;
            left -= zeros;
        }
        size_t consumed = 0;
        bool tooLarge = false;
        const lzma_ret ret
            = decodeStream(first, p, left, result.data, outSize, maxSize, options, tooLarge, consumed);
        if (tooLarge)
            return failure(QStringLiteral("the decompressed data is larger than %1 bytes").arg(maxSize));
        if (ret != LZMA_STREAM_END)
            return failure(describe(ret));
        p += consumed;
        left -= consumed;
        first = false;
    }
    result.data.resize(outSize);
    result.ok = true;
    return result;
}

} // namespace lexivault
