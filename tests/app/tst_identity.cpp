/*
 * Checks how the program's identity is derived from a revision control string, and the paths built
 * from it. Table rows feed the parsing and path functions directly, so odd inputs can be tried
 * without rebuilding the program. The last test then looks at the constants the program itself
 * computed, which ties the functions to the values in use.
 */
#include "app/programconstants.h"
#include "tests/support/testsupport.h"

#include <QFileInfo>

class TestIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void derive_data();
    void derive();
    void logFile_data();
    void logFile();
    void bundle_data();
    void bundle();
    void builtConstants();
};

void TestIdentity::derive_data()
{
    QTest::addColumn<QString>("rcsId");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("date");
    // Shared end of most rows. The tag "release7dot17" gives release "7.17": the leading word goes
    // and "dot" becomes a point.
    const QString tail = QStringLiteral(" 07:26:18-04 marlo Exp $ $Name: release7dot17 $");
    QTest::newRow("shipped") << "$Id: Lexivault.cpp,v 7.26 2026-08-14" + tail << "Lexivault"
                             << "7.26"
                             << "7.17"
                             << "2026-08-14";
    // With nothing after "$Name:" there is no tag to read, so the release falls back to the
    // version, 7.26.
    QTest::newRow("unexpanded tag")
        << "$Id: Lexivault.cpp,v 7.26 2026-08-14 07:26:18-04 marlo Exp $ $Name:  $"
        << "Lexivault"
        << "7.26"
        << "7.26"
        << "2026-08-14";
    // Slashes in the date come out as hyphens.
    QTest::newRow("slash date") << "$Id: Lexivault.cpp,v 7.26 2026/08/14" + tail << "Lexivault"
                                << "7.26"
                                << "7.17"
                                << "2026-08-14";
    QTest::newRow("other extension") << "$Id: Lexivault.py,v 7.26 2026-08-14" + tail << "Lexivault"
                                     << "7.26"
                                     << "7.17"
                                     << "2026-08-14";
    // Only the last suffix is cut: "Lexi.vault.cpp,v" keeps its first dot and gives "Lexi.vault".
    QTest::newRow("several dots") << "$Id: Lexi.vault.cpp,v 1.2 2026-08-14" + tail << "Lexi.vault"
                                  << "1.2"
                                  << "7.17"
                                  << "2026-08-14";
    // A leading dot belongs to the name and does not start an extension; cutting there would leave
    // the name empty.
    QTest::newRow("leading dot only") << "$Id: .Lexivault 1.2 2026-08-14" + tail << ".Lexivault"
                                      << "1.2"
                                      << "7.17"
                                      << "2026-08-14";
    QTest::newRow("leading dots and an extension")
        << "$Id: ..Lexivault.cpp,v 1.2 2026-08-14" + tail << "..Lexivault"
        << "1.2"
        << "7.17"
        << "2026-08-14";
    QTest::newRow("no dot") << "$Id: Lexivault 1.2 2026-08-14" + tail << "Lexivault"
                            << "1.2"
                            << "7.17"
                            << "2026-08-14";
    // Fields may be parted by tabs or several blanks, and the tag is read without regard to letter
    // case: "Release8DOT1" gives 8.1.
    QTest::newRow("runs of blanks")
        << "$Id:  Lexivault.cpp,v\t7.26   2026-08-14 07:26:18-04 marlo Exp $ $Name: Release8DOT1 $"
        << "Lexivault"
        << "7.26"
        << "8.1"
        << "2026-08-14";
}

void TestIdentity::derive()
{
    QFETCH(QString, rcsId);
    QFETCH(QString, appName);
    QFETCH(QString, version);
    QFETCH(QString, release);
    QFETCH(QString, date);
    const lexivault::Identity id = lexivault::deriveIdentity(rcsId);
    QCOMPARE(id.appName, appName);
    QCOMPARE(id.v, version);
    QCOMPARE(id.release, release);
    QCOMPARE(id.date, date);
}

void TestIdentity::logFile_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/home/ann"
                           << "/home/ann/Lexivault.log";
    // A home that already ends in a slash must not get a second one.
    QTest::newRow("trailing slash") << "/"
                                    << "/Lexivault.log";
}

void TestIdentity::logFile()
{
    QFETCH(QString, home);
    QFETCH(QString, expected);
    QCOMPARE(lexivault::logFilePath(home, QStringLiteral("Lexivault")), expected);
}

void TestIdentity::bundle_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("inBundle");
    QTest::addColumn<QString>("icon");
    // The icon path keeps its ".." step as written, so the comparison is with the joined text and
    // not with a tidied path.
    QTest::newRow("bundle") << "/Applications/Lexivault.app/Contents/MacOS" << true
                            << "/Applications/Lexivault.app/Contents/MacOS/../Resources/Lexivault.icns";
    QTest::newRow("build tree") << "/work/build" << false << "Lexivault.icns";
    // A Contents folder alone does not make a bundle.
    QTest::newRow("contents only") << "/x/Contents/Resources" << false << "Lexivault.icns";
}

void TestIdentity::bundle()
{
    QFETCH(QString, dir);
    QFETCH(bool, inBundle);
    QFETCH(QString, icon);
    // The expected flag, not the result of isAppDir, goes to iconFilePath below, so a failure in
    // one does not disturb the check of the other.
    QCOMPARE(lexivault::isAppDir(dir), inBundle);
    QCOMPARE(lexivault::iconFilePath(dir, QStringLiteral("Lexivault"), inBundle), icon);
}

void TestIdentity::builtConstants()
{
    using namespace lexivault;
    QCOMPARE(_app_name, QStringLiteral("Lexivault"));
    QCOMPARE(_release, QStringLiteral("7.17"));
    QCOMPARE(_date, QStringLiteral("2026-08-14"));
    // The log path comes from the test home, so the test relies on that home being in place before
    // the constants are computed.
    QCOMPARE(logfile, testsupport::testHome() + QStringLiteral("/Lexivault.log"));
    QCOMPARE(_URL, QStringLiteral("<a href=\"https://%1\">%1</a>").arg(_domain));
    QCOMPARE(roget_url, QStringLiteral("https://") + _domain + QStringLiteral("/RogetsThesaurus.html"));
    // Finding this test's own executable there shows that basedir is the folder of the running
    // program.
    QVERIFY(QFileInfo(basedir + QStringLiteral("/tst_identity")).isExecutable());
    QCOMPARE(_lexivault_list, basedir + QStringLiteral("/Resources/mobyThesaurusSynSorted.txt.xz"));
    // The test program runs outside a bundle, hence the bare icon file name on the next line.
    QVERIFY(!isApp());
    QCOMPARE(_iconFile, QStringLiteral("Lexivault.icns"));
    QVERIFY(_email.endsWith(QLatin1Char('@') + _domain));
}

LEXIVAULT_CORE_TEST_MAIN(TestIdentity)
#include "tst_identity.moc"
