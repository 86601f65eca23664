/*
 * Checks the error log by what ends up on disk. One test pins the text of a single record through
 * the static formatter; the other two build log objects on paths inside a temporary folder of
 * their own, so no state passes between tests. They cover when the file appears, that a second log
 * object appends, and that a path which cannot be opened does no harm.
 */
#include "app/errorlog.h"
#include "tests/support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

class TestErrorLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordLayout();
    void createdOnFirstRecordAndAppended();
    void unwritableLogCostsOnlyTheRecord();
};

void TestErrorLog::recordLayout()
{
    // The 890 milliseconds must not show in the record. The message starts with a line feed, so
    // the stamp line ends in "ERROR " with its blank.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 890));
    QCOMPARE(lexivault::ErrorLog::formatRecord(when, QStringLiteral("\nline one\nline two")),
             QStringLiteral("2026-03-04 05:06:07 ERROR \nline one\nline two\n"));
}

void TestErrorLog::createdOnFirstRecordAndAppended()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.log"));
    QFile old(path);
    {
        lexivault::ErrorLog log(path);
        // Construction alone leaves no file; the first record creates it.
        QVERIFY(!QFile::exists(path));
        log.error(QStringLiteral("first"));
        QVERIFY(QFile::exists(path));
    }
    {
        lexivault::ErrorLog log(path);
        log.error(QStringLiteral("<b>second</b>"));
        // Flushed per record: readable while the log is still open.
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(old.readAll()).split(QLatin1Char('\n'));
        // Two records, each ending in a line feed, split into three pieces, the last one empty. A
        // second log that truncated the file would leave only two.
        QCOMPARE(lines.size(), 3);
        const QRegularExpression record(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ERROR (.*)$"));
        QCOMPARE(record.match(lines[0]).captured(1), QStringLiteral("first"));
        QCOMPARE(record.match(lines[1]).captured(1), QStringLiteral("<b>second</b>"));
        QCOMPARE(lines[2], QString());
    }
}

void TestErrorLog::unwritableLogCostsOnlyTheRecord()
{
    QTemporaryDir dir;
    // A directory where the file should be: opening fails even as root.
    const QString path = dir.filePath(QStringLiteral("taken"));
    QVERIFY(QDir().mkpath(path));
    lexivault::ErrorLog log(path);
    log.error(QStringLiteral("lost"));
    log.error(QStringLiteral("lost too"));
    // Reaching this line shows that both calls returned.
    QVERIFY(QFileInfo(path).isDir());
}

LEXIVAULT_CORE_TEST_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
