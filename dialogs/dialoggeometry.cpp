#include "dialogs/dialoggeometry.h"

#include <algorithm>
#include <cmath>

namespace lexivault {

namespace {

qint64 codePointCount(const QString &text)
{
    qint64 n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A well-formed surrogate pair is one code point.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// The integer part of the square root, exact also where the double
// square root rounds up to the next whole number.
qint64 integerSqrt(qint64 n)
{
    auto r = qint64(std::sqrt(double(n)));
    while (r > 0 && r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

} // namespace

QSize browserMinimumSize(const QString &text, const QSize &available)
{
    const double width = std::min(8.0 * double(integerSqrt(codePointCount(text))), available.width() / 3.0);
    const double height = std::min(std::trunc(width * 1.2), available.height() / 2.0);
    return QSize(int(std::trunc(width)), int(std::trunc(height)));
}

} // namespace lexivault
