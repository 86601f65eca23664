#include "thesaurus/casefold.h"

#include <QStringDecoder>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <array>

namespace lexivault {

namespace {

// ICU's full folding can lengthen a text (up to three UTF-16 units per
// unit), so the first attempt uses a generous buffer and a second attempt
// the exact size ICU reports.
QString foldWithIcu(QStringView text)
{
    QString out(text.size() * 3 + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const auto src = reinterpret_cast<const UChar *>(text.utf16());
    int32_t len = u_strFoldCase(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), src,
                                int32_t(text.size()), U_FOLD_CASE_DEFAULT, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(len);
        status = U_ZERO_ERROR;
        len = u_strFoldCase(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), src,
                            int32_t(text.size()), U_FOLD_CASE_DEFAULT, &status);
    }
    if (U_FAILURE(status))
        return text.toString(); // only reachable on allocation trouble inside ICU
    out.resize(len);
    return out;
}

bool isAscii(QByteArrayView text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool isUnicodeTrailingSpace(char32_t c)
{
    const auto dir = u_charDirection(UChar32(c));
    return u_charType(UChar32(c)) == U_SPACE_SEPARATOR || dir == U_WHITE_SPACE_NEUTRAL
        || dir == U_BLOCK_SEPARATOR || dir == U_SEGMENT_SEPARATOR;
}

// The line end of nearly every line is ASCII: answered from a table.
std::array<bool, 128> asciiSpaceTable()
{
    std::array<bool, 128> table {};
    for (char32_t c = 0; c < 128; ++c)
        table[c] = isUnicodeTrailingSpace(c);
    return table;
}

} // namespace

QString foldCase(QStringView text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii)
        return foldWithIcu(text);
    QString out = text.toString();
    for (QChar &c : out)
        c = QChar(asciiLower(c.unicode()));
    return out;
}

QByteArray foldCaseUtf8(QByteArrayView text)
{
    if (!isAscii(text)) {
        // Not QString::fromUtf8, which would drop a leading byte-order mark.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString wide = decoder(text);
        return foldWithIcu(wide).toUtf8();
    }
    QByteArray out(text.data(), text.size());
    for (char &c : out)
        c = asciiLower(c);
    return out;
}

int compareCodePoints(QStringView a, QStringView b)
{
    return u_strCompare(reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                        reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()), true);
}

bool isTrailingSpace(char32_t c)
{
    static const std::array<bool, 128> ascii = asciiSpaceTable();
    return c < 128 ? ascii[c] : isUnicodeTrailingSpace(c);
}

} // namespace lexivault
