/*
 * Drives liblzma's stream encoders for the .xz and .lzma containers. Each public function sets up
 * a stream with the encoder its arguments call for and passes it to run, which feeds in the whole
 * input, grows the output as needed and ends the stream. Errors during setup leave through failed,
 * with the same wording as errors from run.
 */
#include "xzencode/xzencode.h"

#include <algorithm>

namespace xzencode {

namespace {

QString describe(lzma_ret ret)
{
    return ret == LZMA_MEM_ERROR ? QStringLiteral("xz compression ran out of memory")
                                 : QStringLiteral("xz compression failed (liblzma error %1)").arg(int(ret));
}

// Runs an initialised encoder over the whole of `data`.
std::optional<QByteArray> run(lzma_stream &strm, const QByteArray &data, QString *error)
{
    QByteArray out(qsizetype(lzma_stream_buffer_bound(size_t(data.size()))), Qt::Uninitialized);
    strm.next_in = reinterpret_cast<const uint8_t *>(data.constData());
    strm.avail_in = size_t(data.size());
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        // Every block adds headers of its own: room grows as needed.
        if (qsizetype(strm.total_out) == out.size())
            out.resize(out.size() * 2);
        // Growing the array can move it, so the write position is worked out again from total_out
        // on each pass.
        strm.next_out = reinterpret_cast<uint8_t *>(out.data()) + strm.total_out;
        strm.avail_out = size_t(out.size()) - size_t(strm.total_out);
        // All input is available from the first call, hence LZMA_FINISH throughout. LZMA_OK means
        // that output is still to come; the end of the stream or an error leaves the loop.
        ret = lzma_code(&strm, LZMA_FINISH);
    }
    const auto written = qsizetype(strm.total_out);
    // Comes before the result is checked, so the encoder's memory is released on failure too.
    lzma_end(&strm);
    if (ret != LZMA_STREAM_END) {
        if (error)
            *error = describe(ret);
        return std::nullopt;
    }
    out.truncate(written);
    return out;
}

std::optional<QByteArray> failed(lzma_ret ret, QString *error)
{
    if (error)
        *error = describe(ret);
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> compressXz(const QByteArray &data, const XzOptions &options, QString *error)
{
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_ret ret;
    if (options.blockSize == 0) {
        ret = lzma_easy_encoder(&strm, options.preset, options.check);
    } else {
        // A dictionary larger than a block is never used, yet a reader
        // would reserve all of it for every block it decodes at once.
        lzma_options_lzma lzma2;
        // lzma_lzma_preset returns true when it does not support the preset.
        if (lzma_lzma_preset(&lzma2, options.preset))
            return failed(LZMA_OPTIONS_ERROR, error);
        // Only ever lowers the preset's dictionary: with preset 9, 4 MiB blocks cut 64 MiB to 4
        // MiB, while 100 MiB blocks leave it at 64 MiB. Tiny blocks stop at liblzma's minimum.
        lzma2.dict_size
            = quint32(std::clamp<quint64>(options.blockSize, LZMA_DICT_SIZE_MIN, lzma2.dict_size));
        const lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &lzma2}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_mt mt {};
        mt.block_size = options.blockSize;
        mt.filters = filters;
        mt.check = options.check;
        // liblzma refuses a thread count of 0, so 0 is taken as 1.
        mt.threads = std::max<quint32>(options.threads, 1);
        ret = lzma_stream_encoder_mt(&strm, &mt);
    }
    if (ret != LZMA_OK)
        return failed(ret, error);
    return run(strm, data, error);
}

std::optional<QByteArray> compressLzmaAlone(const QByteArray &data, quint32 preset, QString *error)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset))
        return failed(LZMA_OPTIONS_ERROR, error);
    lzma_stream strm = LZMA_STREAM_INIT;
    const lzma_ret ret = lzma_alone_encoder(&strm, &options);
    if (ret != LZMA_OK)
        return failed(ret, error);
    return run(strm, data, error);
}

} // namespace xzencode
