// Program files shown as disassembly from the real product window: the
// built-in tool "Tool.Disassembler" on an ARM program the real compiler
// builds opens one objdump view among the window's editors, its margin
// holding the addresses; firing it again raises the same view, and the
// view moves to a function's first instruction as the real nm places it.

#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/testrequire.h"

#include "build/tool.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/product/elfdwarflumorawindow.h"
#include "mainwindow/product/studioobjdumpview.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/addresslineindex.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

bool fire(const char *name)
{
    auto *command =
        commandTable ? qobject_cast<CommandAction *>(commandTable->findCommand(QLatin1String(name))) : nullptr;
    if (!command)
        return false;
    command->activate();
    QApplication::processEvents();
    return true;
}

QList<StudioObjdumpView *> objdumpViews()
{
    QList<StudioObjdumpView *> views;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *view = dynamic_cast<StudioObjdumpView *>(widget))
            views << view;
    }
    return views;
}

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

} // namespace

class TestFileDisassemblyWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;

    LumoraWindow *window() const { return m_product->window(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(window(), qPrintable(m_product->error));
    }

    void cleanupTestCase() { m_product.reset(); }

    void disassemblerToolOpensTheObjdumpView()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"));
        const QString nm = testrequire::requireProgram(QStringLiteral("arm-none-eabi-nm"));
        if (gcc.isEmpty() || nm.isEmpty())
            return;
        QVERIFY(dynamic_cast<ElfDwarfLumoraWindow *>(window()));
        const QString source = m_product->work.filePath(QStringLiteral("twice.c"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int twice(int x) { return x * 2; }\nint thrice(int x) { return twice(x) + x; }\n");
        file.close();
        const QString program = m_product->work.filePath(QStringLiteral("twice.elf"));
        QCOMPARE(QProcess::execute(gcc, {QStringLiteral("-c"), QStringLiteral("-O1"), source, QStringLiteral("-o"),
                                         program}),
                 0);

        Tool *tool = nullptr;
        for (Tool *builtIn : window()->builtInTools()) {
            if (builtIn->objectName() == QLatin1String("Tool.Disassembler"))
                tool = builtIn;
        }
        QVERIFY(tool);
        // As the Project window sets it for a selected file.
        tool->setTargetFile(program);
        QVERIFY(tool->isApplicable());
        QVERIFY(fire("Tool.Disassembler"));
        QList<StudioObjdumpView *> views = objdumpViews();
        QCOMPARE(views.size(), 1);
        StudioObjdumpView *view = views.first();
        QCOMPARE(view->path().toString(), program);
        QVERIFY2(view->index() && !view->index()->isEmpty(), qPrintable(view->buffer.lineText(0)));
        QCOMPARE(view->displayOptions.lineNumberMode(), 5);

        QVERIFY(fire("Tool.Disassembler"));
        QCOMPARE(objdumpViews(), views);
        QCOMPARE(window()->activeEditor(true), static_cast<Edit *>(view));

        // "00000010 T thrice": its first instruction line holds the address.
        static const QRegularExpression thriceRow(QStringLiteral("^([0-9a-f]+) T thrice$"),
                                                  QRegularExpression::MultilineOption);
        const QRegularExpressionMatch row = thriceRow.match(QString::fromLatin1(run(nm, {program})));
        QVERIFY(row.hasMatch());
        const quint64 thrice = row.captured(1).toULongLong(nullptr, 16);
        QVERIFY(thrice > 0);
        auto *located = dynamic_cast<StudioFileDisassemblyView *>(view);
        QVERIFY(located);
        located->moveToAddress(thrice);
        const int line = view->executionLine() - 1; // from 1
        QCOMPARE(view->lineAddress(line), qint64(thrice));
        QVERIFY(view->buffer.lineText(line - 1).endsWith(QLatin1String("<thrice>:")));
    }
};

TESSARY_GUI_TEST_MAIN(TestFileDisassemblyWiring)
#include "tst_filedisassemblywiring.moc"
