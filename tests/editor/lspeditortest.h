#pragma once

// An editor opened as a document of the scripted fake language server
// (tests/languageserver/fake_lsp_server.py): a host that answers the file's
// language kind and server, a clangd-flavoured connection with the legend
// map attached as the main window attaches it, and a file on disk.

#include "editor/core/codeedit.h"
#include "languageserver/clangdserver.h"
#include "languageserver/studiolanguageserver.h"
#include "support/gui/guihost.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/languageserver/lsptest.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace lspeditortest {

// Attaches the legend map to the server each time it has answered its
// initialisation, as the main window does.
inline void attachLegendOnInitialize(LanguageServer::Server &server)
{
    QObject::connect(&server, &LanguageServer::Server::initialized, &server, [&server] {
        auto legend = std::make_unique<StudioLanguageServer::UserData>();
        legend->readLegend(server);
        server.setUserData(std::move(legend));
    });
}

class LanguageServerHost : public WindowOnlyGuiHost
{
public:
    int languageKind(const Path &) const override { return kind; }
    LanguageServer::Server *languageServerForKind(int requested) override
    {
        return requested == kind ? server : nullptr;
    }

    int kind = 1;
    LanguageServer::Server *server = nullptr;
};

class EditorSession
{
public:
    EditorSession(const QString &transcript, const QString &text, int kind = 1)
        : run(QString(), QStringLiteral(TESSARY_TEST_DATA "/lsp/") + transcript)
        , server(std::make_unique<LanguageServer::ClangdServer>(lsptest::FakeServerRun::program(), run.arguments()))
    {
        server->setLogLevel(3);
        server->setLogFunction([this](const char *line) { log.append(QString::fromUtf8(line)); });
        attachLegendOnInitialize(*server);
        host.kind = kind;
        host.server = server.get();
        setGuiHost(&host);
        path = run.folder.filePath(QStringLiteral("main.c"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
    ~EditorSession()
    {
        editor.reset();
        setGuiHost(nullptr);
        // Before the log its function writes to.
        server.reset();
    }

    // Starts the server, waits for its legend and loads the file, which
    // opens the document.
    bool open()
    {
        if (!server->start() || !QTest::qWaitFor([this] { return server->userData() != nullptr; }, 10000))
            return false;
        editor = std::make_unique<CodeEdit>();
        inspect(*editor).paintState().rowRepaint.setPaintHook(
            [this](bool wholeEditor) { paints += wholeEditor ? 1 : 0; });
        return editor->load(Path(path));
    }
    // Messages read from the server so far.
    int messagesRead() const { return int(log.filter(QStringLiteral("Read:\n")).size()); }
    bool waitForMessages(int count)
    {
        return QTest::qWaitFor([this, count] { return messagesRead() >= count; }, 10000);
    }

    editortest::TemporarySettings settings;
    lsptest::FakeServerRun run;
    std::unique_ptr<LanguageServer::ClangdServer> server;
    LanguageServerHost host;
    QString path;
    std::unique_ptr<CodeEdit> editor;
    QStringList log;
    int paints = 0;
};

// clangd on a temporary C file of the given text, the server of the
// installed host, with the legend map attached once it has initialised.
class ClangdSession
{
public:
    ClangdSession(const QString &program, const char *initializeParams, const char *source)
        : path(folder.filePath(QStringLiteral("main.c"))), server(program, {QStringLiteral("--log=error")})
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(source);
        server.setInitializeParams(QString::fromLatin1(initializeParams));
        attachLegendOnInitialize(server);
        host.server = &server;
        setGuiHost(&host);
    }
    ~ClangdSession()
    {
        editor.reset();
        setGuiHost(nullptr);
    }

    // Starts the server and waits for its legend.
    bool start()
    {
        return server.start() && QTest::qWaitFor([this] { return server.userData() != nullptr; }, 30000);
    }
    // Loads the file into a new editor, which opens the document.
    bool open()
    {
        editor = std::make_unique<CodeEdit>();
        return editor->load(Path(path));
    }

    QTemporaryDir folder;
    QString path;
    LanguageServer::ClangdServer server;
    LanguageServerHost host;
    std::unique_ptr<CodeEdit> editor;
};

// The marks of one kind on a line as "start+length:value" texts (value: the
// level of a diagnostic, the style of a token).
inline QStringList marks(const CodeEditBuffer &buffer, int lineIndex, int kind)
{
    QStringList texts;
    const CodeEditLine *line = buffer.lineAt(lineIndex);
    if (!line || !line->annotations)
        return texts;
    for (const auto &annotation : line->annotations->items) {
        if (annotation->kind != kind)
            continue;
        const int value = kind == 0 ? static_cast<const CodeEditLineDiagnosticAnnotation &>(*annotation).severity
                                    : annotation->value;
        texts.append(QStringLiteral("%1+%2:%3").arg(annotation->start).arg(annotation->length).arg(value));
    }
    return texts;
}

inline QStringList marks(const CodeEdit &editor, int lineIndex, int kind)
{
    return marks(inspect(editor).buffer(), lineIndex, kind);
}

} // namespace lspeditortest
