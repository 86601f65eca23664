#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace makedata {

// `data` as one .xz stream (CRC64 check) at the highest preset, "extreme"
// included. Single-threaded, so the same data always gives the same bytes.
// On failure returns nothing and says why in `error`.
std::optional<QByteArray> compressXz(const QByteArray &data, QString *error);

} // namespace makedata
