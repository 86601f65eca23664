#include "thesaurus/xzdecoder.h"

#include "thesaurus/largepages.h"
#include "thesaurus/loadthreads.h"

#include <lzma.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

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
    if (buffer.size() > (qsizetype(32) << 20))
        adviseHugePages(buffer.data(), size_t(buffer.size()));
}

// Hands liblzma its large buffers (a decoder's dictionary is about as
// large as the text of a block) as blocks of their own, in huge pages, and
// the small ones from the heap. For one decoder on one thread: liblzma's
// threaded decoder allocates from its threads, and keeps the default.
class DecoderAllocator
{
public:
    DecoderAllocator() = default;
    DecoderAllocator(const DecoderAllocator &) = delete;
    DecoderAllocator &operator=(const DecoderAllocator &) = delete;
    ~DecoderAllocator()
    {
        for (const Block &b : m_blocks)
            freeLargeBlock(b.data, b.size);
    }

    lzma_allocator *get() { return &m_allocator; }

private:
    struct Block
    {
        void *data;
        size_t size;
    };

    static void *allocate(void *opaque, size_t count, size_t size)
    {
        if (size != 0 && count > std::numeric_limits<size_t>::max() / size)
            return nullptr;
        const size_t bytes = count * size;
        if (bytes < kLargeBlock)
            return std::malloc(bytes == 0 ? 1 : bytes);
        void *const data = allocateLargeBlock(bytes);
        if (data)
            static_cast<DecoderAllocator *>(opaque)->m_blocks.push_back({data, bytes});
        return data;
    }
    static void release(void *opaque, void *data)
    {
        std::vector<Block> &blocks = static_cast<DecoderAllocator *>(opaque)->m_blocks;
        const auto it
            = std::find_if(blocks.begin(), blocks.end(), [&](const Block &b) { return b.data == data; });
        if (it == blocks.end()) {
            std::free(data);
            return;
        }
        freeLargeBlock(it->data, it->size);
        blocks.erase(it);
    }

    std::vector<Block> m_blocks;
    lzma_allocator m_allocator {&DecoderAllocator::allocate, &DecoderAllocator::release, this};
};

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
    DecoderAllocator allocator;
    if (!threaded)
        strm.allocator = allocator.get();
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

// The room first given to the output: text compresses well, so start
// near the likely size.
qsizetype initialRoom(QByteArrayView compressed, qsizetype maxSize)
{
    return std::min({qsizetype(compressed.size()) * 8, qsizetype(1) << 30, maxSize});
}

// Where one block lies in the stream and in its output.
struct BlockPlace
{
    size_t offset; // of its header in the input
    size_t size; // with its padding and check
    lzma_vli unpadded;
    size_t outOffset;
    size_t outSize;
};

// The blocks of `in` when it is exactly one .xz stream whose index checks
// out, with no padding after it; nothing otherwise.
std::optional<std::vector<BlockPlace>> blocksOfOneStream(const uint8_t *in, size_t size, lzma_check &check)
{
    if (size < 2 * LZMA_STREAM_HEADER_SIZE)
        return std::nullopt;
    lzma_stream_flags header;
    lzma_stream_flags footer;
    if (lzma_stream_header_decode(&header, in) != LZMA_OK
        || lzma_stream_footer_decode(&footer, in + size - LZMA_STREAM_HEADER_SIZE) != LZMA_OK
        || lzma_stream_flags_compare(&header, &footer) != LZMA_OK
        || footer.backward_size > size - 2 * LZMA_STREAM_HEADER_SIZE)
        return std::nullopt;
    lzma_index *index = nullptr;
    uint64_t memlimit = std::numeric_limits<uint64_t>::max();
    size_t pos = size - LZMA_STREAM_HEADER_SIZE - size_t(footer.backward_size);
    const size_t indexEnd = size - LZMA_STREAM_HEADER_SIZE;
    if (lzma_index_buffer_decode(&index, &memlimit, nullptr, in, &pos, indexEnd) != LZMA_OK)
        return std::nullopt;
    std::optional<std::vector<BlockPlace>> blocks;
    if (pos == indexEnd && lzma_index_stream_flags(index, &footer) == LZMA_OK
        && lzma_index_file_size(index) == size) {
        blocks.emplace();
        lzma_index_iter iter;
        lzma_index_iter_init(&iter, index);
        while (!lzma_index_iter_next(&iter, LZMA_INDEX_ITER_BLOCK))
            blocks->push_back({size_t(iter.block.compressed_file_offset), size_t(iter.block.total_size),
                               iter.block.unpadded_size, size_t(iter.block.uncompressed_file_offset),
                               size_t(iter.block.uncompressed_size)});
        check = footer.check;
    }
    lzma_index_end(index, nullptr);
    return blocks;
}

