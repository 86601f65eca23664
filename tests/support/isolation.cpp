/*
 * Redirects a process to a chosen home by building one small table of variables, which a child can
 * be given and this process can write over its own environment. Both uses share that table, so
 * parent and child agree on the same folders.
 */
#include "tests/support/isolation.h"

#include "app/programconstants.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace isolation {

QProcessEnvironment homeEnvironment(const QString &home)
{
    // Starts empty rather than from the system environment, so a caller laying it over another
    // changes only these four variables.
    QProcessEnvironment e;
    e.insert(QStringLiteral("HOME"), home);
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    e.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    e.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    return e;
}

void isolateEnvironment(const QString &home)
{
    const QProcessEnvironment e = homeEnvironment(home);
    const QStringList names = e.keys();
    for (const QString &name : names)
        qputenv(name.toLatin1().constData(), QFile::encodeName(e.value(name)));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Comes last: run earlier, it would take the real home.
    lexivault::initProgramConstants();
}

bool enterTemporaryHome(const QTemporaryDir &home)
{
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home\n");
        return false;
    }
    isolateEnvironment(home.path());
    return true;
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(lexivault::_author);
    QCoreApplication::setOrganizationDomain(lexivault::_domain);
    QCoreApplication::setApplicationName(lexivault::_app_name);
}

} // namespace isolation
