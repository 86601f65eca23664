#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <optional>

namespace lexivault {

// True when a character of `text` has the Unicode property Uppercase, which
// is wider than the Lu category (it also covers Roman numerals and circled
// capitals). One such character makes a wildcard search case-sensitive.
bool hasUppercase(QStringView text);

// The entry's wildcard text as a regular expression anchored at the start:
// "?" becomes ".", "*" becomes ".*", and nothing else is escaped, so any
// other expression syntax keeps its meaning. Case-insensitive unless the
// text holds a capital. The result may be invalid for text that did not
// pass the entry's validator.
QRegularExpression globToRegularExpression(const QString &globText);

// Matches subjects against what globToRegularExpression makes of a wildcard
// text. The expression engine costs a few hundred nanoseconds a call, which
// over every text of the thesaurus is more than a keystroke may take, so
// the common case is matched directly: a wildcard text of the kind the
// entry's validator lets through (ASCII letters, "-", space, "*", "?")
// against a subject of printable ASCII. Everything else goes to the engine.
// Such a text always forms a valid expression, so the engine's pattern is
// compiled only when a subject first needs it: compiling (with its JIT
// step) takes as long as matching every root directly.
class GlobMatcher
{
public:
    enum class Extent {
        Start, // the pattern needs to match a start of the subject
        Whole, // "$" is appended to the text: the whole subject must match
    };

    GlobMatcher(const QString &globText, Extent extent);

    // False when the expression is invalid; such a matcher matches nothing.
    bool isValid() const { return m_valid; }
    bool matches(QStringView subject) const;

private:
    bool globMatches(QStringView subject) const;
    bool engineMatches(QStringView subject) const;

    QString m_expressionText; // the text globToRegularExpression is given
    mutable std::optional<QRegularExpression> m_pattern;
    QString m_glob;
    bool m_valid;
    bool m_caseless;
    bool m_plain;
    bool m_matchesAll;
    // Of a plain text: how many characters other than "*" it holds (each
    // takes exactly one character of the subject, one or two UTF-16 code
    // units), whether it holds a "*" at all once extended to a start
    // match, and whether it is one "*" followed by no other.
    qsizetype m_fixedChars = 0;
    bool m_hasStar = false;
    bool m_starThenFixed = false;
};

} // namespace lexivault
