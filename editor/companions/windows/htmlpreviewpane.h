#pragma once

// A live preview of the HTML document being edited: the text of the chosen
// editor (a file whose complete suffix is "htm" or "html") shown as a page,
// refreshed 500 ms after the editor's last finished edit. Choosing an editor
// of another kind keeps the page shown; a hidden pane forgets its editor and
// does not refresh; a closed editor makes the next refresh do nothing.

#include "editor/core/codeedit.h"
#include "help/linkorigin.h"

#include <QFrame>
#include <QPointer>
class PreviewView;
class QTimer;

class HTMLPreviewPane : public QFrame
{
    Q_OBJECT

public:
    explicit HTMLPreviewPane(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    void setEditor(CodeEdit *editor);
    CodeEdit *editor() const { return m_editor.data(); }
    PreviewView *view() const { return m_view; }
    QTimer *timer() const { return m_timer; }

public Q_SLOTS:
    void editingFinished();
    void delayedUpdateHtml();

Q_SIGNALS:
    void linkClicked(const QString &link, LinkOrigin origin);

private:
    PreviewView *m_view;
    QPointer<CodeEdit> m_editor;
    QTimer *m_timer;
};
