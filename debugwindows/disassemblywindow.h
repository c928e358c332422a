#pragma once

#include "framework/docking/defaultsiteddockwindow.h"
#include "framework/docking/studiodockwindow.h"

class DisassemblyCodeEdit;
class SearchBox;

// The Disassembly dock window: the live disassembly view under a tool strip
// with a locate box. An expression typed into the box shows the disassembly
// at its value; while the caret moves the box's hint tells where it is (a
// function name, with an offset further in, or a plain address). The main
// window drives the view; this window follows no debugger signal itself.
class DisassemblyWindow : public DefaultSitedDockWindow<DisassemblyWindow, StudioDockWindow>
{
    Q_OBJECT

public:
    DisassemblyWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                      const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~DisassemblyWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    DisassemblyCodeEdit *codeEdit() const { return m_view; }
    SearchBox *locateBox() const { return m_locateBox; }
    QString hintText() const;

public Q_SLOTS:
    void updateLocation();
    // Evaluates the box's text and shows the disassembly at its value; the
    // box is emptied and the view focused in every case.
    void locate();
    // No execution mark, no text, the hint "Location".
    void reset();

private:
    void setHint(const QString &text);

    SearchBox *m_locateBox = nullptr;
    DisassemblyCodeEdit *m_view = nullptr;
};

// The Disassembly window's maker, for the window set.
QWidget *makeDisassemblyWindow(QWidget *parent, const QString &title, const char *windowName);
