#pragma once

#include "debugwindows/variablewindow.h"


class CodeEdit;

// The values of the identifiers, member accesses and indexed expressions on
// the caret line of the active code editor. Each stop adds the caret line's
// autos; a row that has not changed its value for two updates (its age) is
// removed, so the rows of the lines the caret passed fade out. An update
// that does not follow keepItems (a connection, an invalidate, showing a
// stale window) starts from an empty list.
class AutosWindow : public VariableWindow
{
    Q_OBJECT

public:
    AutosWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                const char *objectName = nullptr, Qt::WindowFlags flags = {});

    void updateDisplay() override;
    void reset() override;
    // The next update ages the rows instead of clearing them (the main
    // window calls it whenever it refreshes the debug state).
    void keepItems() { m_keepItems = true; }
    // The editor read at the last update.
    CodeEdit *codeEdit() const { return m_codeEdit; }

private:
    void collectAutos();
    void addAuto(const Path &file, int line, const QString &expression);
    // Removes every top-level row whose age has reached `limit`.
    void removeAgedItems(int limit);

    bool m_keepItems = false;
    // Not owned, and never used after the update that read it.
    CodeEdit *m_codeEdit = nullptr;
};
