/*
 * Prepares a benchmark process in two calls around the creation of the application object: Qt
 * picks its platform while that object is constructed, so the environment has to be set first.
 */
#include "bench/support/benchsupport.h"

#include "app/programconstants.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace benchsupport {

bool isolateEnvironment(const QTemporaryDir &home)
{
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home\n");
        return false;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // On top of the redirected HOME, QStandardPaths now answers with its separate test
    // directories.
    QStandardPaths::setTestModeEnabled(true);
    return true;
}

void initProgram()
{
    lexivault::initProgramConstants();
    QCoreApplication::setOrganizationName(lexivault::_author);
    QCoreApplication::setOrganizationDomain(lexivault::_domain);
    QCoreApplication::setApplicationName(lexivault::_app_name);
}

} // namespace benchsupport
