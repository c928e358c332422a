// The navigation windows against the real clangd-16 on a two-file C
// project with both files open: the source navigator's document search for
// "get" ranks getSize before budget, its workspace search finds a function
// of the other file and opens it at its line, and Find References from the
// tree on a function used in both files shows two file groups in the
// References window. With TESSARY_SYMBOL_CORPUS set to a folder, the
// answers clangd gave are saved there (the fuzz corpus of symbol answers).

#include "editor/companions/findresultswidget.h"
#include "languageserver/protocolnames.h"
#include "navigation/references/referenceswindow.h"
#include "navigation/symbols/sourcenavigatorwindow.h"
#include "navigation/symbols/symboltreeitems.h"
#include "navigation/symbols/symboltreewidget.h"
#include "support/hexception.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"
#include "tests/navigation/navigationtest.h"
#include "tests/testrequire.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QDir>
#include <QTreeWidgetItemIterator>

namespace {

const char *const initializeParams = R"({"processId":null,"rootUri":null,"capabilities":{
  "textDocument":{"documentSymbol":{"hierarchicalDocumentSymbolSupport":true}}}})";

const char *const sourceA = "int budget;\n"                  // 0
                            "int getSize(void);\n"           // 1
                            "int useAll(void)\n"             // 2
                            "{\n"
                            "    return getSize() + budget;\n" // 4
                            "}\n";

const char *const sourceB = "int getSize(void);\n"
                            "int getSize(void)\n"             // 1
                            "{\n"
                            "    return 42;\n"
                            "}\n"
                            "int scaleValue(int v)\n"         // 5
                            "{\n"
                            "    return v * getSize();\n"     // 7
                            "}\n";

// clangd, both files written and open, and the hosts the windows ask.
struct ClangdProject
{
    explicit ClangdProject(const QString &clangd) : server(clangd, {QStringLiteral("--log=error")})
    {
        server.setInitializeParams(QString::fromLatin1(initializeParams));
        lspeditortest::attachLegendOnInitialize(server);
        navigation.server = &server;
        gui.server = &server;
        const QString corpus = qEnvironmentVariable("TESSARY_SYMBOL_CORPUS");
        if (!corpus.isEmpty()) {
            server.setLogLevel(3);
            server.setLogFunction([corpus, this](const char *line) { saveAnswer(corpus, QString::fromUtf8(line)); });
        }
    }
    ~ClangdProject()
    {
        gui.editor = nullptr;
        editors.clear();
    }

    bool start()
    {
        return server.start() && QTest::qWaitFor([this] { return server.userData() != nullptr; }, 30000);
    }
    CodeEdit *open(const QString &name, const char *text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(text);
        file.close();
        editors.push_back(std::make_unique<CodeEdit>());
        if (!editors.back()->load(Path(path)))
            return nullptr;
        return editors.back().get();
    }
    QString uri(const QString &name) const { return LanguageServer::pathToUri(Path(folder.filePath(name))); }

    // Each result clangd sent, as a file of the corpus.
    void saveAnswer(const QString &corpus, const QString &line)
    {
        const qsizetype start = line.indexOf(QLatin1Char('{'));
        if (!line.contains(QLatin1String("Read")) || start < 0)
            return;
        try {
            const JSON::Value message(line.mid(start));
            const JSON::Value *result = message.member(QStringLiteral("result"));
            if (!result || !result->isArray() || result->toArray().empty())
                return;
            QDir().mkpath(corpus);
            QFile file(QDir(corpus).filePath(QStringLiteral("clangd-%1").arg(++saved)));
            if (file.open(QIODevice::WriteOnly))
                file.write(result->toText(true).toUtf8());
        } catch (const HException &) {
        }
    }

    editortest::TemporarySettings settings;
    navigationtest::EditorGuiHost gui;
    navigationtest::LocatingEditorHost editorHost;
    navigationtest::TestNavigationHost navigation;
    QTemporaryDir folder;
    LanguageServer::ClangdServer server;
    std::vector<std::unique_ptr<CodeEdit>> editors;
    int saved = 0;
};

