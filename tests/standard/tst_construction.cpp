/*
 * Builds a project system from empty settings and checks that it knows one property class; leaving
 * the scope then destroys both objects.
 */
#include "projectsystems/standard/standardprojectsystem.h"

#include <QTest>

class ConstructionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constructsAndDestroys()
    {
        MacroTable macros;
        StandardProjectSystem system(&macros, QString(), QStringList(), false, QString());
        QVERIFY(system.findPropertyClass(QStringLiteral("c_preprocessor_definitions")));
    }
};

QTEST_GUILESS_MAIN(ConstructionTest)
#include "tst_construction.moc"
