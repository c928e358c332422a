// The strip of commands shown above the pointer when a mouse selection
// ends: indent, outdent and comment for a selection over several lines,
// else the navigation (and, while debugging, watch) commands; always the
// markup commands.

#include "editor/core/codeeditpointeroperations.h"

#include "editor/core/codeedit.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/core/codeedittextsize.h"
#include "editor/document/codedocument.h"
#include "editor/core/codeeditsettingvalues.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"

#include <QBoxLayout>

namespace {

QStringList hudCommands(bool severalLines, bool debugging)
{
    QStringList names;
    if (severalLines)
        names << QStringLiteral("EditIndent") << QStringLiteral("EditOutdent") << QStringLiteral("EditComment");
    else if (debugging)
        names << QStringLiteral("DebugQuickWatch") << QStringLiteral("EditGoToDefinition")
              << QStringLiteral("EditFindNextSelected") << QStringLiteral("DebugAddToWatch");
    else
        names << QStringLiteral("EditGoToDefinition") << QStringLiteral("EditGoToDeclaration")
              << QStringLiteral("EditFindNextSelected");
    names << QStringLiteral("HTMLBold") << QStringLiteral("HTMLItalic") << QStringLiteral("HTMLUnderline");
    return names;
}

} // namespace

void CodeEditPointerOperations::showHUD(const QPoint &globalPosition)
{
    if (!codeEditSettings::boolean("Text Editor/Mini Toolbar", false))
        return;
    // A new strip each time; as a popup it closes on a click outside and
    // then deletes itself.
    auto *strip = new WidgetStrip(nullptr, "EditorHUD", Qt::Popup | Qt::FramelessWindowHint);
    strip->setObjectName(QStringLiteral("EditorHUD"));
    strip->setAttribute(Qt::WA_DeleteOnClose);
    strip->outerLayout()->setContentsMargins(2, 2, 2, 2);
    strip->setFrameStyle(QFrame::Box | QFrame::Plain);
    strip->setLineWidth(1);
    strip->setBackgroundRole(QPalette::Base);
    strip->setAutoFillBackground(true);
    const GuiHost *host = guiHost();
    const int state = host->mainWindowState();
    const bool debugging = host->isDebugging() || state == 2 || state == 3;
    const CodeEditCaret &caret = m_parts.caret;
    const bool severalLines = caret.hasSelection() && caret.selectionAnchor().line != caret.selectionEnd().line;
    if (Actions *actions = Actions::current()) {
        for (const QString &name : hudCommands(severalLines, debugging)) {
            if (auto *command = qobject_cast<StudioAction *>(actions->findCommand(name)))
                command->addTo(strip);
        }
    }
    strip->move(globalPosition.x(), globalPosition.y() - 46);
    strip->show();
    m_parts.widget.setFocus(Qt::OtherFocusReason);
}
