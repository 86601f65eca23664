// Times the searches of the main window on the shipped thesaurus: the root
// search with its list rebuild per entry, the synonym display of the
// largest root in both orders, the exact-word search of a synonym
// double-click, the whole-synonym pattern search and a font preview with
// every root listed. Each figure is the median of several runs; "+ layout"
// adds what the user waits for after the handler: the posted events and
// the lists' delayed layout, then one paint of each list's viewport. The
// verdict is taken on that full time.
//
// Usage: bench_search [runs [filter]]   (run from anywhere; it reads the
// data file from the Resources folder beside itself, like the program).
// With a filter only the root and synonym pattern searches whose label
// holds it run; the other cases always run. Pin it to one core
// (taskset -c N) for steadier figures on a busy machine.
#include "app/programconstants.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/isolation.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

#include <sched.h>
#include <unistd.h>

namespace {

struct Figure
{
    double handlerMs;
    double withLayoutMs;
    double fastestMs; // the fastest full run, for a feel of the spread
};

// Untimed runs before each case, so that caches, the allocator and the
// font engine are warm and the first run's one-off costs do not count.
constexpr int warmUpRuns = 3;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs what the event loop would run next: posted events (style and font
// changes among them) and the item views' delayed layout, then paints both
// lists once, which lays out whatever is still pending.
void settle(MainWindow &w)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    w.rootWidget->viewport()->repaint();
    w.synonymWidget->viewport()->repaint();
}

// `prepare` runs untimed before every run.
Figure measure(MainWindow &w, int runs, const std::function<void()> &prepare,
               const std::function<void()> &work)
{
    std::vector<double> handler;
    std::vector<double> total;
    for (int i = 0; i < warmUpRuns + runs; ++i) {
        prepare();
        settle(w);
        QElapsedTimer timer;
        timer.start();
        work();
        const qint64 afterHandler = timer.nsecsElapsed();
        settle(w);
        const qint64 afterLayout = timer.nsecsElapsed();
        if (i < warmUpRuns)
            continue;
        handler.push_back(double(afterHandler) / 1e6);
        total.push_back(double(afterLayout) / 1e6);
    }
    return {median(handler), median(total), *std::min_element(total.begin(), total.end())};
}

void setEntryQuietly(MainWindow &w, const QString &text)
{
    const QSignalBlocker blocker(w.lineEdit);
    w.lineEdit->setText(text);
}

// What the figures depend on: the cores, the cores this process may use
// (fewer when pinned with taskset) and the load of the machine.
void printMachine()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
    double load[3] = {-1, -1, -1};
    if (getloadavg(load, 3) < 0)
        load[0] = load[1] = load[2] = -1;
    std::printf("machine: %d cores online, %d usable by this process%s; load average %.2f %.2f %.2f\n",
                int(sysconf(_SC_NPROCESSORS_ONLN)), usable, usable == 1 ? " (pinned)" : "", load[0], load[1],
                load[2]);
}

// Cases whose label contains the filter text run; all of them without one.
bool wanted(const char *what, const QString &arg, const QString &filter)
{
    return filter.isEmpty()
        || QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(what), arg).contains(filter);
}

void print(const char *what, const QString &arg, const Figure &f, double targetMs, int rows)
{
    const QString label = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(what), arg);
    std::printf("%-52s %8.2f ms %10.2f ms %8.2f ms %6.0f ms  %-4s %7d\n", qPrintable(label), f.handlerMs,
                f.withLayoutMs, f.fastestMs, targetMs, f.withLayoutMs <= targetMs ? "ok" : "MISS", rows);
}

} // namespace

