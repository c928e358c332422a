#pragma once

// The main window's symbol and reference windows: the source navigator
// ("SourceNavigatorWindow") and the References window
// ("ReferencesWindow"), made with the window, placed closed at their dock
// sites and registered among the later objects under their window names.
// It is also the navigation host the windows ask (installed while it
// lives), each answer one of the window's own operations, and it installs
// the symbol tree of the editor's symbol search pop-up.

#include "navigation/navigationhost.h"
#include "navigation/references/referenceswindow.h"
#include "navigation/symbols/sourcenavigatorwindow.h"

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

private:
    StudioWindow *m_window;
    QPointer<SourceNavigatorWindow> m_navigator;
    QPointer<ReferencesWindow> m_references;
};

// The window's navigation; null before the window made it.
StudioNavigation *studioNavigation(const StudioWindow *window);