// Decodes one block straight into its place in the output; false on any
// fault, or when its decoder would need more than `threadMemory`.
bool decodeBlock(const uint8_t *in, const BlockPlace &place, lzma_check check, quint64 threadMemory,
                 uint8_t *out)
{
    lzma_filter filters[LZMA_FILTERS_MAX + 1];
    lzma_block block {};
    block.version = 1;
    block.check = check;
    block.filters = filters;
    block.header_size = lzma_block_header_size_decode(in[place.offset]);
    if (block.header_size > place.size
        || lzma_block_header_decode(&block, nullptr, in + place.offset) != LZMA_OK)
        return false;
    bool ok = lzma_block_compressed_size(&block, place.unpadded) == LZMA_OK
        && (block.uncompressed_size == LZMA_VLI_UNKNOWN || block.uncompressed_size == place.outSize)
        && lzma_raw_decoder_memusage(filters) <= threadMemory;
    if (ok) {
        block.uncompressed_size = place.outSize;
        DecoderAllocator allocator;
        lzma_stream strm = LZMA_STREAM_INIT;
        strm.allocator = allocator.get();
        ok = lzma_block_decoder(&strm, &block) == LZMA_OK;
        if (ok) {
            strm.next_in = in + place.offset + block.header_size;
            strm.avail_in = place.size - block.header_size;
            strm.next_out = out + place.outOffset;
            strm.avail_out = place.outSize;
            ok = lzma_code(&strm, LZMA_FINISH) == LZMA_STREAM_END && strm.avail_in == 0
                && strm.avail_out == 0;
        }
        lzma_end(&strm);
    }
    lzma_filters_free(filters, nullptr);
    return ok;
}

// A stream of blocks that all record where they lie (in its index) is
// decoded block by block on threads of its own, each block straight into
// its place in the output. The threaded decoder would give each block
// a buffer of its own and copy it over on the calling thread: twice the
// memory, all of it touched for the first time, and a serial copy.
// Anything else, and every fault, is left to the stream decoders, which
// give each its message: nothing here when any block fails.
std::optional<QByteArray> decodeBlocksSideBySide(QByteArrayView compressed, qsizetype maxSize,
                                                 const XzDecodeOptions &options)
{
    const auto *in = reinterpret_cast<const uint8_t *>(compressed.data());
    lzma_check check = LZMA_CHECK_NONE;
    const std::optional<std::vector<BlockPlace>> blocks
        = blocksOfOneStream(in, size_t(compressed.size()), check);
    if (!blocks || blocks->size() < 2)
        return std::nullopt;
    const BlockPlace &last = blocks->back();
    const quint64 total = quint64(last.outOffset) + last.outSize;
    if (total > quint64(maxSize))
        return std::nullopt;
    // As much room as the stream decoders start with, even when less is
    // needed: a buffer that large is a mapping of its own, which may take
    // huge pages (see preferHugePages); the room beyond stays untouched.
    QByteArray out;
    out.resize(std::max(qsizetype(total), initialRoom(compressed, maxSize)));
    preferHugePages(out);
    std::atomic<size_t> next {0};
    std::atomic<bool> failed {false};
    runParts(std::min(options.threads, int(blocks->size())), [&](int) {
        auto *const outData = reinterpret_cast<uint8_t *>(out.data());
        for (;;) {
            const size_t i = next.fetch_add(1);
            if (i >= blocks->size() || failed.load(std::memory_order_relaxed))
                break;
            if (!decodeBlock(in, (*blocks)[i], check, options.threadMemory, outData))
                failed.store(true, std::memory_order_relaxed);
        }
    });
    if (failed.load())
        return std::nullopt;
    out.resize(qsizetype(total));
    return out;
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
    if (options.threads > 1) {
        if (std::optional<QByteArray> data = decodeBlocksSideBySide(compressed, maxSize, options)) {
            result.data = std::move(*data);
            result.ok = true;
            return result;
        }
    }
    result.data.resize(initialRoom(compressed, maxSize));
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
