#include "mainwindow/mainwindow.h"

#include "app/debugtrace.h"
#include "thesaurus/casefold.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>

#include <unicode/uchar.h>

using namespace lexivault;

namespace {

const QString nothingFound = QStringLiteral("[nothing found]");

// A capital anywhere makes the whole pattern case-sensitive. The Unicode
// Uppercase property is wider than the Lu category (it also covers, for
// instance, Roman numerals and circled capitals).
bool hasUppercase(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        if (u_isUUppercase(UChar32(c)))
            return true;
    }
    return false;
}

// Equality of case foldings, where `folded` is already folded. Most roots
// are ASCII, whose folding is plain lower case and keeps the length, so
// only the others are folded.
bool foldsTo(const QString &text, const QString &folded)
{
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = p[i].unicode() < 0x80;
    if (!ascii)
        return foldCase(text) == folded;
    if (n != folded.size())
        return false;
    const QChar *q = folded.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if ((c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) != q[i].unicode())
            return false;
    }
    return true;
}

// Matches subjects against a pattern built by glob_to_re. The regular
// expression engine costs a few hundred nanoseconds a call, which over
// every text of the thesaurus is more than a keystroke may take, so the
// common case is matched directly: a wildcard text of the kind the
// entry's validator lets through (ASCII letters, "-", space, "*", "?")
// against a subject of printable ASCII. There "?" and "*" become "." and
// ".*", which match any character (the subject holds no line end), and
// the letters match as PCRE matches ASCII letters, in either case unless
// the text holds a capital. Everything else goes to the engine.
class GlobMatcher
{
public:
    // `whole`: the pattern was built from `glob` + "$".
    GlobMatcher(const QString &glob, bool whole, const QRegularExpression &pattern)
        : m_pattern(pattern),
          m_caseless(pattern.patternOptions().testFlag(QRegularExpression::CaseInsensitiveOption)),
          m_plain(isPlainGlob(glob))
    {
        m_pattern.optimize();
        // Matching a start of the subject is matching all of it with a
        // trailing "*".
        m_glob = whole ? glob : glob + QLatin1Char('*');
    }

    bool matches(QStringView subject) const
    {
        if (m_plain && isPrintableAscii(subject))
            return globMatches(subject);
        return m_pattern
            .match(subject, 0, QRegularExpression::NormalMatch,
                   QRegularExpression::DontCheckSubjectStringMatchOption)
            .hasMatch();
    }

private:
    static bool isPlainGlob(QStringView glob)
    {
        for (const QChar c : glob) {
            const char16_t u = c.unicode();
            if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'-' || u == u' ' || u == u'*'
                  || u == u'?'))
                return false;
        }
        return true;
    }

    static bool isPrintableAscii(QStringView text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                return false;
        }
        return true;
    }

    static char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

    bool sameLetter(char16_t globChar, char16_t subjectChar) const
    {
        return m_caseless ? lowerAscii(globChar) == lowerAscii(subjectChar) : globChar == subjectChar;
    }

    // The whole subject against the whole wildcard text, backtracking only
    // to the last "*".
    bool globMatches(QStringView subject) const
    {
        const QChar *g = m_glob.constData();
        const qsizetype gn = m_glob.size();
        const QChar *s = subject.data();
        const qsizetype sn = subject.size();
        qsizetype gi = 0;
        qsizetype si = 0;
        qsizetype star = -1;
        qsizetype resume = 0;
        while (si < sn) {
            if (gi < gn && g[gi] == QLatin1Char('*')) {
                star = gi++;
                resume = si;
            } else if (gi < gn
                       && (g[gi] == QLatin1Char('?') || sameLetter(g[gi].unicode(), s[si].unicode()))) {
                ++gi;
                ++si;
            } else if (star >= 0) {
                gi = star + 1;
                si = ++resume;
            } else {
                return false;
            }
        }
        while (gi < gn && g[gi] == QLatin1Char('*'))
            ++gi;
        return gi == gn;
    }

    QRegularExpression m_pattern;
    QString m_glob;
    bool m_caseless;
    bool m_plain;
};

// The rows of a rebuilt root list and which of them equal the reference
// text under case folding, in list order.
struct RootRows
{
    QStringList texts;
    QList<int> equalRows;
};

