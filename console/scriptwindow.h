#pragma once

#include "framework/docking/studiodockwindow.h"

#include <QHash>

class QStackedWidget;

// The dock window of the IDE's script consoles, one page each; its first
// page is the JavaScript console, which it makes the process's
// javaScriptConsole().
class ScriptWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    ScriptWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                 const char *objectName = nullptr, Qt::WindowFlags flags = {});

    QString dockSite(const QString &perspective) const override;
    // Adds a page under the next id (the title is kept by no one); answers
    // the id.
    int addPage(const QString &title, QWidget *widget);
    QStackedWidget *stack() const { return m_stack; }
    QWidget *page(int id) const { return m_pages.value(id); }

public Q_SLOTS:
    // Shows the page of that id and gives it the focus; nothing for an
    // unknown id.
    void raiseWidget(int id);

private:
    QStackedWidget *m_stack = nullptr;
    QHash<int, QWidget *> m_pages;
    int m_pageCount = 0;
};

// The text without its "&" marks.
QString stripAmpersands(const QString &text);
