#pragma once

#include <QString>

#include <memory>

class ConverterStartup;
class GUIBuilder;
class LumoraWindow;
class MacroTable;
class Splash;

// The IDE's start as the studio program makes it, in its order: the
// converter's start-up services and the installation's GUI definition
// (loaded before anything that reads command or setting texts is made),
// the user data, then the product window with its GUI, menu bar and tool
// bars and the stored settings, then the solution and its first C source.
// The program and the tests that drive the real window start it through
// this one class.
class ProductStartup
{
public:
    // Loads the GUI definition and forms the user data; a definition that
    // cannot be read leaves `definitionLoaded()` false (the window still
    // starts, with the texts of the command table).
    ProductStartup();
    ~ProductStartup();
    ProductStartup(const ProductStartup &) = delete;
    ProductStartup &operator=(const ProductStartup &) = delete;

    bool definitionLoaded() const { return m_definitionLoaded; }
    QString definitionPath() const;
    MacroTable *macroTable() const;

    // Shows the splash screen ("Environment/Splash Screen" decides whether
    // it can be seen), makes the window, its GUI, menus and settings. The
    // splash stays until `finishStartup`.
    LumoraWindow *createWindow();
    // Loads the solution file and opens its first C source file; false
    // with `error` set when either fails.
    bool openSolution(const QString &path, QString &error);
    // Closes the splash screen: the window is ready.
    void finishStartup();

    LumoraWindow *window() const { return m_window.get(); }
    // The splash screen while the start runs; null before and after.
    Splash *splash() const { return m_splash.get(); }

private:
    std::unique_ptr<ConverterStartup> m_startup;
    std::unique_ptr<GUIBuilder> m_builder;
    std::unique_ptr<LumoraWindow> m_window;
    std::unique_ptr<Splash> m_splash;
    bool m_definitionLoaded = false;
};
