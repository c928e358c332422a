/*
 * Parses code-action text into JSON values, lists the quick fixes among them and passes the edit
 * of the chosen one to the editor host. The rows hold bare pointers into the parsed values, which
 * the popup owns, so rows must go before values wherever either is freed. A caller clears the
 * popup, adds the actions of one or more diagnostics and then updates the title, which depends on
 * the number of rows. Activating a row hides the popup, applies the edit and empties the list.
 */
#include "editor/commands/codeeditcodeactionpopup.h"

#include "editor/commands/editorpopup.h"
#include "editor/core/editorhost.h"
#include "support/gui/guihost.h"
#include "support/hexception.h"
#include "support/json.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

CodeEditCodeActionListWidget::CodeEditCodeActionListWidget(QWidget *parent) : StudioListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
}

CodeEditCodeActionListWidgetItem::CodeEditCodeActionListWidgetItem(const QString &text, const JSON::Value *action)
    : QListWidgetItem(text), m_action(action)
{
}

CodeEditCodeActionPopup::CodeEditCodeActionPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_title(new QLabel(this))
    , m_list(new CodeEditCodeActionListWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_title);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemActivated, this, &CodeEditCodeActionPopup::applyCodeAction);
}

// The list is a child widget that Qt deletes in the base class destructor, after the member
// holding the parsed values is gone, so its rows have to be removed here.
CodeEditCodeActionPopup::~CodeEditCodeActionPopup()
{
    // The rows point into the parsed actions.
    m_list->clear();
}

CodeEditCodeActionPopup *CodeEditCodeActionPopup::instance(bool create)
{
    // The main window may delete its child; the QPointer then turns null, and the next call that
    // may create makes a new popup.
    static QPointer<CodeEditCodeActionPopup> popup;
    if (!popup && create) {
        GuiHost *host = guiHost();
        popup = new CodeEditCodeActionPopup(host ? host->mainWindow() : nullptr);
    }
    return popup.data();
}

void CodeEditCodeActionPopup::clear()
{
    // Rows first, then the values they point into.
    m_list->clear();
    m_parsed.clear();
}

void CodeEditCodeActionPopup::addCodeActions(int column, int line, const QString &codeActionText, bool showPosition)
{
    auto value = std::make_unique<JSON::Value>();
    try {
        value->read(codeActionText);
    } catch (const HException &) {
        // Text that does not parse lists nothing.
        return;
    }
    // The vector holds pointers, so the values stay at their addresses when later calls make it
    // grow, and rows added earlier remain valid.
    const JSON::Value &actions = *m_parsed.emplace_back(std::move(value));
    if (!actions.isArray())
        return;
    for (const auto &action : actions.toArray()) {
        if (!action || !action->isObject() || action->stringAt(QStringLiteral("kind")) != QLatin1String("quickfix"))
            continue;
        QString text = action->stringAt(QStringLiteral("title"));
        if (showPosition)
            text += QStringLiteral(" (column: %1 line: %2)").arg(column + 1).arg(line + 1);
        m_list->addItem(new CodeEditCodeActionListWidgetItem(text, action.get()));
    }
}

void CodeEditCodeActionPopup::updateTitle()
{
    if (m_list->count() > 0) {
        m_title->setText(QStringLiteral("<b>Quick Fixes</b>"));
        m_list->setCurrentRow(0);
        m_list->show();
    } else {
        m_title->setText(QStringLiteral("<b>No code actions available</b>"));
        m_list->hide();
    }
}

void CodeEditCodeActionPopup::applyAction(const CodeEditCodeActionListWidgetItem &item)
{
    if (!item.action())
        return;
    if (const JSON::Value *edit = item.action()->member(QStringLiteral("edit")); edit && edit->isObject()) {
        editorHost()->applyDocumentChanges(*edit);
        return;
    }
    const JSON::Value empty(QStringLiteral("{}"));
    editorHost()->applyDocumentChanges(empty);
}

void CodeEditCodeActionPopup::applyCodeAction(QListWidgetItem *item)
{
    hide();
    if (auto *row = dynamic_cast<CodeEditCodeActionListWidgetItem *>(item))
        applyAction(*row);
    // Has to come last: it deletes the item itself and the parsed action that applyAction reads.
    clear();
}

void CodeEditCodeActionPopup::applyCurrentCodeAction()
{
    if (QListWidgetItem *item = m_list->currentItem())
        applyCodeAction(item);
}

bool CodeEditCodeActionPopup::event(QEvent *event)
{
    // Qt sends ShortcutOverride before it matches a key against the shortcuts. The popup hides but
    // does not accept the event, so the key is not claimed here.
    if (event->type() == QEvent::ShortcutOverride && !event->isAccepted()
        && isWindowShortcutKey(*static_cast<QKeyEvent *>(event)))
        hide();
    return QFrame::event(event);
}

void CodeEditCodeActionPopup::contextMenuEvent(QContextMenuEvent *event)
{
    StudioPopupMenu menu(this);
    if (m_list->currentItem())
        menu.addAction(tr("&Apply Fix"), this, &CodeEditCodeActionPopup::applyCurrentCodeAction);
    menu.addSeparator();
    menu.addAction(tr("&Close"), this, &QWidget::close);
    menu.exec(event->globalPos());
}