QString clangdProgram()
{
    return testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
}

QStringList symbolNames(SymbolTreeWidget *tree)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (auto *symbol = dynamic_cast<SymbolTreeSymbolItem *>(*it))
            names.append(symbol->name());
    return names;
}

QTreeWidgetItem *symbolRow(SymbolTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (auto *symbol = dynamic_cast<SymbolTreeSymbolItem *>(*it); symbol && symbol->name() == name)
            return symbol;
    return nullptr;
}

// Types the text again until the tree lists `name`: clangd answers from
// what it has indexed so far.
bool searchUntilListed(SourceNavigatorWindow &navigator, const QString &text, const QString &name)
{
    return QTest::qWaitFor(
        [&] {
            if (symbolRow(navigator.tree(), name))
                return true;
            navigator.searchBox()->lineEdit()->clear();
            QTest::keyClicks(navigator.searchBox()->lineEdit(), text);
            return QTest::qWaitFor([&] { return symbolRow(navigator.tree(), name) != nullptr; }, 3000);
        },
        90000);
}

} // namespace

class TestClangdNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigatorAndReferences()
    {
        const QString clangd = clangdProgram();
        if (clangd.isEmpty())
            return;
        ClangdProject project(clangd);
        editortest::setSetting("Windows/Source Navigator/Scope", QStringLiteral("Document"));
        editortest::setSetting("Windows/Source Navigator/Group Symbols", QStringLiteral("No"));
        QVERIFY(project.start());
        CodeEdit *a = project.open(QStringLiteral("a.c"), sourceA);
        QVERIFY(a);
        QVERIFY(project.open(QStringLiteral("b.c"), sourceB));
        project.gui.editor = a;
        SourceNavigatorWindow navigator(QStringLiteral("Source Navigator"), QIcon(), "SourceNavigatorWindow");
        ReferencesWindow references(QStringLiteral("References"), QIcon(), "ReferencesWindow");
        project.navigation.references = &references;
        navigator.resize(400, 400);
        navigator.show();

        // The document: getSize (from the query's start) before budget.
        QVERIFY(searchUntilListed(navigator, QStringLiteral("get"), QStringLiteral("budget")));
        QCOMPARE(symbolNames(navigator.tree()), (QStringList{"getSize", "budget"}));

        // Find References on getSize: both files, one group each.
        navigator.tree()->setCurrentItem(symbolRow(navigator.tree(), QStringLiteral("getSize")));
        QVERIFY(navigator.findReferencesAction()->isEnabled());
        // Asked again until clangd has indexed both files.
        QVERIFY(QTest::qWaitFor(
            [&] {
                navigator.findReferencesAction()->activate();
                return QTest::qWaitFor([&] { return references.results()->topLevelItemCount() == 2; }, 3000);
            },
            90000));
        QStringList groups;
        for (int n = 0; n < 2; ++n)
            groups.append(references.results()->topLevelItem(n)->text(0).section(QLatin1Char(' '), 0, 0));
        groups.sort();
        QCOMPARE(groups, (QStringList{"a.c", "b.c"}));

        // The workspace: a function of the other file, opened at its line.
        editortest::setSetting("Windows/Source Navigator/Scope", QStringLiteral("Workspace"));
        QVERIFY(searchUntilListed(navigator, QStringLiteral("scaleValue"), QStringLiteral("scaleValue")));
        navigator.tree()->setCurrentItem(symbolRow(navigator.tree(), QStringLiteral("scaleValue")));
        project.navigation.calls.clear();
        navigator.goToDefinitionAction()->activate();
        QCOMPARE(project.navigation.calls, QStringList{QStringLiteral("open 5 4 ") + project.uri(QStringLiteral("b.c"))});
    }
};

TESSARY_GUI_TEST_MAIN(TestClangdNavigation)
#include "tst_clangdnavigation.moc"
