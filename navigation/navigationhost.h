#pragma once

// What the symbol and reference windows ask of the main window beyond the
// GUI host's answers (the active editor, showing a window, opening a text
// file stay there). The main window installs its implementation over its
// own operations; until then, and in tests that install none, a stand-in
// answers: it moves the active code editor's caret or opens the file
// through the GUI host, reads a file's lines from disk, and has neither a
// language server nor a References window.

#include <QString>
#include <QStringList>

class Path;
class ReferencesWindow;

namespace LanguageServer {
class Server;
}

class NavigationHost
{
public:
    virtual ~NavigationHost();

    // Goes to a 0-based line and character of a document: an empty URI
    // moves the active code editor's caret (if there is one); otherwise the
    // file is opened in a code editor, or its open editor raised, and the
    // caret moved there.
    virtual void openLocation(int line, int character, const QString &uri);
    // Asks the C and C++ server for the declaration at the place and goes
    // there when the answer comes; the stand-in does nothing.
    virtual void goToDeclaration(int line, int character, const QString &uri);
    // The lines of an open editor of the file, else of the file on disk
    // split at LF, CR and CR LF; none when it cannot be read.
    virtual void fileLines(const Path &path, QStringList &lines);
    // The C and C++ language server; null without one.
    virtual LanguageServer::Server *languageServer() { return nullptr; }
    // The window that lists references; null without one.
    virtual ReferencesWindow *referencesWindow() { return nullptr; }
};

// The host installed, else the stand-in; never null.
NavigationHost *navigationHost();
// Installs a host (null: the stand-in again). A host still installed when
// it dies must uninstall itself.
void setNavigationHost(NavigationHost *host);
