// Builds the shipped thesaurus data file: the Moby thesaurus with each root's
// synonyms reordered by spoken-English word frequency and the roots in
// alphabetical order, xz-compressed in blocks.

#include "makedata/rankedthesaurus.h"
#include "makedata/synonymranking.h"
#include "xzencode/xzencode.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <thread>

namespace {

// Runs as one straight pipeline: the command line is parsed, the frequency list is read and
// parsed, the thesaurus source is read and ranked against it, and the ranked text is compressed
// and written. Each step hands back an empty optional or false on failure and puts the reason in a
// shared error string, which main passes to fail() to end the run with exit code 1. The output
// path is touched only by the last step, so a failure in any earlier one leaves it alone.
std::optional<QByteArray> readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open \"%1\": %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray data = file.readAll();
    // readAll() has no failure result of its own: after a read error it returns whatever bytes it
    // got, so only the file's error state tells a partial read from a full one. An empty file
    // passes and gives an empty array, not nullopt.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return data;
}

// Written through a temporary file, so a failed run leaves the old data file.
bool writeFile(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    // The order matters: commit() is what puts the temporary file in place of the target, and it
    // is reached only when every byte was accepted. On an earlier failure the QSaveFile is
    // destroyed uncommitted, which discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Returns the exit code so that main can report and leave in one statement.
int fail(const QString &message)
{
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lexivault_makedata"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reorders each root's synonyms of a thesaurus by word frequency, most common first,\n"
                       "sorts the roots alphabetically, and writes the result xz-compressed."));
    parser.addHelpOption();
    const QCommandLineOption wordsOption(
        QStringLiteral("words"), QStringLiteral("Thesaurus source, one \"root,synonym,...\" line per root."),
        QStringLiteral("file"));
    const QCommandLineOption frequenciesOption(
        QStringLiteral("frequencies"),
        QStringLiteral("Frequency list, a JSON array of {\"word\", \"count\"}."), QStringLiteral("file"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"), QStringLiteral("The .xz data file to write."), QStringLiteral("file"));
    parser.addOptions({wordsOption, frequenciesOption, outputOption});
    // Handles --help and malformed options by itself and exits the process there, so the checks
    // below see only a command line that parsed.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    for (const QCommandLineOption &option : {wordsOption, frequenciesOption, outputOption}) {
        if (!parser.isSet(option))
            return fail(QStringLiteral("--%1 is required").arg(option.names().first()));
    }

    QString error;
    const std::optional<QByteArray> json = readFile(parser.value(frequenciesOption), &error);
    if (!json)
        return fail(error);
    const std::optional<makedata::WordFrequencies> frequencies
        = makedata::WordFrequencies::fromJson(*json, &error);
    if (!frequencies)
        return fail(QStringLiteral("%1: %2").arg(parser.value(frequenciesOption), error));

    const std::optional<QByteArray> source = readFile(parser.value(wordsOption), &error);
    if (!source)
        return fail(error);
    const std::optional<makedata::RankedThesaurus> ranked
        = makedata::rankThesaurus(*source, *frequencies, &error);
    if (!ranked)
        return fail(QStringLiteral("%1: %2").arg(parser.value(wordsOption), error));

    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1,
    // keeps 4 as 4 and cuts 32 to 8.
    const quint32 threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const std::optional<QByteArray> xz
        = xzencode::compressXz(ranked->text, makedata::dataFileXzOptions(threads), &error);
    if (!xz)
        return fail(error);
    if (!writeFile(parser.value(outputOption), *xz, &error))
        return fail(error);

    QTextStream(stdout) << parser.value(outputOption) << ": " << ranked->roots << " roots, " << ranked->pairs
                        << " pairs, " << ranked->text.size() << " bytes of text, " << xz->size()
                        << " bytes compressed (" << frequencies->size() << " words, corpus of "
                        << frequencies->corpusSize() << ")" << Qt::endl;
    return 0;
}
