#pragma once

// The main window's symbol and reference windows: the source navigator
// ("SourceNavigatorWindow"), the References window ("ReferencesWindow")
// and the Symbols window ("SymbolsWindow"), made with the window, placed closed at their dock
// sites and registered among the later objects under their window names.
// It is also the navigation host the windows ask (installed while it
// lives), each answer one of the window's own operations, and it installs
// the symbol tree of the editor's symbol search pop-up.

#include "navigation/navigationhost.h"
#include "navigation/references/referenceswindow.h"
#include "navigation/symbols/sourcenavigatorwindow.h"
#include "navigation/symbols/symbolswindow.h"

#include <QObject>
#include <QPointer>

class StudioWindow;

class StudioNavigation : public QObject, public NavigationHost
{
    Q_OBJECT

public:
    explicit StudioNavigation(StudioWindow *window);
    ~StudioNavigation() override;

    SourceNavigatorWindow *sourceNavigator() const { return m_navigator.data(); }

    void openLocation(int line, int character, const QString &uri) override;
    void goToDeclaration(int line, int character, const QString &uri) override;
    void fileLines(const Path &path, QStringList &lines) override;
    LanguageServer::Server *languageServer() override;
    ReferencesWindow *referencesWindow() override { return m_references.data(); }
    SymbolsWindow *symbolsWindow() const { return m_symbols.data(); }

    ObjectFileInterface *openObjectFile(const Path &path, bool sectionsOnly) override;
    void releaseObjectFile(ObjectFileInterface *file) override;
    ObjectFileInterface *activeObjectFile(bool sectionsOnly) override;
    QStringList debuggerLoadFileNames() override;
    CodeEdit *locateSourceFile(const QString &loadFile, const Path &path) override;
    void focusEdit(CodeEdit *editor) override;
    void findInFiles(const FindParameters &parameters) override;

private:
    StudioWindow *m_window;
    QPointer<SourceNavigatorWindow> m_navigator;
    QPointer<ReferencesWindow> m_references;
    QPointer<SymbolsWindow> m_symbols;
};

// The window's navigation; null before the window made it.
StudioNavigation *studioNavigation(const StudioWindow *window);
