#pragma once

#include <QFile>
#include <QString>

namespace lexivault {

// The program's one error log. The file is opened on the first record only,
// so a run without errors leaves no file behind; it is appended to and each
// record is flushed at once. A log that cannot be written costs that record
// and a line on standard error, nothing else.
class ErrorLog
{
public:
    explicit ErrorLog(QString path = QString());

    void setPath(const QString &path);
    QString path() const { return m_path; }

    // Closes the file. The next record opens the path anew, so once the
    // file has been moved away (to the Trash) a new one is started.
    void close();

    // Writes "YYYY-MM-DD HH:MM:SS ERROR <message>\n".
    void error(const QString &message);

    // The record layout, without the trailing line feed's file I/O.
    static QString formatRecord(const QDateTime &when, const QString &message);

private:
    QString m_path;
    QFile m_file;
};

// The logger named after the program; its path is `logfile`.
ErrorLog &logger();

} // namespace lexivault
