#pragma once

// Fixtures of the navigation window tests: a navigation host that records
// what the windows ask of it, a GUI host with an active code editor, and
// the scripted fake server (tests/languageserver/fake_lsp_server.py) as the
// C and C++ server, to which answers are handed as if it had written them.

#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "languageserver/clangdserver.h"
#include "navigation/navigationhost.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "tests/editor/editorsettings.h"
#include "tests/languageserver/lsptest.h"

#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

namespace navigationtest {

// Records "open <line> <character> <uri>" and "declaration ..." calls and
// counts the line reads per file; lines of files it was given come from
// there, others from disk as the stand-in reads them.
class TestNavigationHost : public NavigationHost
{
public:
    TestNavigationHost() { setNavigationHost(this); }
    ~TestNavigationHost() override { setNavigationHost(nullptr); }

    void openLocation(int line, int character, const QString &uri) override
    {
        calls.append(QStringLiteral("open %1 %2 %3").arg(line).arg(character).arg(uri));
    }
    void goToDeclaration(int line, int character, const QString &uri) override
    {
        calls.append(QStringLiteral("declaration %1 %2 %3").arg(line).arg(character).arg(uri));
    }
    void fileLines(const Path &path, QStringList &lines) override
    {
        reads.append(path.toString());
        if (files.contains(path.toString()))
            lines = files.value(path.toString());
        else
            NavigationHost::fileLines(path, lines);
    }
    LanguageServer::Server *languageServer() override { return server; }
    ReferencesWindow *referencesWindow() override { return references; }

    QStringList calls;
    QStringList reads;
    QMap<QString, QStringList> files;
    LanguageServer::Server *server = nullptr;
    ReferencesWindow *references = nullptr;
};

// The active code editor is the one the test names.
class EditorGuiHost : public WindowOnlyGuiHost
{
public:
    EditorGuiHost() { setGuiHost(this); }
    ~EditorGuiHost() override { setGuiHost(nullptr); }

    CodeEditInterface *activeCodeEditor(int) const override { return editor; }
    // Editors open their files at `server` as C files while it is set.
    int languageKind(const Path &) const override { return server ? 1 : 0; }
    LanguageServer::Server *languageServerForKind(int kind) override { return kind == 1 ? server : nullptr; }
    void showWindow(QWidget *window, bool focus) override
    {
        shown.append(window);
        GuiHost::showWindow(window, focus);
    }

    CodeEdit *editor = nullptr;
    LanguageServer::Server *server = nullptr;
    QList<QWidget *> shown;
};

// Records the places the results open ("path line column", both from 1).
class LocatingEditorHost : public EditorHost
{
public:
    LocatingEditorHost() { setEditorHost(this); }
    ~LocatingEditorHost() override { setEditorHost(nullptr); }

    CodeEdit *locateTextEditor(const Path &path, int column, int line) override
    {
        opened.append(QStringLiteral("%1 %2 %3").arg(path.toString()).arg(line).arg(column));
        return nullptr;
    }

    QStringList opened;
};

// Settings, hosts and the running fake server.
class Session
{
public:
    explicit Session(const QString &transcript = QStringLiteral("initialize-only.json"))
        : run(QString(), QStringLiteral(TESSARY_SOURCE_DIR "/tests/navigation/data/") + transcript)
        , server(std::make_unique<LanguageServer::ClangdServer>(lsptest::FakeServerRun::program(), run.arguments()))
    {
        navigation.server = server.get();
    }
    ~Session()
    {
        gui.editor = nullptr;
        editor.reset();
    }

    // Starts the server and waits for its initialisation.
    bool start()
    {
        QSignalSpy initialized(server.get(), &LanguageServer::Server::initialized);
        return server->start() && (initialized.count() > 0 || initialized.wait(10000));
    }
    // An editor of a file of the given text, made the active code editor.
    CodeEdit *openEditor(const QString &name, const QString &text)
    {
        const QString path = run.folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(text.toUtf8());
        file.close();
        editor = std::make_unique<CodeEdit>();
        if (!editor->load(Path(path)))
            return nullptr;
        gui.editor = editor.get();
        return editor.get();
    }
    // The pending requests of a method, as "id client" pairs.
    QList<const LanguageServer::PendingRequest *> pending(const QString &method) const
    {
        QList<const LanguageServer::PendingRequest *> found;
        for (const LanguageServer::PendingRequest &request : server->pending())
            if (request.method() == method)
                found.append(&request);
        return found;
    }
    // Hands the server an answer as if the process had written it.
    void reply(int id, const QString &result)
    {
        server->receiveOutput(lsptest::framed(
            QStringLiteral(R"({"jsonrpc":"2.0","id":%1,"result":%2})").arg(id).arg(result).toUtf8()));
    }

    editortest::TemporarySettings settings;
    EditorGuiHost gui;
    LocatingEditorHost editors;
    TestNavigationHost navigation;
    lsptest::FakeServerRun run;
    std::unique_ptr<LanguageServer::ClangdServer> server;
    std::unique_ptr<CodeEdit> editor;
};

} // namespace navigationtest
