#pragma once

#include <QString>

namespace lexivault {

// The canonical form of a file name for messages: "$NAME" and "${NAME}"
// expanded (unset ones kept as written), a leading "~" or "~user" expanded,
// then made absolute with links resolved and "." and ".." removed. Missing
// components stay in the result; letter case is kept; "-" comes back as is.
QString _std_file_name(const QString &fn);

} // namespace lexivault
