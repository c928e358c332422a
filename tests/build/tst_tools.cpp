#include "build/builtintools.h"

#include "tests/guitest.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using ToolMaker = std::function<Tool *(QObject *)>;

template <typename T>
ToolMaker maker()
{
    return [](QObject *parent) { return new T(parent); };
}

} // namespace

Q_DECLARE_METATYPE(ToolMaker)

class TestTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What each tool applies to: a local file, a web address, nothing.
    void enabledStateFollowsTheTarget_data()
    {
        QTest::addColumn<ToolMaker>("make");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("localFile");
        QTest::addColumn<bool>("webAddress");
        QTest::newRow("disassembler") << maker<DisassemblerTool>() << "Tool.Disassembler" << true << true;
        QTest::newRow("code editor") << maker<CodeEditorTool>() << "Tool.CodeEditor" << true << false;
        QTest::newRow("binary editor") << maker<BinaryEditorTool>() << "Tool.BinaryEditor" << true << false;
        QTest::newRow("external editor") << maker<ExternalEditorTool>() << "Tool.ExternalEditor" << true << false;
        QTest::newRow("browser") << maker<DefaultBrowserTool>() << "Tool.SystemWebBrowser" << true << true;
        QTest::newRow("show defines") << maker<ShowDefinesTool>() << "Tool.ShowDefines" << true << true;
        QTest::newRow("syntax checker") << maker<SyntaxCheckerTool>() << "Tool.SyntaxChecker" << true << true;
        QTest::newRow("formatter") << maker<CodeFormatterTool>() << "Tool.CodeFormatter" << true << true;
    }

    void enabledStateFollowsTheTarget()
    {
        QFETCH(ToolMaker, make);
        QFETCH(QString, name);
        QFETCH(bool, localFile);
        QFETCH(bool, webAddress);
        QObject owner;
        Tool *tool = make(&owner);
        QCOMPARE(tool->objectName(), name);
        QVERIFY(!tool->isEnabled());
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("main.c"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        tool->setTargetFile(path);
        QCOMPARE(tool->isEnabled(), localFile);
        tool->setTargetFile(QStringLiteral("https://example.org/page.html"));
        QCOMPARE(tool->isEnabled(), webAddress);
        tool->setTargetFile(QString());
        QVERIFY(!tool->isEnabled());
    }

    void preprocessorToolsDifferInWhatTheyShow()
    {
        QObject owner;
        PreprocessorTool preprocessor(&owner, false);
        ShowDefinesTool defines(&owner);
        QCOMPARE(preprocessor.objectName(), QStringLiteral("Tool.Preprocessor"));
        QVERIFY(!preprocessor.showDefines());
        QVERIFY(defines.showDefines());
        SyntaxCheckerTool checker(&owner);
        QCOMPARE(checker.outputName(), QStringLiteral("Syntax Checker"));
        QCOMPARE(checker.caption(), QStringLiteral("Checking Syntax"));
    }
};

TESSARY_GUI_TEST_MAIN(TestTools)
#include "tst_tools.moc"
