#include "mainwindow/mainwindow.h"

#include "app/filenames.h"
#include "app/programconstants.h"
#include "thesaurus/thesaurusfile.h"

using namespace lexivault;

void MainWindow::read_thesaurus()
{
    const QString &path = _lexivault_list;
    // Only the compressed size is bounded; show_error with its exit flag
    // does not come back.
    if (exceedsReadLimit(path, READ_MAX)) {
        show_error(tooLargeMessage(path.toHtmlEscaped(), READ_MAX), true);
        return;
    }
    const LoadedThesaurus loaded = loadThesaurusFile(path);
    if (!loaded.ok) {
        // The box shows rich text; the path and the system's words go in escaped.
        show_error(unreadableMessage(_std_file_name(path).toHtmlEscaped(), loaded.error.toHtmlEscaped()),
                   true);
        return;
    }
    // The three views share one index, so every text is held once.
    roots = SynonymMap(loaded.index, false);
    rootsAlphaSyn = SynonymMap(loaded.index, true);
    all_roots = RootList(loaded.index);
    on_LineEditChange();
}
