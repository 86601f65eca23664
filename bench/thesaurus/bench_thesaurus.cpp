// Loads the shipped thesaurus and prints what the load costs: the time of
// decompression alone, the time of the whole load (read, decompress, check,
// index), their ratio, and the index's resident memory.
//
// Usage: bench_thesaurus [data file]   (default: the build tree's copy)
#include "thesaurus/thesaurusfile.h"
#include "thesaurus/thesaurusindex.h"
#include "thesaurus/xzdecoder.h"

#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lexivault;

namespace {

// Resident set size in bytes, from /proc/self/statm.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const QString path = argc > 1
        ? QString::fromLocal8Bit(argv[1])
        : QStringLiteral(LEXIVAULT_BUILD_RESOURCES "/mobyThesaurusSynSorted.txt.xz");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    const QByteArray compressed = file.readAll();
    file.close();

    // Memory first, in a fresh process state: resident size with the index
    // alive and every temporary of the load released, minus before.
    const qint64 before = residentBytes();
    lexivault::LoadedThesaurus loaded = lexivault::loadThesaurusFile(path);
    const qint64 after = residentBytes();
    if (!loaded.ok) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(loaded.error));
        return 1;
    }
    const qsizetype textBytes = lexivault::decompressXz(compressed).data.size();

    // Decompression alone and the whole load alternate, so that both see the
    // same machine load; the ratio is taken per pair.
    const int runs = 9;
    std::vector<double> decompressMs, loadMs, ratios;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        const lexivault::Decompressed d = lexivault::decompressXz(compressed);
        decompressMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!d.ok)
            return 1;
        timer.start();
        const lexivault::LoadedThesaurus l = lexivault::loadThesaurusFile(path);
        loadMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!l.ok)
            return 1;
        ratios.push_back(loadMs.back() / decompressMs.back());
    }

    const ThesaurusIndex &index = *loaded.index;
    const double dMs = median(decompressMs);
    const double lMs = median(loadMs);
    std::printf("data file:            %s (%lld bytes)\n", qPrintable(path), qlonglong(compressed.size()));
    std::printf("decompressed text:    %lld bytes\n", qlonglong(textBytes));
    std::printf("root lines:           %lld\n", qlonglong(index.rootLines().size()));
    std::printf("distinct roots:       %lld\n", qlonglong(index.rootCount()));
    std::printf("distinct texts:       %lld\n", qlonglong(index.textCount()));
    std::printf("root-synonym pairs:   %lld\n", qlonglong(index.pairCount()));
    std::printf("decompression alone:  %.1f ms (median of %d; min %.1f)\n", dMs, runs,
                *std::min_element(decompressMs.begin(), decompressMs.end()));
    std::printf("whole load:           %.1f ms (median of %d; min %.1f)\n", lMs, runs,
                *std::min_element(loadMs.begin(), loadMs.end()));
    std::printf(
        "load / decompression: %.3f (median of the %d pairs; ratio of the minima %.3f; target <= 1.3)\n",
        median(ratios), runs,
        *std::min_element(loadMs.begin(), loadMs.end())
            / *std::min_element(decompressMs.begin(), decompressMs.end()));
    std::printf("index memory:         %.2f MB resident (%.3f x the text; target <= 1.3)\n",
                double(after - before) / 1e6, double(after - before) / double(textBytes));
    return 0;
}
