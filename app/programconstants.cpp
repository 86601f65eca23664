/*
 * Holds the program's string constants as fields of one static record, which the public names
 * refer to by const reference. initProgramConstants() fills the record from the build constants,
 * the home directory and the executable's folder, with small functions deriving names and paths.
 * Until it has run the constants read as empty.
 */
#include "app/programconstants.h"

#include "app/buildconstants.h"
#include "app/executablepath.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace lexivault {

namespace {

struct Constants
{
    QString rcsId;
    Identity identity;
    QString author;
    QString domain;
    QString email;
    QString url;
    QString homePath;
    QString logFile;
    QString baseDir;
    QString iconFile;
    QString thesaurusFile;
    QString resourcesDir;
    QString dataFile;
    QString rogetUrl;
    QString validatorPattern;
};

// Built on the first call, so the references below have a live object to bind to during static
// initialisation.
Constants &constants()
{
    static Constants c;
    return c;
}

} // namespace

// Each reference is tied to a field, not to the value it had at the time, so later assignments
// show through. The record must therefore never be replaced by another object.
const QString &_RCS_ID = constants().rcsId;
const QString &_a = constants().identity.a;
const QString &_v = constants().identity.v;
const QString &_d = constants().identity.d;
const QString &_app_name = constants().identity.appName;
const QString &_release = constants().identity.release;
const QString &_author = constants().author;
const QString &_domain = constants().domain;
const QString &_email = constants().email;
const QString &_URL = constants().url;
const QString &_date = constants().identity.date;
const QString &_q_home_path = constants().homePath;
const QString &logfile = constants().logFile;
const QString &basedir = constants().baseDir;
const QString &_iconFile = constants().iconFile;
const QString &_thesaurus_file = constants().thesaurusFile;
const QString &resourcesdir = constants().resourcesDir;
const QString &_lexivault_list = constants().dataFile;
const QString &roget_url = constants().rogetUrl;
const QString &_pat = constants().validatorPattern;

// Splitting at white space numbers the tokens from 0 for "$Id:"; the name is 1, the version 2, the
// date 3 and the tag 9.
Identity deriveIdentity(const QString &rcsId)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList tokens = rcsId.split(whiteSpace, Qt::SkipEmptyParts);
    // A missing token reads as an empty string, so a short identifier gives empty fields and no
    // access out of range.
    const auto token = [&tokens](int i) { return i < tokens.size() ? tokens.at(i) : QString(); };

    Identity id;
    id.a = token(1);
    id.v = token(2);
    id.d = token(3);

    // Leading dots belong to the name, not to an extension.
    qsizetype firstNonDot = 0;
    while (firstNonDot < id.a.size() && id.a.at(firstNonDot) == QLatin1Char('.'))
        ++firstNonDot;
    const qsizetype lastDot = id.a.lastIndexOf(QLatin1Char('.'));
    // In "Lexivault.cpp,v" the last dot is at 9, which leaves "Lexivault". In ".profile" it is at
    // 0, before the first other character at 1, so the name stays whole.
    id.appName = lastDot > firstNonDot ? id.a.left(lastDot) : id.a;

    // "Release1dot4" becomes "release1dot4", then "1dot4", then "1.4". Lower case comes first so
    // that the two searches match any spelling.
    QString release = token(9).toLower();
    release.remove(QStringLiteral("release"));
    release.replace(QStringLiteral("dot"), QStringLiteral("."));
    // An unexpanded tag leaves the closing "$" where the tag would be.
    id.release = release == QLatin1String("$") ? id.v : release;

    id.date = id.d;
    id.date.replace(QLatin1Char('/'), QLatin1Char('-'));
    return id;
}

QString logFilePath(const QString &homePath, const QString &appName)
{
    QString path = homePath;
    // Keeps a home directory of "/" from giving a path with two slashes.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + appName + QStringLiteral(".log");
}

// Looks at the text alone, not at the disk.
bool isAppDir(const QString &dir)
{
    return dir.contains(QStringLiteral("Contents/MacOS"));
}

QString iconFilePath(const QString &baseDir, const QString &appName, bool inBundle)
{
    const QString name = appName + QStringLiteral(".icns");
    if (!inBundle)
        return name;
    return baseDir + QStringLiteral("/../Resources/") + name;
}

bool isApp()
{
    return isAppDir(basedir);
}

void initProgramConstants()
{
    // The order follows the dependencies: the log and icon paths need the name from `identity`,
    // and the resource, data and icon paths need `baseDir`.
    Constants &c = constants();
    c.rcsId = QStringLiteral(LEXIVAULT_RCS_ID);
    c.identity = deriveIdentity(c.rcsId);
    c.author = QStringLiteral(LEXIVAULT_AUTHOR);
    c.domain = QStringLiteral(LEXIVAULT_DOMAIN);
    c.email = QStringLiteral(LEXIVAULT_EMAIL);
    c.url = QStringLiteral("<a href=\"https://%1\">%1</a>").arg(c.domain);
    c.homePath = QDir::homePath();
    c.logFile = logFilePath(c.homePath, c.identity.appName);

    c.baseDir = executableDirectory();
    c.thesaurusFile = QStringLiteral("mobyThesaurusSynSorted.txt.xz");
    c.resourcesDir = c.baseDir + QStringLiteral("/Resources");
    c.dataFile = c.resourcesDir + QLatin1Char('/') + c.thesaurusFile;
    c.rogetUrl = QStringLiteral("https://") + c.domain + QStringLiteral("/RogetsThesaurus.html");
    c.iconFile = iconFilePath(c.baseDir, c.identity.appName, isAppDir(c.baseDir));
    // The leading hyphen stands for itself, and the final star lets an empty entry pass.
    c.validatorPattern = QStringLiteral("[-a-zA-Z *?]*");
}

} // namespace lexivault
