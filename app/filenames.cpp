/*
 * Turns a file name as typed into an absolute path with its links followed. The steps run in a
 * fixed order: variables, tilde, working directory, links. Variables come first because a value
 * may itself begin with "~" or "/", and the walk over links comes last because it needs an
 * absolute path.
 */
#include "app/filenames.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <pwd.h>
#include <unistd.h>

namespace lexivault {

namespace {

bool isNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

// "$NAME" and "${NAME}"; a substituted value is not scanned again.
QString expandVariables(const QString &in)
{
    QString out;
    out.reserve(in.size());
    qsizetype i = 0;
    while (i < in.size()) {
        const QChar c = in.at(i);
        // A "$" at the very end has no name after it and is copied like an ordinary character.
        if (c != QLatin1Char('$') || i + 1 >= in.size()) {
            out += c;
            ++i;
            continue;
        }
        QString name;
        qsizetype end = i + 1;
        if (in.at(i + 1) == QLatin1Char('{')) {
            const qsizetype close = in.indexOf(QLatin1Char('}'), i + 2);
            // Without a closing brace only the "$" is copied and the scan goes on behind it, so in
            // "${A$B" the "$B" is still expanded.
            if (close < 0) {
                out += c;
                ++i;
                continue;
            }
            name = in.mid(i + 2, close - i - 2);
            end = close + 1;
        } else {
            while (end < in.size() && isNameChar(in.at(end)))
                ++end;
            name = in.mid(i + 1, end - i - 1);
        }
        const QByteArray key = name.toLocal8Bit();
        // A variable that is set but empty expands to nothing. An empty name, as in "${}" or "$/",
        // is kept as written.
        if (!name.isEmpty() && qEnvironmentVariableIsSet(key.constData()))
            out += qEnvironmentVariable(key.constData());
        else
            out += in.mid(i, end - i);
        i = end;
    }
    return out;
}

QString accountHome(const passwd *pw)
{
    return pw && pw->pw_dir ? QString::fromLocal8Bit(pw->pw_dir) : QString();
}

QString expandTilde(const QString &in)
{
    if (!in.startsWith(QLatin1Char('~')))
        return in;
    qsizetype slash = in.indexOf(QLatin1Char('/'));
    if (slash < 0)
        slash = in.size();
    // For "~ann/x" `slash` is 4, `user` is "ann" and "/x" is kept for the end. A bare "~" gives an
    // empty `user`, which means the current account.
    const QString user = in.mid(1, slash - 1);
    QString home;
    if (user.isEmpty()) {
        home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            home = accountHome(::getpwuid(::getuid()));
    } else {
        home = accountHome(::getpwnam(user.toLocal8Bit().constData()));
    }
    // An unknown user leaves the text as it is, and _std_file_name() then treats it as a relative
    // name.
    if (home.isEmpty())
        return in;
    return home + in.mid(slash);
}

// The link's text as stored. QFileInfo::symLinkTarget() tidies ".." away
// by text alone, which goes wrong when the component before it is itself a
// link, so the target is walked component by component instead.
QString linkText(const QString &link)
{
    const QByteArray native = QFile::encodeName(link);
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    // readlink() adds no closing null byte, so the text's length comes from its return value.
    const ssize_t n = ::readlink(native.constData(), buffer.data(), size_t(buffer.size()));
    if (n <= 0)
        return QString();
    return QFile::decodeName(buffer.left(n));
}

// Like realpath(), but components that do not exist are kept as written.
QString resolvePath(const QString &absolute)
{
    QStringList pending = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Reversed so that the next component is taken from the end, where a link's own components can
    // be pushed in front of the rest. If /a/l links to /x/y, "/a/l/../c" leads to x, y, then ".."
    // drops y, and the result is /x/c, not /a/c.
    std::reverse(pending.begin(), pending.end());
    QStringList resolved;
    int linksFollowed = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeLast();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // At the root ".." has nothing to remove and stays at the root.
            if (!resolved.isEmpty())
                resolved.removeLast();
            continue;
        }
        const QString candidate = QLatin1Char('/') + (resolved + QStringList(part)).join(QLatin1Char('/'));
        // The limit ends a cycle of links; after 40 of them, further links are kept as plain
        // names.
        if (linksFollowed < 40 && QFileInfo(candidate).isSymLink()) {
            const QString target = linkText(candidate);
            if (!target.isEmpty()) {
                ++linksFollowed;
                // A relative target continues from the link's folder, which
                // `resolved` still names; an absolute one from the root.
                if (target.startsWith(QLatin1Char('/')))
                    resolved.clear();
                QStringList targetParts = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
                std::reverse(targetParts.begin(), targetParts.end());
                pending += targetParts;
                continue;
            }
        }
        resolved += part;
    }
    return QLatin1Char('/') + resolved.join(QLatin1Char('/'));
}

} // namespace

QString _std_file_name(const QString &fn)
{
    if (fn == QLatin1String("-"))
        return fn;
    QString name = expandTilde(expandVariables(fn));
    if (!QDir::isAbsolutePath(name))
        name = QDir::currentPath() + QLatin1Char('/') + name;
    return resolvePath(name);
}

} // namespace lexivault
