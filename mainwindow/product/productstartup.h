#pragma once

#include "mainwindow/product/solutionopening.h"

#include <QString>

#include <memory>

class CodeEdit;
class ConverterStartup;
class GCCHostStudioWindow;
class GUIBuilder;
class LumoraWindow;
class MacroTable;
class Splash;
class StudioWindow;

// Which window a program starts: the product's (`studio`) or the host
// IDE's (`hoststudio`).
enum class ProductVariant { Product, Host };

// The IDE's start as the programs make it, in its order: the converter's
// start-up services and the installation's GUI definition (loaded before
// anything that reads command or setting texts is made), the user data (the
// host IDE's with its own environment settings), then the variant's window
// with its GUI, menu bar and tool bars and the stored settings, then the
// solution and its first C source. The programs and the tests that drive
// the real window start it through this one class.
class ProductStartup
{
public:
    // Loads the GUI definition and forms the user data; a definition that
    // cannot be read leaves `definitionLoaded()` false (the window still
    // starts, with the texts of the command table) and `definitionError()`
    // naming the file and the reason.
    explicit ProductStartup(ProductVariant variant = ProductVariant::Product);
    ~ProductStartup();
    ProductStartup(const ProductStartup &) = delete;
    ProductStartup &operator=(const ProductStartup &) = delete;

    ProductVariant variant() const { return m_variant; }
    bool definitionLoaded() const { return m_definitionLoaded; }
    const QString &definitionError() const { return m_definitionError; }
    QString definitionPath() const;
    MacroTable *macroTable() const;

    // Shows the splash screen ("Environment/Splash Screen" decides whether
    // it can be seen), makes the window, its GUI, menus and settings. The
    // splash stays until `finishStartup`.
    StudioWindow *createWindow();
    // Loads the solution file and opens its first C source file found on
    // disk, if any; unless it loaded, `error` names the file and why. A
    // file that is there but did not load leaves the window without a
    // solution, the load's report in its Output window.
    SolutionOpening openSolution(const QString &path, QString &error);
    // Closes the splash screen: the window is ready. The visible editor tab
    // becomes the window's current editor (its focus widget, its fields).
    void finishStartup();

    StudioWindow *studioWindow() const { return m_window.get(); }
    // The window of the variant; null for the other variant.
    LumoraWindow *window() const;
    GCCHostStudioWindow *hostWindow() const;
    // The first C source opened by openSolution; null before, and when the
    // solution has none on disk.
    CodeEdit *editor() const { return m_editor; }
    // The splash screen while the start runs; null before and after.
    Splash *splash() const { return m_splash.get(); }

private:
    ProductVariant m_variant;
    std::unique_ptr<ConverterStartup> m_startup;
    std::unique_ptr<GUIBuilder> m_builder;
    std::unique_ptr<StudioWindow> m_window;
    std::unique_ptr<Splash> m_splash;
    CodeEdit *m_editor = nullptr;
    bool m_definitionLoaded = false;
    QString m_definitionError;
};
