/*
 * Shows the clipboard ring as a column of buttons and turns clicks and menu commands on them into
 * pasteText signals or deletions. m_model holds the texts and the checked index, m_buttons the
 * matching buttons: position i means the same entry in both, so an added or removed entry has to
 * reach the two of them before showChecked carries the model's choice over to the button group.
 * The fragment slots find their entry through sender(), which ties them to the connections made in
 * makeButton.
 */
#include "editor/companions/clipboardringwindow.h"

#include "editor/companions/clipboardbuttons.h"
#include "editor/companions/defaultmonospacefont.h"
#include "icons/iconregistry.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

// Named: the library is compiled in unity batches.
namespace clipboardringwindow {

const char *const buttonName = "clipboard-ring-button";
constexpr int linesShown = 3;
constexpr int buttonPadding = 4;

// Counts the lines a button has to make room for, at most three: "a\n\nb" gives 2, a text of
// nothing but line breaks 0. The rule matches ClipboardToolButton::shownLines, so the height fits
// what is painted.
int nonEmptyLines(const QString &text)
{
    int lines = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines += line.isEmpty() ? 0 : 1;
    return std::min(lines, linesShown);
}

} // namespace clipboardringwindow

using namespace clipboardringwindow;

ClipboardRingWindow::ClipboardRingWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                                         const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags), m_model(&m_settings)
{
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->populate(toolBar(), QStringLiteral("ClipboardRingStrip"));
    m_scrollView = new ClipboardScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("ClipboardScrollView"));
    m_scrollView->setBackgroundRole(QPalette::Light);
    m_scrollView->viewport()->setBackgroundRole(QPalette::Light);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Created without a parent, since setWidget below hands it to the scroll view. Group and
    // layout must exist before the first makeButton, which adds to both.
    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("ClipboardButtonGroup"));
    m_area->setBackgroundRole(QPalette::Light);
    m_area->setAutoFillBackground(true);
    m_group = new QButtonGroup(m_area);
    m_group->setExclusive(true);
    m_buttonLayout = new QVBoxLayout(m_area);
    m_buttonLayout->setContentsMargins(2, 2, 2, 2);
    m_buttonLayout->setSpacing(4);
    m_buttonLayout->setAlignment(Qt::AlignTop);
    m_scrollView->setWidget(m_area);
    boxLayout()->addWidget(m_scrollView, 100);
    m_area->show();
    setFocusProxy(m_area);
    m_model.restore();
    for (const QString &text : m_model.texts())
        m_buttons.append(makeButton(text));
    showChecked();
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { settingChanged(key); });
}

ClipboardRingWindow::~ClipboardRingWindow()
{
    // Only the window that is registered clears the pointer, so destroying another one leaves it
    // intact.
    if (clipboardRing() == this)
        setClipboardRing(nullptr);
    qDeleteAll(m_buttons);
}

QString ClipboardRingWindow::dockSite(const QString &perspective) const
{
    Q_UNUSED(perspective);
    return defaultDockSite();
}

void ClipboardRingWindow::settingChanged(const QString &key)
{
    // Switching Save off empties the stored list at once.
    if (key == QLatin1String("Environment/Clipboard Ring/Save"))
        m_model.saveSettingChanged();
}

