/*
 * Each error becomes one time-stamped line in UTF-8, appended to a file that stays open between
 * records until the path changes or the log is closed.
 */
#include "app/errorlog.h"

#include "app/programconstants.h"

#include <QDateTime>

#include <cstdio>

namespace lexivault {

ErrorLog::ErrorLog(QString path) : m_path(std::move(path)) { }

void ErrorLog::setPath(const QString &path)
{
    close();
    m_path = path;
}

void ErrorLog::close()
{
    if (m_file.isOpen())
        m_file.close();
}

QString ErrorLog::formatRecord(const QDateTime &when, const QString &message)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" ERROR ") + message
        + QLatin1Char('\n');
}

void ErrorLog::error(const QString &message)
{
    const QByteArray record = formatRecord(QDateTime::currentDateTime(), message).toUtf8();
    if (!m_file.isOpen()) {
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "Cannot open log file \"%s\": %s\n", qPrintable(m_path),
                         qPrintable(m_file.errorString()));
            return;
        }
    }
    // A short write and a failed flush count alike; the file stays open, so the next record tries
    // it again.
    if (m_file.write(record) != record.size() || !m_file.flush())
        std::fprintf(stderr, "Cannot write log file \"%s\": %s\n", qPrintable(m_path),
                     qPrintable(m_file.errorString()));
}

ErrorLog &logger()
{
    static ErrorLog log;
    // Filled in here and not at construction, so a call made while `logfile` is still empty leaves
    // the path for a later call to set.
    if (log.path().isEmpty())
        log.setPath(logfile);
    return log;
}

} // namespace lexivault
