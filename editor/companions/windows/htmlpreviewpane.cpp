/*
 * Shows an editor's HTML text as a page and renews it after edits. setEditor() takes the editor
 * and renders at once; from then on CodeEdit::finished runs editingFinished(), which restarts a
 * single-shot timer whose timeout renders again. The editor is held by a QPointer, which reads as
 * null once the editor is destroyed.
 */
#include "editor/companions/windows/htmlpreviewpane.h"

#include "editor/commands/codeedittext.h"
#include "editor/companions/windows/previewview.h"
#include "editor/core/codeedit.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int refreshDelay = 500; // ms after the last edit
}

HTMLPreviewPane::HTMLPreviewPane(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QFrame(parent, flags), m_view(new PreviewView(this)), m_timer(new QTimer(this))
{
    if (name)
        setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 100);
    m_timer->setObjectName(QStringLiteral("preview-window-timer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(refreshDelay);
    connect(m_timer, &QTimer::timeout, this, &HTMLPreviewPane::delayedUpdateHtml);
    connect(m_view, &PreviewView::linkClicked, this, &HTMLPreviewPane::linkClicked);
}

void HTMLPreviewPane::setEditor(CodeEdit *editor)
{
    if (!editor || !isVisible()) {
        m_timer->stop();
        if (m_editor)
            disconnect(m_editor, &CodeEdit::finished, this, &HTMLPreviewPane::editingFinished);
        // Forgetting the editor lets a later call with the same one get past the equality check
        // below and render afresh.
        m_editor = nullptr;
        return;
    }
    if (editor == m_editor)
        return;
    // The comparison is case-sensitive and takes the complete suffix: a.html passes, a.min.html
    // does not.
    const QString suffix = editor->path().suffix(true);
    if (suffix != QLatin1String("htm") && suffix != QLatin1String("html"))
        return; // the last HTML document stays on show
    if (m_editor)
        disconnect(m_editor, &CodeEdit::finished, this, &HTMLPreviewPane::editingFinished);
    m_editor = editor;
    connect(editor, &CodeEdit::finished, this, &HTMLPreviewPane::editingFinished, Qt::UniqueConnection);
    delayedUpdateHtml();
}

void HTMLPreviewPane::editingFinished()
{
    if (!m_editor)
        return;
    // A further edit restarts the full wait: edits finished at 0 and 300 ms give one refresh, at
    // 800 ms.
    m_timer->stop();
    m_timer->start();
}

void HTMLPreviewPane::delayedUpdateHtml()
{
    if (m_editor && isVisible())
        m_view->showHtml(codeEditText(m_editor), QString(), QString());
}
