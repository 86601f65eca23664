#include "thesaurus/globpattern.h"

#include "thesaurus/casefold.h"

#include <QtGlobal>

#include <algorithm>

#include <unicode/uchar.h>

namespace lexivault {

namespace {

bool isPlainGlob(QStringView glob)
{
    for (const QChar c : glob) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'-' || u == u' ' || u == u'*'
              || u == u'?'))
            return false;
    }
    return true;
}

// No line end, so "." matches every character of such a subject.
bool isPrintableAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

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

QRegularExpression globToRegularExpression(const QString &globText)
{
    QString pattern = globText;
    pattern.replace(QLatin1Char('?'), QLatin1Char('.'));
    pattern.replace(QLatin1Char('*'), QLatin1String(".*"));
    const QRegularExpression::PatternOptions options = hasUppercase(globText)
        ? QRegularExpression::NoPatternOption
        : QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QLatin1Char('^') + pattern, options);
}

GlobMatcher::GlobMatcher(const QString &globText, Extent extent)
    : m_expressionText(extent == Extent::Whole ? globText + QLatin1Char('$') : globText), m_valid(true),
      m_caseless(!hasUppercase(globText)), m_plain(isPlainGlob(globText)),
      // "^" and ".*" match at the start of any subject, a line end
      // included, so such a search need not read the subjects at all.
      m_matchesAll(extent == Extent::Start && std::all_of(globText.cbegin(), globText.cend(), [](QChar c) {
                       return c == QLatin1Char('*');
                   }))
{
    // Letters, "-", space, "." and ".*" always form a valid expression;
    // any other text is compiled now to learn whether it is one.
    if (!m_plain) {
        m_pattern = globToRegularExpression(m_expressionText);
        m_valid = m_pattern->isValid();
        if (m_valid)
            m_pattern->optimize();
    }
    // Matching a start of the subject is matching all of it with a
    // trailing "*".
    m_glob = extent == Extent::Whole ? globText : globText + QLatin1Char('*');
    const qsizetype stars = m_glob.count(QLatin1Char('*'));
    m_fixedChars = m_glob.size() - stars;
    m_hasStar = stars > 0;
    m_starThenFixed = stars == 1 && m_glob.startsWith(QLatin1Char('*'));
}

bool GlobMatcher::matches(QStringView subject) const
{
    if (!m_valid)
        return false;
    if (m_matchesAll)
        return true;
    if (m_plain) {
        // Lengths alone rule most subjects out, before any character is
        // read: the subject has as many characters as the text has fixed
        // ones (or more, with a "*"), each of one or two code units.
        const qsizetype n = subject.size();
        if (n < m_fixedChars || (!m_hasStar && n > 2 * m_fixedChars))
            return false;
        if (isPrintableAscii(subject))
            return globMatches(subject);
    }
    return engineMatches(subject);
}

bool GlobMatcher::engineMatches(QStringView subject) const
{
    if (!m_pattern) {
        m_pattern = globToRegularExpression(m_expressionText);
        m_pattern->optimize();
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return m_pattern
        ->matchView(subject, 0, QRegularExpression::NormalMatch,
                    QRegularExpression::DontCheckSubjectStringMatchOption)
        .hasMatch();
#else
    return m_pattern
        ->match(subject, 0, QRegularExpression::NormalMatch,
                QRegularExpression::DontCheckSubjectStringMatchOption)
        .hasMatch();
#endif
}

// The whole subject against the whole wildcard text, backtracking only to
// the last "*". The letters compare as PCRE compares ASCII letters: in
// either case unless the text holds a capital.
bool GlobMatcher::globMatches(QStringView subject) const
{
    const QChar *g = m_glob.constData();
    const qsizetype gn = m_glob.size();
    const QChar *s = subject.data();
    const qsizetype sn = subject.size();
    const auto sameLetter = [this](char16_t globChar, char16_t subjectChar) {
        return m_caseless ? asciiLower(globChar) == asciiLower(subjectChar) : globChar == subjectChar;
    };
    // "*" and then only fixed characters: just the subject's end can match.
    if (m_starThenFixed) {
        const qsizetype tail = gn - 1;
        if (sn < tail)
            return false;
        for (qsizetype i = 0; i < tail; ++i) {
            const char16_t gc = g[1 + i].unicode();
            if (gc != u'?' && !sameLetter(gc, s[sn - tail + i].unicode()))
                return false;
        }
        return true;
    }
    qsizetype gi = 0;
    qsizetype si = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (si < sn) {
        if (gi < gn && g[gi] == QLatin1Char('*')) {
            star = gi++;
            resume = si;
        } else if (gi < gn && (g[gi] == QLatin1Char('?') || sameLetter(g[gi].unicode(), s[si].unicode()))) {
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

} // namespace lexivault