int main(int argc, char *argv[])
{
    // Never touch the real user's settings: the window reads and writes them.
    const QTemporaryDir home;
    if (!isolation::enterTemporaryHome(home))
        return 1;
    QApplication app(argc, argv);
    isolation::nameApplication();
    if (!QFileInfo::exists(lexivault::_lexivault_list)) {
        std::printf("bench_search: no data file at %s; nothing measured\n",
                    qPrintable(lexivault::_lexivault_list));
        return 0;
    }

    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 31;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    MainWindow w;
    w.show();
    QCoreApplication::processEvents();

    std::printf("data: %lld root lines, %lld distinct roots; %d runs per case after %d warm-up runs\n",
                static_cast<long long>(w.all_roots.size()), static_cast<long long>(w.roots.size()), runs,
                warmUpRuns);
    printMachine();
    std::printf("%-52s %11s %13s %11s %9s %-4s %7s\n", "case", "handler", "+ layout", "fastest", "target", "",
                "rows");

    const auto nothing = [] {};

    // Each search again on the list it left, then (for the wide ones) on a
    // list of one row, where every row is new.
    for (const char *entry : {"h", "ha", "hap", "happ", "*n", "*ness", "*", "", "zzz"}) {
        const QString text = QString::fromLatin1(entry);
        if (!wanted("root search", text, filter))
            continue;
        setEntryQuietly(w, text);
        const Figure f = measure(w, runs, nothing, [&] { w.on_LineEditChange(); });
        print("root search", text, f, 16, w.rootWidget->count());
    }
    // From a list of one row to a wide one (backspacing to an empty entry),
    // and from all roots to a narrow one (the first letter typed).
    const struct
    {
        const char *label;
        const char *before;
        std::initializer_list<const char *> entries;
    } transitions[] = {{"root search after \"zzz\",", "zzz", {"*n", "*", ""}},
                       {"root search after \"\",", "", {"h", "zzz"}}};
    for (const auto &transition : transitions) {
        for (const char *entry : transition.entries) {
            const QString text = QString::fromLatin1(entry);
            if (!wanted(transition.label, text, filter))
                continue;
            const auto before = [&] {
                setEntryQuietly(w, QString::fromLatin1(transition.before));
                w.on_LineEditChange();
                setEntryQuietly(w, text);
            };
            const Figure f = measure(w, runs, before, [&] { w.on_LineEditChange(); });
            print(transition.label, text, f, 16, w.rootWidget->count());
        }
    }

    // The root with the most synonyms.
    QString largest;
    qsizetype most = -1;
    for (qsizetype i = 0; i < w.all_roots.size(); ++i) {
        const QString root = w.all_roots.at(i);
        const qsizetype n = qsizetype(w.roots.value(root).size());
        if (n > most) {
            most = n;
            largest = root;
        }
    }
    for (const bool alphabetical : {false, true}) {
        w.alphaSort = alphabetical;
        const Figure f = measure(w, runs, nothing, [&] { w.show_synonyms(largest); });
        print(alphabetical ? "show_synonyms alphabetical" : "show_synonyms file order", largest, f, 16,
              w.synonymWidget->count());
    }
    w.alphaSort = false;

    {
        const QString word = QStringLiteral("glad");
        QListWidgetItem item(word);
        const Figure f = measure(w, runs, nothing, [&] { w.on_dblClickSyn(&item); });
        print("on_dblClickSyn", word, f, 16, w.rootWidget->count());
    }

    for (const char *entry : {"glad", "glad*", "*ing"}) {
        const QString text = QString::fromLatin1(entry);
        if (!wanted("find_roots_with_syn", text, filter))
            continue;
        setEntryQuietly(w, text);
        const Figure f = measure(w, runs, nothing, [&] { w.find_roots_with_syn(); });
        print("find_roots_with_syn", text, f, 20, w.rootWidget->count());
    }

    {
        // Every root listed; two fonts in turn, so that each run changes it.
        setEntryQuietly(w, QString());
        w.on_LineEditChange();
        const QFont fonts[]
            = {QFont(QStringLiteral("DejaVu Sans"), 13), QFont(QStringLiteral("DejaVu Serif"), 11)};
        int turn = 0;
        const Figure f = measure(w, runs, nothing, [&] { w.preview_font(fonts[turn++ % 2]); });
        print("preview_font, all roots listed", fonts[0].family(), f, 30, w.rootWidget->count());
    }
    return 0;
}
