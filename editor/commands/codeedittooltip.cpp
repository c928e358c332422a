/*
 * Showing a tip stores its editor and position before the text appears, and a click reads them
 * back later: linkActivated hides the tip, then runs the quick fix at the stored spot or passes
 * the link to the host.
 */
#include "editor/commands/codeedittooltip.h"

#include "editor/core/codeedit.h"
#include "support/gui/guihost.h"

#include <QUrl>

CodeEditToolTip::CodeEditToolTip(QWidget *parent) : StudioToolTip(parent) {}

CodeEditToolTip *CodeEditToolTip::instance()
{
    // The QPointer turns null when the parent window deletes the tip, so the next call makes a new
    // one.
    static QPointer<CodeEditToolTip> tip;
    if (!tip) {
        GuiHost *host = guiHost();
        tip = new CodeEditToolTip(host ? host->mainWindow() : nullptr);
    }
    return tip.data();
}

void CodeEditToolTip::showEditorTip(CodeEdit *editor, const QPoint &globalPos, const QString &text, QWidget *widget,
                                    const QRect &hotRect, const CodeEditBufferPosition &position)
{
    showFor(instance(), globalPos, text, widget, hotRect, editor, position);
}

void CodeEditToolTip::showFor(CodeEditToolTip *tip, const QPoint &globalPos, const QString &text, QWidget *widget,
                              const QRect &hotRect, CodeEdit *editor, const CodeEditBufferPosition &position)
{
    if (!tip)
        return;
    tip->m_editor = editor;
    tip->m_position = position;
    tip->showText(globalPos, text, widget, hotRect);
}

bool CodeEditToolTip::isFollowedLink(const QString &link)
{
    // A link without a scheme, such as "readme.txt", gives an empty one and is not followed.
    const QString scheme = QUrl(link).scheme().toLower();
    return scheme == QLatin1String("file") || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void CodeEditToolTip::linkActivated(const QString &link)
{
    hide();
    if (link == QLatin1String("quickfix")) {
        // Null when the editor was deleted while the tip was up.
        if (m_editor)
            m_editor->quickFix(m_position);
        return;
    }
    if (isFollowedLink(link) && guiHost())
        guiHost()->openLink(link);
}
