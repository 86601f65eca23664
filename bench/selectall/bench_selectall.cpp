// Times Select All of the synonym list against selecting the same rows one
// by one, on the synonym list of the root with the most synonyms. With the
// shipped data file beside the program (in <its folder>/Resources) the list
// is the real window's, filled as the program fills it, and the row-by-row
// case runs the window's selection handler for every row as it would in
// use. Without the data file a bare list of generated words stands in.
// Each figure is the median of several runs; "+ paint" adds the event
// processing that repaints the list.
//
// Usage: bench_selectall [runs]
#include "app/programconstants.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/isolation.h"
#include "widgets/selectAllQList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Figure
{
    double callMs = 0;
    double paintedMs = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// `reset` runs untimed before every run.
Figure measure(int runs, const std::function<void()> &reset, const std::function<void()> &work)
{
    std::vector<double> call, painted;
    for (int i = 0; i < runs; ++i) {
        reset();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        work();
        call.push_back(double(t.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
        painted.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return {median(call), median(painted)};
}

void selectRowByRow(QListWidget *list)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSelected(true);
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

    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 25;

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QListWidget> bareList;
    QListWidget *list = nullptr;
    std::function<void()> selectAll;
    QString what;

    if (QFileInfo::exists(lexivault::_lexivault_list)) {
        window = std::make_unique<MainWindow>();
        QString largest;
        qsizetype most = -1;
        for (qsizetype i = 0; i < window->all_roots.size(); ++i) {
            const QString root = window->all_roots.at(i);
            const qsizetype n = qsizetype(window->roots.value(root).size());
            if (n > most) {
                most = n;
                largest = root;
            }
        }
        window->show_synonyms(largest);
        window->show();
        list = window->synonymWidget;
        selectAll = [w = window.get()] { w->selectAll(); };
        what = QStringLiteral("synonyms of \"%1\" in the window").arg(largest);
    } else {
        std::printf("no data file at %s: using generated words\n", qPrintable(lexivault::_lexivault_list));
        bareList = std::make_unique<QListWidget>();
        bareList->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (int i = 0; i < 1500; ++i)
            bareList->addItem(QStringLiteral("word %1").arg(i));
        bareList->resize(300, 400);
        bareList->show();
        list = bareList.get();
        selectAll = [list] { selectAllQList::selectAll(list); };
        what = QStringLiteral("generated words in a bare list");
    }
    QCoreApplication::processEvents();

    const auto clear = [list] { list->clearSelection(); };
    const Figure fast = measure(runs, clear, selectAll);
    const Figure slow = measure(runs, clear, [list] { selectRowByRow(list); });
    if (int(list->selectedItems().size()) != list->count())
        std::fprintf(stderr, "warning: not every row ended up selected\n");

    std::printf("%s: %d rows, %d runs per case (median)\n", qPrintable(what), list->count(), runs);
    std::printf("%-22s %12s %12s\n", "case", "call ms", "+ paint ms");
    std::printf("%-22s %12.3f %12.3f\n", "Select All", fast.callMs, fast.paintedMs);
    std::printf("%-22s %12.3f %12.3f\n", "row by row", slow.callMs, slow.paintedMs);
    std::printf("%-22s %12.1f %12.1f\n", "ratio (row / all)", slow.callMs / std::max(fast.callMs, 1e-6),
                slow.paintedMs / std::max(fast.paintedMs, 1e-6));
    return 0;
}
