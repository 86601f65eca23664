/*
 * Checks how a file name as typed becomes one absolute name with links, dots, variables and tildes
 * resolved. The set-up builds a small tree of links in a temporary folder, makes it the working
 * directory and sets the variables; the table rows then name paths inside that tree. Rows depend
 * on this shared state, so the set-up has to run first, which Qt Test ensures.
 */
#include "app/filenames.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

class TestFileNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void canonical_data();
    void canonical();

private:
    QTemporaryDir m_dir;
    QString m_root; // m_dir with its own links resolved
};

void TestFileNames::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The temporary folder may itself be reached through a link. Expected names are built from the
    // resolved path, since the function under test resolves links too.
    m_root = QFileInfo(m_dir.path()).canonicalFilePath();
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/real/sub")));
    QVERIFY(QFile::link(m_root + QStringLiteral("/real"), m_root + QStringLiteral("/link")));
    // A relative target, which counts from the folder holding the link.
    QVERIFY(QFile::link(QStringLiteral("real/sub"), m_root + QStringLiteral("/rel")));
    QVERIFY(QFile::link(m_root + QStringLiteral("/link"), m_root + QStringLiteral("/chain")));
    // A link whose own text climbs out of another link: "deep/.." is the
    // parent of where deep leads, not the folder deep lies in.
    QVERIFY(QFile::link(m_root + QStringLiteral("/real/sub"), m_root + QStringLiteral("/deep")));
    QVERIFY(QFile::link(QStringLiteral("deep/../f"), m_root + QStringLiteral("/bounce")));
    QVERIFY(QDir::setCurrent(m_root));
    qputenv("LV_DIR", m_root.toUtf8());
    qputenv("LV_SUB", "sub");
    // The value looks like a variable itself, to show that expansion makes one pass only.
    qputenv("LV_INDIRECT", "$LV_SUB");
    qunsetenv("LV_UNSET");
}

void TestFileNames::canonical_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QString home = qEnvironmentVariable("HOME");
    const passwd *root = ::getpwuid(0);
    // Used when the user database has no entry for user id 0.
    const QString rootHome = root ? QString::fromLocal8Bit(root->pw_dir) : QStringLiteral("/root");
    const QString rootName = root ? QString::fromLocal8Bit(root->pw_name) : QStringLiteral("root");

    QTest::newRow("dash") << "-"
                          << "-";
    QTest::newRow("empty is the working directory") << "" << m_root;
    QTest::newRow("relative") << "a/b.txt" << m_root + "/a/b.txt";
    // Here "sub" is a plain folder, so "sub/.." cancels out and real/x is left.
    QTest::newRow("dots and slashes") << "real//./sub/../x" << m_root + "/real/x";
    QTest::newRow("absolute link") << "link/sub/f" << m_root + "/real/sub/f";
    QTest::newRow("relative link") << "rel/f" << m_root + "/real/sub/f";
    QTest::newRow("chained link") << "chain" << m_root + "/real";
    // The link is followed before the dots: rel leads to real/sub, its parent is real, so the
    // result is real/f. Cancelling "rel/.." as text would give f in the root folder.
    QTest::newRow("dot-dot after link") << "rel/../f" << m_root + "/real/f";
    QTest::newRow("link text with dot-dot after a link") << "bounce" << m_root + "/real/f";
    QTest::newRow("variable") << "$LV_DIR/x" << m_root + "/x";
    QTest::newRow("braced variable") << "${LV_DIR}/${LV_SUB}y" << m_root + "/suby";
    // The dot ends the variable name, so "sub" and ".d" are joined.
    QTest::newRow("name runs to first non-name char") << "$LV_SUB.d" << m_root + "/sub.d";
    QTest::newRow("value not expanded again") << "$LV_INDIRECT" << m_root + "/$LV_SUB";
    QTest::newRow("unset variable kept") << "$LV_UNSET/f" << m_root + "/$LV_UNSET/f";
    QTest::newRow("unset braced variable kept") << "a${LV_UNSET}b" << m_root + "/a${LV_UNSET}b";
    QTest::newRow("lone dollar") << "a$" << m_root + "/a$";
    QTest::newRow("tilde") << "~" << home;
    QTest::newRow("tilde slash") << "~/notes.txt" << home + "/notes.txt";
    QTest::newRow("tilde user") << "~" + rootName + "/f" << QFileInfo(rootHome).canonicalFilePath() + "/f";
    QTest::newRow("unknown user") << "~nosuchuser-lv/f" << m_root + "/~nosuchuser-lv/f";
    QTest::newRow("tilde not leading") << "a/~/b" << m_root + "/a/~/b";
    QTest::newRow("letter case kept") << "MiXeD/Case" << m_root + "/MiXeD/Case";
}

void TestFileNames::canonical()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(lexivault::_std_file_name(name), expected);
}

LEXIVAULT_CORE_TEST_MAIN(TestFileNames)
#include "tst_filenames.moc"
