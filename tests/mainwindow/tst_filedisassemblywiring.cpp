// Program files shown as disassembly from the real product window: the
// built-in tool "Tool.Disassembler" on an ARM program the real compiler
// builds opens one objdump view among the window's editors, its margin
// holding the addresses, when the user chose objdump; firing it again
// raises the same view, and the view moves to a function's first
// instruction as the real nm places it. By default the built-in ELF view
// opens, with objdump's instruction addresses.

#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/testrequire.h"

#include "build/tool.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/product/elfdwarflumorawindow.h"
#include "mainwindow/product/studioobjdumpview.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/addresslineindex.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// Returns false when there is no command table, no command of that name, or one that is not a
// CommandAction, since qobject_cast gives null for both a null and a foreign object. The single
// pass of event processing lets work queued by the command run before the caller looks at the
// widgets.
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

// Searches every widget of the application, hidden ones and those left by earlier slots included,
// so callers pick by path or rely on a count. The order of allWidgets is unspecified, so only
// lists of at most one view can be compared directly.
template <class View>
QList<View *> viewsOf()
{
    QList<View *> views;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *view = dynamic_cast<View *>(widget))
            views << view;
    }
    return views;
}

// The lists hold pointers, so two equal results mean the very same view object, neither a second
// one nor a replacement.
QList<StudioObjdumpView *> objdumpViews()
{
    return viewsOf<StudioObjdumpView>();
}

// The instruction addresses of objdump's output, as objdump prints them.
QList<quint64> instructionAddresses(const QByteArray &output)
{
    // "   8:\t4770" matches and gives 8, while the label row "00000010 <thrice>:" does not,
    // because a space and not a colon follows its digits. MultilineOption lets ^ match at the
    // start of each row instead of only at the start of the output.
    static const QRegularExpression line(QStringLiteral("^\\s*([0-9a-f]+):\\t"), QRegularExpression::MultilineOption);
    QList<quint64> addresses;
    for (const QRegularExpressionMatch &match : line.globalMatch(QString::fromLatin1(output)))
        addresses << match.captured(1).toULongLong(nullptr, 16);
    return addresses;
}

// A program that fails to start, runs beyond two minutes or exits with a non-zero code gives an
// empty array, the same as a program that printed nothing. Callers must therefore check that they
// got rows before comparing them.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// Writes the C text to `source` and compiles it into `object` with the
// compiler's options; false when either step failed.
bool compile(const QString &compiler, const QString &source, const QByteArray &text, const QString &object,
             const QStringList &options = {})
{
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    // Closing flushes QFile's buffer; the compiler, a separate process, could otherwise read an
    // incomplete source.
    file.close();
    // With -c nothing is linked, so the result is a relocatable object whatever its name ends in,
    // and its code addresses count from 0. The caller's options follow -O1 and can override it. A
    // compiler that cannot start or crashes gives a negative result, which also counts as failure.
    return QProcess::execute(compiler, QStringList{QStringLiteral("-c"), QStringLiteral("-O1")} + options
                                           + QStringList{source, QStringLiteral("-o"), object})
           == 0;
}

} // namespace

