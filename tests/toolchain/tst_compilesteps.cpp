#include "stepsfixture.h"

#include <QTest>

class tst_CompileSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void probe();
};

void tst_CompileSteps::probe()
{
    for (const char *variant : {"gcc", "clang"}) {
        for (const char *name : {"main.c", "main.cpp", "start.s"}) {
            StepsTree tree;
            tree.set(tree.solution, "arm_compiler_variant", variant);
            tree.set(tree.solution, "arm_assembler_variant", variant);
            ProjectElement *file = tree.file(tree.app, name);
            StepBuilder builder;
            const QString n = QString::fromLatin1(name);
            tree.build(builder, file, n.endsWith(".cpp") ? OutputKind::CompileCpp : n.endsWith(".c") ? OutputKind::CompileC : OutputKind::Assemble);
            qDebug().noquote() << variant << name << "\n  " << builder.log.join("\n   ");
        }
    }
}

QTEST_GUILESS_MAIN(tst_CompileSteps)
#include "tst_compilesteps.moc"
