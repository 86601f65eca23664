/*
 * Compresses a whole buffer with a single liblzma call, into an array sized beforehand for the
 * worst case and cut afterwards to the bytes written.
 */
#include "makedata/xzcompress.h"

#include <lzma.h>

namespace makedata {

std::optional<QByteArray> compressXz(const QByteArray &data, QString *error)
{
    // The bound allows for data that does not compress at all, so no retry with a larger array is
    // needed.
    QByteArray out(qsizetype(lzma_stream_buffer_bound(size_t(data.size()))), Qt::Uninitialized);
    size_t outPos = 0;
    const lzma_ret ret
        = lzma_easy_buffer_encode(9 | LZMA_PRESET_EXTREME, LZMA_CHECK_CRC64, nullptr,
                                  reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()),
                                  reinterpret_cast<uint8_t *>(out.data()), &outPos, size_t(out.size()));
    if (ret != LZMA_OK) {
        *error = ret == LZMA_MEM_ERROR
            ? QStringLiteral("xz compression ran out of memory")
            : QStringLiteral("xz compression failed (liblzma error %1)").arg(int(ret));
        return std::nullopt;
    }
    out.truncate(qsizetype(outPos));
    return out;
}

} // namespace makedata
