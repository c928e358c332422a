#pragma once

// The dock window of the HTML preview ("HTMLPreviewWindow", beside the
// editors on the right): it previews the current code editor's document
// while that is an HTML file.

#include "framework/docking/studiodockwindow.h"
#include "help/linkorigin.h"

class CodeEdit;
class HTMLPreviewPane;

class HTMLPreviewWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    HTMLPreviewWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr);

    QString defaultDockSite() const { return QStringLiteral("DockRightMiddle"); }
    QString dockSite(const QString &perspective) const override;
    HTMLPreviewPane *pane() const { return m_pane; }

public Q_SLOTS:
    // The main window's current editor.
    void setEditor(CodeEdit *editor);

Q_SIGNALS:
    void linkClicked(const QString &link, LinkOrigin origin);

protected:
    // A pane shown takes up the active editor (hidden, it forgot it).
    void showEvent(QShowEvent *event) override;

private:
    HTMLPreviewPane *m_pane;
};
