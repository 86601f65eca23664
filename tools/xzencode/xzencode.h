#pragma once

#include <QByteArray>
#include <QString>

#include <lzma.h>

#include <optional>

namespace xzencode {

struct XzOptions
{
    // liblzma preset level 0-9, optionally with LZMA_PRESET_EXTREME.
    quint32 preset = 6;
    lzma_check check = LZMA_CHECK_CRC64;
    // Bytes of input per block; 0 puts everything into one block. With
    // blocks, each block records its sizes in its header, which is what
    // lets a reader decode the blocks side by side.
    quint64 blockSize = 0;
    // Encoder threads, for blocks only. The bytes do not depend on it.
    quint32 threads = 1;
};

// `data` as one .xz stream. On failure returns nothing and says why in
// `error` (when given).
std::optional<QByteArray> compressXz(const QByteArray &data, const XzOptions &options = {},
                                     QString *error = nullptr);

// `data` in the legacy .lzma container (preset level `preset`).
std::optional<QByteArray> compressLzmaAlone(const QByteArray &data, quint32 preset = 6,
                                            QString *error = nullptr);

} // namespace xzencode