// Fills the root list in one batch, then makes every equal row current,
// visible and selected in turn, as adding them one at a time would: each
// selection still reaches the root list's selection handler, and with a
// single-selection list the last equal row is the one that stays.
void showRootRows(QListWidget *list, const RootRows &rows)
{
    list->addItems(rows.texts);
    for (const int row : rows.equalRows) {
        QListWidgetItem *item = list->item(row);
        list->setCurrentItem(item);
        list->scrollToItem(item);
        item->setSelected(true);
    }
}

} // namespace

QRegularExpression MainWindow::glob_to_re(const QString &glob_text) const
{
    QString pattern = glob_text;
    pattern.replace(QLatin1Char('?'), QLatin1Char('.'));
    pattern.replace(QLatin1Char('*'), QLatin1String(".*"));
    const QRegularExpression::PatternOptions options = hasUppercase(glob_text)
        ? QRegularExpression::NoPatternOption
        : QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QLatin1Char('^') + pattern, options);
}

// The root list is rebuilt from scratch on every keystroke.
void MainWindow::on_LineEditChange()
{
    _DBG(QStringLiteral("on_LineEditChange called"));
    rootWidget->clear();
    synonymWidget->clear();

    const QString entry = lineEdit->text();
    dupLabel->setText(entry);
    const QString entryFold = foldCase(entry);
    const QRegularExpression pattern = glob_to_re(entry);
    // Text the program put into the entry can be a broken expression; the
    // search then just finds nothing, without the marker.
    if (!pattern.isValid())
        return;
    const GlobMatcher matcher(entry, false, pattern);

    RootRows rows;
    for (const QString &root : root_texts()) {
        if (!matcher.matches(root))
            continue;
        if (foldsTo(root, entryFold))
            rows.equalRows.append(int(rows.texts.size()));
        rows.texts.append(root);
    }
    showRootRows(rootWidget, rows);

    if (rootWidget->count() == 1) {
        QListWidgetItem *only = rootWidget->item(0);
        only->setSelected(true);
        show_synonyms(only->text());
    } else if (rootWidget->count() == 0) {
        rootWidget->addItem(nothingFound);
        synonymWidget->addItem(nothingFound);
    }
}

void MainWindow::show_all_roots()
{
    const QList<QListWidgetItem *> selected = rootWidget->selectedItems();
    const QString reference = selected.size() == 1 ? selected.first()->text() : lineEdit->text();
    const QString referenceFold = foldCase(reference);

    rootWidget->clear();
    synonymWidget->clear();

    RootRows rows;
    rows.texts = root_texts();
    for (int row = 0; row < rows.texts.size(); ++row) {
        if (foldsTo(rows.texts.at(row), referenceFold))
            rows.equalRows.append(row);
    }
    showRootRows(rootWidget, rows);

    lineEdit->selectAll();
}

std::optional<std::vector<bool>> MainWindow::texts_matching_whole(const ThesaurusIndex &index,
                                                                  const QString &glob) const
{
    const QRegularExpression pattern = glob_to_re(glob + QLatin1Char('$'));
    if (!pattern.isValid())
        return std::nullopt;
    const GlobMatcher matcher(glob, true, pattern);
    // Each distinct text once, in handle order, which is also the order the
    // texts lie in memory.
    std::vector<bool> matching(size_t(index.textCount()));
    for (qsizetype id = 0; id < index.textCount(); ++id)
        matching[size_t(id)] = matcher.matches(index.text(TextId(id)));
    return matching;
}

const QStringList &MainWindow::root_texts() const
{
    if (root_texts_index_ != all_roots.index() || root_texts_.size() != all_roots.size()) {
        // Deep copies: the index's own texts lie scattered among the
        // synonyms, and touching them costs a cache miss each.
        QStringList copies;
        copies.reserve(all_roots.size());
        for (qsizetype line = 0; line < all_roots.size(); ++line) {
            const QString root = all_roots.at(line);
            copies.append(QString(root.constData(), root.size()));
        }
        root_texts_ = std::move(copies);
        root_texts_index_ = all_roots.index();
    }
    return root_texts_;
}