// All slots share one product, and Qt Test runs them in the order declared, so views opened by one
// slot are still there in the next. Each slot uses its own file names, and a changed setting must
// be put back before the slot ends.
class TestFileDisassemblyWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;

    LumoraWindow *window() const { return m_product->window(); }

    // Null when the window has no such tool. The target file is set on this object, and the
    // command fired under the same name then works on that file, so the target has to be set
    // first.
    Tool *disassemblerTool() const
    {
        for (Tool *builtIn : window()->builtInTools()) {
            if (builtIn->objectName() == QLatin1String("Tool.Disassembler"))
                return builtIn;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(window(), qPrintable(m_product->error));
    }

    // Destroys the product while the application object still exists, which its widgets need.
    void cleanupTestCase() { m_product.reset(); }

    // The built-in view is the default for an ARM program: its lines hold
    // the instruction addresses objdump gives, and it moves to an address.
    void disassemblerToolOpensTheElfView()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"));
        const QString objdump = testrequire::requireProgram(QStringLiteral("arm-none-eabi-objdump"));
        // A helper cannot end the slot that calls it, so the empty path is checked here, before a
        // missing program would be run.
        if (gcc.isEmpty() || objdump.isEmpty())
            return;
        // The slot depends on the setting being off; otherwise the tool would open the other kind
        // of view and the search below would find nothing.
        QVERIFY(!environmentSettingOn(QStringLiteral("ElfDwarf/Environment/Use Objdump For Disassembly")));
        const QString source = m_product->work.filePath(QStringLiteral("elfview.c"));
        const QString program = m_product->work.filePath(QStringLiteral("elfview.o"));
        QVERIFY(compile(gcc, source, "int twice(int x) { return x * 2; }\nint thrice(int x) { return twice(x) + x; }\n",
                        program, {QStringLiteral("-mthumb"), QStringLiteral("-mcpu=cortex-m4")}));
        Tool *tool = disassemblerTool();
        QVERIFY(tool);
        tool->setTargetFile(program);
        QVERIFY(fire("Tool.Disassembler"));
        StudioElfDisassemblyView *view = nullptr;
        for (StudioElfDisassemblyView *candidate : viewsOf<StudioElfDisassemblyView>()) {
            if (candidate->path().toString() == program)
                view = candidate;
        }
        QVERIFY(view);
        // The cast gives both sides the same type, which QCOMPARE's template needs.
        QCOMPARE(window()->activeEditor(true), static_cast<Edit *>(view));
        QCOMPARE(inspect(view).displayOptions().lineNumberMode(), 5);
        QList<quint64> shown;
        for (int line = 0; line < inspect(view).buffer().lineCount(); ++line) {
            // Rows without an instruction, such as labels, have a negative address. Zero has to
            // pass, as the first instruction of an unlinked object lies at 0.
            if (view->lineAddress(line) >= 0)
                shown << quint64(view->lineAddress(line));
        }
        const QList<quint64> expected = instructionAddresses(run(objdump, {QStringLiteral("-d"), program}));
        // A failed objdump gives an empty list, which would equal an equally empty view; this
        // check keeps the comparison from passing on nothing.
        QVERIFY(expected.size() > 3);
        QCOMPARE(shown, expected);
        view->moveToAddress(expected.last());
        // executionLine counts from 1 and lineAddress from 0: an execution line of 8 is row 7
        // here.
        QCOMPARE(view->lineAddress(view->executionLine() - 1), qint64(expected.last()));
    }

    void disassemblerToolOpensTheObjdumpView()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"));
        const QString nm = testrequire::requireProgram(QStringLiteral("arm-none-eabi-nm"));
        if (gcc.isEmpty() || nm.isEmpty())
            return;
        // The user's choice of objdump over the built-in view.
        EnvironmentPropertyValue *useObjdump =
            environmentSetting(QStringLiteral("ElfDwarf/Environment/Use Objdump For Disassembly"));
        QVERIFY(useObjdump);
        useObjdump->setPropertyValue(QStringLiteral("Yes"));
        // Runs on every way out, also when a failing QVERIFY returns early, so later slots see the
        // built-in view as the choice again.
        const auto restore = qScopeGuard([useObjdump] { useObjdump->setPropertyValue(QStringLiteral("No")); });
        QVERIFY(dynamic_cast<ElfDwarfLumoraWindow *>(window()));
        const QString source = m_product->work.filePath(QStringLiteral("twice.c"));
        const QString program = m_product->work.filePath(QStringLiteral("twice.elf"));
        QVERIFY(compile(gcc, source, "int twice(int x) { return x * 2; }\nint thrice(int x) { return twice(x) + x; }\n",
                        program));

        Tool *tool = disassemblerTool();
        QVERIFY(tool);
        // As the Project window sets it for a selected file.
        tool->setTargetFile(program);
        QVERIFY(tool->isApplicable());
        QVERIFY(fire("Tool.Disassembler"));
        QList<StudioObjdumpView *> views = objdumpViews();
        // Exactly one can be expected because the earlier slot ran with the setting off and opened
        // the other view type.
        QCOMPARE(views.size(), 1);
        StudioObjdumpView *view = views.first();
        QCOMPARE(view->path().toString(), program);
        // The null test comes first, so isEmpty is not called without an index. On failure the
        // message is the view's first row.
        QVERIFY2(view->index() && !view->index()->isEmpty(), qPrintable(inspect(view).buffer().lineText(0)));
        QCOMPARE(inspect(view).displayOptions().lineNumberMode(), 5);

        QVERIFY(fire("Tool.Disassembler"));
        QCOMPARE(objdumpViews(), views);
        QCOMPARE(window()->activeEditor(true), static_cast<Edit *>(view));

        // "00000010 T thrice": its first instruction line holds the address.
        static const QRegularExpression thriceRow(QStringLiteral("^([0-9a-f]+) T thrice$"),
                                                  QRegularExpression::MultilineOption);
        // A row "00000010 T thrice" captures "00000010", read as 16. A failed nm gives no text and
        // so no match.
        const QRegularExpressionMatch row = thriceRow.match(QString::fromLatin1(run(nm, {program})));
        QVERIFY(row.hasMatch());
        const quint64 thrice = row.captured(1).toULongLong(nullptr, 16);
        // At address 0 the function would be the first in the section, and the move below would
        // prove little.
        QVERIFY(thrice > 0);
        auto *located = dynamic_cast<StudioFileDisassemblyView *>(view);
        QVERIFY(located);
        located->moveToAddress(thrice);
        const int line = view->executionLine() - 1; // from 1
        QCOMPARE(view->lineAddress(line), qint64(thrice));
        // The label row stands directly above the first instruction: with an execution line of 12,
        // line is 11 and the label is row 10.
        QVERIFY(inspect(view).buffer().lineText(line - 1).endsWith(QLatin1String("<thrice>:")));

        // Refreshing the editors (as every finished build does) leaves an
        // unchanged program alone and builds a rebuilt one again.
        view->setLines({QStringLiteral("kept")});
        // The placeholder text set above survives only if the refresh does not fill the view
        // again.
        window()->refreshEditors();
        QCOMPARE(inspect(view).buffer().lineText(0), QStringLiteral("kept"));
        QVERIFY(compile(gcc, source, "int four(int x) { return x * 4; }\n", program));
        QFile built(program);
        // setFileTime needs an open file, and ReadWrite opens it without truncating the program
        // just built.
        QVERIFY(built.open(QIODevice::ReadWrite));
        // The two builds can follow each other closely; a time ten seconds ahead makes the file
        // clearly newer than the one the view has read.
        QVERIFY(built.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
        built.close();
        window()->refreshEditors();
        // The same view object must be filled again rather than a second one opened.
        QCOMPARE(objdumpViews(), views);
        QVERIFY(inspect(view).buffer().lineCount() > 1);
        QStringList text;
        for (int i = 0; i < inspect(view).buffer().lineCount(); ++i)
            text << inspect(view).buffer().lineText(i);
        // Only the rebuilt source has this function, so the label cannot come from the first
        // build.
        QVERIFY(text.join(QLatin1Char('\n')).contains(QLatin1String("<four>:")));
    }

    // An Intel hex image of a Thumb object opened through its file type's
    // Disassemble action: a load-file view whose instruction addresses are
    // those objdump gives for the object.
    void loadFileOpensAsDisassembly()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"));
        const QString objcopy = testrequire::requireProgram(QStringLiteral("arm-none-eabi-objcopy"));
        const QString objdump = testrequire::requireProgram(QStringLiteral("arm-none-eabi-objdump"));
        if (gcc.isEmpty() || objcopy.isEmpty() || objdump.isEmpty())
            return;
        const QString source = m_product->work.filePath(QStringLiteral("loop.c"));
        const QString object = m_product->work.filePath(QStringLiteral("loop.o"));
        const QString hex = m_product->work.filePath(QStringLiteral("loop.hex"));
        QVERIFY(compile(gcc, source, "int sum(const int *p, int n) { int s = 0; while (n--) s += *p++; return s; }\n",
                        object, {QStringLiteral("-mthumb"), QStringLiteral("-mcpu=cortex-m3")}));
        // Only .text is copied, so the image holds the code bytes at the object's own addresses
        // from 0. Intel hex carries no symbols, so the comparison rests on addresses alone.
        QCOMPARE(QProcess::execute(objcopy, {QStringLiteral("-O"), QStringLiteral("ihex"), QStringLiteral("-j"),
                                             QStringLiteral(".text"), object, hex}),
                 0);
        const QList<quint64> expected = instructionAddresses(run(objdump, {QStringLiteral("-d"), object}));
        QVERIFY(expected.size() > 3);

        FileType *type = window()->fileTypes().fileType(Path(hex), false);
        QVERIFY(type);
        // A failure box would take this answer instead of waiting.
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        QVERIFY(type->disassemble(Path(hex), nullptr));
        // The log is copied before the queue is cleared, and the queue is cleared before the
        // comparison: a failing QCOMPARE returns at once and would leave the unused Ok for a later
        // box.
        const QStringList boxes = MessageBoxAnswerQueue::log();
        MessageBoxAnswerQueue::clear();
        QCOMPARE(boxes, QStringList());
        const QList<StudioLoadFileView *> views = viewsOf<StudioLoadFileView>();
        QCOMPARE(views.size(), 1);
        StudioLoadFileView *view = views.first();
        QCOMPARE(view->formatName(), QByteArray("ihex"));
        QList<quint64> shown;
        for (int line = 0; line < inspect(view).buffer().lineCount(); ++line) {
            if (view->lineAddress(line) >= 0)
                shown << quint64(view->lineAddress(line));
        }
        // List equality also checks order and count, so a skipped, repeated or wrongly split
        // instruction fails.
        QCOMPARE(shown, expected);
    }
};

TESSARY_GUI_TEST_MAIN(TestFileDisassemblyWiring)
#include "tst_filedisassemblywiring.moc"
