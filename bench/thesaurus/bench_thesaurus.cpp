// Loads the shipped thesaurus and prints what the load costs: a one-thread
// decode of the file, the threaded decode, the whole load (read, decode,
// check, index) and their ratio, measured in alternating rounds, and the
// index's resident memory. Run it also on one core:
//   taskset -c 0 bench_thesaurus
//
// Usage: bench_thesaurus [data file]   (default: the build tree's copy)
#include "thesaurus/loadthreads.h"
#include "thesaurus/thesaurusfile.h"
#include "thesaurus/thesaurusindex.h"
#include "thesaurus/utf8check.h"
#include "thesaurus/xzdecoder.h"

#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <thread>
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

double minimum(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

Decompressed decode(const QByteArray &compressed, int threads, qsizetype window = XzDecodeOptions().window)
{
    XzDecodeOptions options;
    options.threads = threads;
    options.window = window;
    return decompressXz(compressed, std::numeric_limits<qsizetype>::max(), options);
}

// Milliseconds of one run of `make`. What it made is released after the
// clock stops: the program keeps what it loads, and freeing it is no part
// of the wait. A result that fails `ok` ends the program.
template<typename Make, typename Ok> double timed(Make &&make, Ok &&ok)
{
    QElapsedTimer timer;
    timer.start();
    const auto made = make();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!ok(made)) {
        std::fprintf(stderr, "a run failed\n");
        std::exit(1);
    }
    return ms;
}

const char *verdict(bool ok)
{
    return ok ? "ok" : "MISS";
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
    const int cores = usableCores();

    // Memory first, in a fresh process state: resident size with the index
    // alive and every temporary of the load released, minus before.
    const qint64 before = residentBytes();
    LoadedThesaurus loaded = loadThesaurusFile(path);
    const qint64 after = residentBytes();
    if (!loaded.ok) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(loaded.error));
        return 1;
    }
    const QByteArray text = decode(compressed, 1).data;

    // The one-thread decode and the whole load alternate, so that both see
    // the same machine load; the ratio is taken per round. The parts of the
    // load are timed in the same rounds.
    const int rounds = 11;
    const auto decoded = [](const Decompressed &d) { return d.ok; };
    std::vector<double> oneThreadMs, threadedMs, checkMs, indexMs, loadMs, ratios;
    for (int i = 0; i < rounds; ++i) {
        oneThreadMs.push_back(timed([&] { return decode(compressed, 1); }, decoded));
        loadMs.push_back(
            timed([&] { return loadThesaurusFile(path); }, [](const LoadedThesaurus &l) { return l.ok; }));
        ratios.push_back(loadMs.back() / oneThreadMs.back());
        threadedMs.push_back(timed([&] { return decode(compressed, cores); }, decoded));
        checkMs.push_back(timed([&] { return findInvalidUtf8(text); }, [](const auto &bad) { return !bad; }));
        indexMs.push_back(timed([&] { return ThesaurusIndex::fromUtf8(text, cores); },
                                [](const ThesaurusIndex &index) { return index.textCount() > 0; }));
    }

    const ThesaurusIndex &index = *loaded.index;
    const double ratio = median(ratios);
    const double target = cores > 1 ? 0.8 : 1.3;
    std::printf("cores:                %d usable (%u in the machine)\n", cores,
                std::thread::hardware_concurrency());
    std::printf("data file:            %s (%lld bytes)\n", qPrintable(path), qlonglong(compressed.size()));
    std::printf("decompressed text:    %lld bytes\n", qlonglong(text.size()));
    std::printf("root lines:           %lld\n", qlonglong(index.rootLines().size()));
    std::printf("distinct roots:       %lld\n", qlonglong(index.rootCount()));
    std::printf("distinct texts:       %lld\n", qlonglong(index.textCount()));
    std::printf("root-synonym pairs:   %lld\n", qlonglong(index.pairCount()));
    std::printf("one-thread decode:    %.1f ms (median of %d; min %.1f)\n", median(oneThreadMs), rounds,
                minimum(oneThreadMs));
    std::printf("threaded decode:      %.1f ms (median; min %.1f; %d threads)\n", median(threadedMs),
                minimum(threadedMs), cores);
    std::printf("UTF-8 check:          %.1f ms (median)\n", median(checkMs));
    std::printf("index build:          %.1f ms (median; min %.1f; %d threads)\n", median(indexMs),
                minimum(indexMs), cores);
    std::printf("whole load:           %.1f ms (median of %d; min %.1f)\n", median(loadMs), rounds,
                minimum(loadMs));
    std::printf("load / one-thread decode: %.3f (median of the %d rounds; ratio of the minima %.3f; "
                "target <= %.1f on %s) %s\n",
                ratio, rounds, minimum(loadMs) / minimum(oneThreadMs), target,
                cores > 1 ? "several cores" : "one core", verdict(ratio <= target));
    const double memory = double(after - before) / double(text.size());
    std::printf("index memory:         %.2f MB resident (%.3f x the text; target <= 1.3) %s\n",
                double(after - before) / 1e6, memory, verdict(memory <= 1.3));

    if (cores > 1) {
        std::printf("threaded decode by output window (median of 5):");
        for (const qsizetype window : {qsizetype(16) << 10, qsizetype(64) << 10, qsizetype(256) << 10,
                                       qsizetype(1) << 20, qsizetype(8) << 20}) {
            std::vector<double> ms;
            for (int i = 0; i < 5; ++i)
                ms.push_back(timed([&] { return decode(compressed, cores, window); }, decoded));
            std::printf(" %lld KiB %.1f ms;", qlonglong(window >> 10), median(ms));
        }
        std::printf("\n");
    }
    return 0;
}
