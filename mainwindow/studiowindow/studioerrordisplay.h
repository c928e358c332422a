#pragma once

#include <QObject>
#include <QString>

class StudioWindow;

// How the main window shows errors, and what it does when the installed
// packages change. A child of the window ("StudioErrorDisplay"); the
// window's slots displayError, showError and onInstalledPackagesChanged
// hand their work to it, so any part of the IDE reports an error with
// `mainWindow->displayError(text)` or through the slot by name.
class StudioErrorDisplay : public QObject
{
    Q_OBJECT
public:
    explicit StudioErrorDisplay(StudioWindow *window);

    // The window's error display; null before it is made.
    static StudioErrorDisplay *of(const QObject *window);

public Q_SLOTS:
    // With the status bar shown, `modal` false and "Environment/Error
    // Display Mode" not 0, the text goes to the status bar as an error (each
    // "<p>" a blank); otherwise it opens the "Error reported" box.
    void displayError(const QString &text, bool modal);
    void displayError(const QString &text) { displayError(text, false); }
    // The text as the status bar's error message (no time-out).
    void showError(const QString &text);
    // Shows the packages page again when the help browser shows one,
    // refills the help contents' packages, drops the project system's
    // package information and sends clangd its compilation database anew.
    void onInstalledPackagesChanged();

private:
    StudioWindow *m_window;
};
