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

class CodeEdit;
class ObjectFileInterface;
class Path;
class ReferencesWindow;
struct FindParameters;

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

    // The Symbols window's questions; the stand-in answers nothing.
    // The object-file view of a program, handed back with
    // releaseObjectFile; null when it cannot be read.
    virtual ObjectFileInterface *openObjectFile(const Path &path, bool sectionsOnly);
    virtual void releaseObjectFile(ObjectFileInterface *file);
    // The output file of the active project and configuration, opened as
    // openObjectFile does; null without one.
    virtual ObjectFileInterface *activeObjectFile(bool sectionsOnly);
    // The paths of the program files whose debug information the session's
    // debugger holds (its loaded files); none without a debugger.
    virtual QStringList debuggerLoadFileNames();
    // The editor of a program's source file (as the debugger finds it for
    // the load file named `loadFile`); null when there is none.
    virtual CodeEdit *locateSourceFile(const QString &loadFile, const Path &path);
    virtual void focusEdit(CodeEdit *editor);
    // Searches files as the Find window does and lists the results there.
    virtual void findInFiles(const FindParameters &parameters);
};

// The host installed, else the stand-in; never null.
NavigationHost *navigationHost();
// Installs a host (null: the stand-in again). A host still installed when
// it dies must uninstall itself.
void setNavigationHost(NavigationHost *host);
