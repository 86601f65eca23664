#include "app/programconstants.h"
#include "tests/support/testsupport.h"

class TestIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void derive_data();
    void derive();
};

void TestIdentity::derive_data()
{
    QTest::addColumn<QString>("rcsId");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("date");
    QTest::newRow("shipped") << "$Id: Lexivault.cpp,v 7.26 2026-08-14 07:26:18-04 marlo Exp $ $Name: release7dot17 $"
                             << "Lexivault" << "7.17" << "2026-08-14";
    QTest::newRow("unexpanded tag") << "$Id: Lexivault.cpp,v 7.26 2026-08-14 07:26:18-04 marlo Exp $ $Name:  $"
                                    << "Lexivault" << "7.26" << "2026-08-14";
}

void TestIdentity::derive()
{
    QFETCH(QString, rcsId);
    QFETCH(QString, appName);
    QFETCH(QString, release);
    QFETCH(QString, date);
    const lexivault::Identity id = lexivault::deriveIdentity(rcsId);
    QCOMPARE(id.appName, appName);
    QCOMPARE(id.release, release);
    QCOMPARE(id.date, date);
}

LEXIVAULT_CORE_TEST_MAIN(TestIdentity)
#include "tst_identity.moc"
