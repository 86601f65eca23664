#include "thesaurus/thesaurusfile.h"

#include "thesaurus/loadthreads.h"
#include "thesaurus/textid.h"
#include "thesaurus/utf8check.h"
#include "thesaurus/xzdecoder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <vector>

#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lexivault {

namespace {

// True when `path` (links followed) exists and is neither a regular file
// nor a directory: a FIFO, whose open() would wait for a writer for ever,
// a device such as /dev/zero, which would be read until memory ran out,
// or a socket. What does not exist, and a directory, are left to the open,
// which reports them.
bool isSpecialFile(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

} // namespace

QString notRegularFileDescription()
{
    return QStringLiteral("not a regular file");
}

DecodedText decodeThesaurusText(QByteArrayView compressed, int threads)
{
    DecodedText result;
    // The index addresses its texts and pairs with 32-bit offsets; a text
    // too long for them is refused while it is being decompressed.
    XzDecodeOptions options;
    options.threads = threads;
    Decompressed raw = decompressXz(compressed, qsizetype(std::numeric_limits<quint32>::max()) - 1, options);
    if (!raw.ok) {
        result.error = raw.error;
        return result;
    }
    if (const auto bad = findInvalidUtf8(raw.data)) {
        result.error = QStringLiteral("invalid UTF-8 data at byte %1 of the decompressed text").arg(*bad);
        return result;
    }
    result.utf8 = std::move(raw.data);
    result.ok = true;
    return result;
}

LoadedThesaurus loadThesaurusFile(const QString &path)
{
    return loadThesaurusFile(path, usableCores());
}

LoadedThesaurus loadThesaurusFile(const QString &path, int threads)
{
    LoadedThesaurus result;
    if (isSpecialFile(path)) {
        result.error = notRegularFileDescription();
        return result;
    }
    // Read into a block of its own, in huge pages: it is megabytes, read
    // once, and every 4 KiB page of a heap buffer would cost a fault.
    std::vector<char, UninitializedAllocator<char>> compressed;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = file.errorString();
            return result;
        }
        // One byte more than the file holds, so that the end shows as a
        // read of nothing; a file that grows meanwhile is read to its end.
        compressed.resize(size_t(std::max<qint64>(file.size(), 0)) + 1);
        size_t filled = 0;
        for (;;) {
            if (filled == compressed.size())
                compressed.resize(compressed.size() * 2);
            const qint64 got = file.read(compressed.data() + filled, qint64(compressed.size() - filled));
            if (got <= 0)
                break;
            filled += size_t(got);
        }
        if (file.error() != QFileDevice::NoError) {
            result.error = file.errorString();
            return result;
        }
        compressed.resize(filled);
    }
    DecodedText text
        = decodeThesaurusText(QByteArrayView(compressed.data(), qsizetype(compressed.size())), threads);
    decltype(compressed)().swap(compressed);
    if (!text.ok) {
        result.error = text.error;
        return result;
    }
    result.index = std::make_shared<const ThesaurusIndex>(ThesaurusIndex::fromUtf8(text.utf8, threads));
    text = DecodedText();
#if defined(__GLIBC__)
    // The index is built through many large temporaries, freed by now, but
    // glibc keeps the pages between the index's own blocks: some seven
    // megabytes that the program would hold for the whole run.
    malloc_trim(0);
#endif
    result.ok = true;
    return result;
}

bool exceedsReadLimit(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > limit;
}

QString withThousandsSeparators(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(value);
    if (negative)
        digits.remove(0, 1);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString tooLargeMessage(const QString &path, qint64 limit)
{
    return QStringLiteral("File \"") + path + QStringLiteral("\" has too many bytes (>")
        + withThousandsSeparators(limit) + QStringLiteral(") to read.");
}

QString unreadableMessage(const QString &canonicalPath, const QString &description)
{
    return QStringLiteral("Cannot open/read file<br>\"") + canonicalPath + QStringLiteral("\":<br>")
        + description;
}

} // namespace lexivault
