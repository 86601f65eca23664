#pragma once

#include <QCoreApplication>
#include <QString>

// The program-wide constants. They are fixed once at start-up, before the
// application object exists, and read-only afterwards. Names beginning with
// an underscore live in this namespace because such names are reserved at
// global scope.
namespace lexivault {

// What the revision-control identifier yields.
struct Identity
{
    QString a; // source file token, e.g. "Lexivault.cpp,v"
    QString v; // version token
    QString d; // date token
    QString appName; // _a up to its last dot
    QString release; // from the tag, or the version when the tag is unexpanded
    QString date; // _d with "/" turned into "-"
};

// Derives name, release and date from an identifier of the form
// "$Id: NAME.ext,v VERSION DATE TIME USER STATE $ $Name: TAG $".
Identity deriveIdentity(const QString &rcsId);

// `_q_home_path` + "/" (unless it already ends in one) + `appName` + ".log".
QString logFilePath(const QString &homePath, const QString &appName);

// "basedir/../Resources/NAME.icns" inside a bundle, the bare "NAME.icns"
// (resolved against the working directory by Qt) otherwise.
QString iconFilePath(const QString &basedir, const QString &appName, bool inBundle);

// True when `dir` lies inside a macOS application bundle.
bool isAppDir(const QString &dir);

// Step one and two of start-up: sets every constant below from the build
// constants, the home directory and the running executable. Tests call it
// too; calling it again recomputes the same values.
void initProgramConstants();

extern const QString &_RCS_ID;
extern const QString &_a;
extern const QString &_v;
extern const QString &_d;
extern const QString &_app_name;
extern const QString &_release;
extern const QString &_author;
extern const QString &_domain;
extern const QString &_email;
extern const QString &_URL;
extern const QString &_date;
extern const QString &_q_home_path;
extern const QString &logfile;
extern const QString &basedir;
extern const QString &_iconFile;

// Thesaurus data file.
extern const QString &_thesaurus_file;
extern const QString &resourcesdir;
extern const QString &_lexivault_list;
inline constexpr qint64 READ_MAX = 30000000;

// Address of the Roget's Thesaurus page on the maker's site.
extern const QString &roget_url;

// The entry's validator pattern.
extern const QString &_pat;

// True when the program runs from inside a macOS application bundle.
bool isApp();

// Shorthand for QCoreApplication::translate.
inline QString _T(const char *context, const QString &sourceText)
{
    return QCoreApplication::translate(context, sourceText.toUtf8().constData());
}

} // namespace lexivault
