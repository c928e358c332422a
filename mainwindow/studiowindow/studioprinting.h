#pragma once

// The window's printing commands: page setup, print preview and print.
// What is printed is found from the focus widget: the first of it and its
// parents that prints itself (a PrintInterface), else the active widget of
// the nearest docking area above the focus when that one does. The page
// comes from the six "Environment/Printing/..." settings, which only the
// page setup dialog changes.
//
// A child of the window; its slots are the window's (found through
// objectOffering), reached through studioPrinting(window) otherwise. The
// modal runs (the page setup and preview dialogs, the printer's own setup
// dialog) go through replaceable runners, so that tests answer them.

#include <QObject>

#include <functional>

class PrintInterface;
class QDialog;
class QPrinter;
class QWidget;
class StudioWindow;

class StudioPrinting : public QObject
{
    Q_OBJECT

public:
    // Runs a modal dialog; answers its result code.
    using DialogRunner = std::function<int(QDialog &dialog)>;
    // Runs the printer's own setup dialog for the printer; true to print.
    using PrinterDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent)>;

    explicit StudioPrinting(StudioWindow *window);

    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    void setPrinterDialogRunner(PrinterDialogRunner runner) { m_runPrinterDialog = std::move(runner); }

    // What preview and print would print now; null for nothing.
    PrintInterface *printTarget() const;

public Q_SLOTS:
    virtual void pageSetup();
    virtual void printPreview();
    virtual void print();

private:
    QWidget *printTargetWidget() const;
    void report(const QString &text);

    StudioWindow *m_window;
    DialogRunner m_runDialog;
    PrinterDialogRunner m_runPrinterDialog;
};

// The window's printing; null before the window made it.
StudioPrinting *studioPrinting(const StudioWindow *window);
