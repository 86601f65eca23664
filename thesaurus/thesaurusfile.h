#pragma once

#include "thesaurus/thesaurusindex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace lexivault {

// The decompressed, checked UTF-8 text of a data file, or why there is none.
struct DecodedText
{
    bool ok = false;
    QByteArray utf8; // valid UTF-8, when ok
    QString error; // one line, when not ok
};

// Decompresses `compressed` on `threads` threads and checks that the
// result is valid UTF-8. The result does not depend on the threads.
DecodedText decodeThesaurusText(QByteArrayView compressed, int threads = 1);

// A loaded thesaurus, or the one-line description of why it could not be
// read (open, read, decompression or text failure).
struct LoadedThesaurus
{
    bool ok = false;
    std::shared_ptr<const ThesaurusIndex> index; // when ok
    QString error; // when not ok
};

// Reads the whole file at `path`, decodes it and builds the index, on
// every core the process may run on. Only a regular file is read (links
// followed); a FIFO or a device fails at once, before it is opened. The
// threads of the load are all joined before it returns, also on failure.
LoadedThesaurus loadThesaurusFile(const QString &path);
// The same on `threads` threads (1: on the calling thread alone).
LoadedThesaurus loadThesaurusFile(const QString &path, int threads);

// The failure description of a data path that names something other than
// a regular file or a directory.
QString notRegularFileDescription();

// True when `path` names a regular file (links followed) larger than
// `limit` bytes. Anything else is left to the read, which reports it.
bool exceedsReadLimit(const QString &path, qint64 limit);

// `value` with "," between groups of three digits: 30000000 -> "30,000,000".
QString withThousandsSeparators(qint64 value);

// The two fatal messages of the load: the size test's, with the path as
// given, and the read failure's, with the canonical path.
QString tooLargeMessage(const QString &path, qint64 limit);
QString unreadableMessage(const QString &canonicalPath, const QString &description);

} // namespace lexivault