ClipboardToolButton *ClipboardRingWindow::makeButton(const QString &text)
{
    auto *button = new ClipboardToolButton(m_area, buttonName);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setBackgroundRole(QPalette::Light);
    const QFont font = defaultMonospaceFont(-1);
    button->setFont(font);
    // With a line spacing of 15 and two non-empty lines the button is 34 high.
    button->setFixedHeight(QFontMetrics(font).lineSpacing() * nonEmptyLines(text) + buttonPadding);
    button->setEntryText(text);
    button->setCheckable(true);
    m_group->addButton(button);

    // Both actions are children of the button, because fragmentPaste and fragmentDelete reach it
    // as sender()->parent().
    auto *paste = new QAction(*editPasteIcon(), tr("&Paste"), button);
    paste->setObjectName(QStringLiteral("Paste"));
    paste->setStatusTip(tr("Pastes the item into the active document."));
    paste->setWhatsThis(tr("<b>Paste&nbsp</b><p>Copies the contents of the clipboard ring item to the insertion "
                           "point and removes any selection."));
    auto *remove = new QAction(*actionDeleteIcon(), tr("&Delete"), button);
    remove->setObjectName(QStringLiteral("Delete"));
    remove->setStatusTip(tr("Removes the item from the clipboard ring."));
    remove->setWhatsThis(tr("<b>Delete</b><p>Removes the item from the clipboard ring."));
    auto *menu = new StudioPopupMenu(button, "ClipboardRingMenu");
    menu->addAction(paste);
    menu->addAction(remove);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::DelayedPopup);
    connect(remove, &QAction::triggered, this, &ClipboardRingWindow::fragmentDelete);
    connect(paste, &QAction::triggered, this, &ClipboardRingWindow::fragmentPaste);
    // setChecked does not emit clicked, so showChecked can move the check mark without pasting.
    connect(button, &QToolButton::clicked, this, &ClipboardRingWindow::fragmentClicked);
    // Layout order is the reverse of m_buttons: the newest entry is last in the list and first on
    // screen.
    m_buttonLayout->insertWidget(0, button);
    button->show();
    return button;
}

void ClipboardRingWindow::showChecked()
{
    const int checked = m_model.checked();
    if (checked >= 0 && checked < m_buttons.size()) {
        m_buttons.at(checked)->setChecked(true);
    } else if (QAbstractButton *shown = m_group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one call.
        m_group->setExclusive(false);
        shown->setChecked(false);
        m_group->setExclusive(true);
    }
}

void ClipboardRingWindow::addClipboardItem(const QString &text)
{
    const ClipboardRingModel::Added added = m_model.add(text);
    if (!added.added)
        return;
    // As many buttons leave the front of the list as the model reports trimmed. Each removal
    // shifts the rest down, hence index 0 every time.
    for (int index = 0; index < added.trimmed && !m_buttons.isEmpty(); ++index)
        removeButton(0);
    m_buttons.append(makeButton(text));
    showChecked();
}

void ClipboardRingWindow::removeButton(int index)
{
    // Taken from the list at once, so later indexes drop by one; the object itself lives until the
    // event loop deletes it, hence the hide.
    ClipboardToolButton *button = m_buttons.takeAt(index);
    m_group->removeButton(button);
    button->hide();
    // The sender of a Delete command is a child of the button.
    button->deleteLater();
}

void ClipboardRingWindow::cycle()
{
    m_model.cycle();
    showChecked();
}

void ClipboardRingWindow::clearRing()
{
    while (!m_buttons.isEmpty())
        removeButton(0);
    m_model.clear();
}

void ClipboardRingWindow::fragmentClicked()
{
    auto *button = qobject_cast<ClipboardToolButton *>(sender());
    const int index = int(m_buttons.indexOf(button));
    if (index < 0)
        return;
    // The click has already checked the button in the group, so just the model needs telling.
    m_model.setChecked(index);
    Q_EMIT pasteText(button->entryText());
}

void ClipboardRingWindow::fragmentPaste()
{
    if (auto *button = qobject_cast<ClipboardToolButton *>(sender() ? sender()->parent() : nullptr))
        Q_EMIT pasteText(button->entryText());
}

void ClipboardRingWindow::fragmentDelete()
{
    auto *button = qobject_cast<ClipboardToolButton *>(sender() ? sender()->parent() : nullptr);
    // Looked up before removeButton takes the button out of the list; the model then needs this
    // same index.
    const int index = int(m_buttons.indexOf(button));
    if (index < 0)
        return;
    removeButton(index);
    m_model.removeAt(index);
    showChecked();
}
