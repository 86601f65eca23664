#include "app/executablepath.h"

#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace lexivault {

QString executableDirectory()
{
    // /proc/self/exe (Linux) names the running image with every link resolved.
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return QString();
    const QString exe = QString::fromLocal8Bit(buffer, n);
    return QFileInfo(exe).canonicalPath();
}

} // namespace lexivault
