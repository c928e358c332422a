/*
 * Shows a popup with a search field above a list of symbols and keeps the two working together.
 * Typed text goes to the tree as its query; the tree reports back through refreshed(), which sizes
 * the popup, picks a current row and updates the count. The field keeps the focus, and an event
 * filter passes the navigation keys on to the list. The tree comes from a factory that has to be
 * set before a dialog is built, because only the constructor asks for it; without a tree just the
 * field remains.
 */
#include "editor/companions/findsymboldialog.h"

#include "editor/companions/symboltreeview.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/matchcountbadge.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

constexpr int symbolListMaximumRows = 20;
// A page key moves as many rows as the list shows at most; change both values together to keep
// that so.
constexpr int symbolPageRows = 20;

const QString findSymbolScopeKey = QStringLiteral("Windows/Find Symbol Dialog/Scope");
const QString findSymbolGroupKey = QStringLiteral("Windows/Find Symbol Dialog/Group Symbols");

EnvironmentPropertyValue *findSymbolSetting(const QString &key)
{
    return environmentSetting(key);
}

// A local static is built on first use, so a factory can be registered even while other statics
// are still being set up.
SymbolTreeFactory &symbolTreeFactory()
{
    static SymbolTreeFactory factory;
    return factory;
}

// These keys never reach the field: Home and End move in the list, not in the typed text. Left and
// Right are not here and keep moving the text cursor.
bool isSymbolNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

// Affects only trees made afterwards; a dialog that already exists keeps the tree it has.
void setSymbolTreeFactory(SymbolTreeFactory factory)
{
    symbolTreeFactory() = std::move(factory);
}

SymbolTreeView *createSymbolTree(QWidget *parent)
{
    return symbolTreeFactory() ? symbolTreeFactory()(parent) : nullptr;
}

FindSymbolDialog::FindSymbolDialog(QWidget *parent)
    : QFrame(parent, Qt::Popup | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint)
{
    setFrameStyle(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_searchBox = new SearchBox(this, "find-symbol-search", SearchBox::CloseButton);
    connect(m_searchBox, &SearchBox::closeClicked, this, &QWidget::close);
    m_searchBox->lineEdit()->setHintAlwaysShown(true);
    m_searchBox->setHintText(tr("Search Symbols"));
    layout->addWidget(m_searchBox, 0, Qt::AlignTop);
    // The field keeps the typing cursor; the keys that move through the list
    // come here.
    m_searchBox->lineEdit()->installEventFilter(this);
    setFocusProxy(m_searchBox->lineEdit());

    // With no tree the constructor stops here and makes none of the connections below, so their
    // handlers run only when there is a tree.
    m_symbolTree = createSymbolTree(this);
    if (!m_symbolTree)
        return;
    // Scope and grouping are set before typing is connected, so the first query already uses them.
    applyScope();
    EnvironmentPropertyValue *group = findSymbolSetting(findSymbolGroupKey);
    m_symbolTree->setGrouped(group && group->booleanValue());
    QWidget *tree = m_symbolTree->widget();
    // Without this, a click in the list could take the focus from the field and typing would stop
    // working.
    tree->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(tree);
    tree->hide();
    m_symbolTree->onRefreshed([this](uint32_t symbols, uint32_t items) { refreshed(symbols, items); });
    // hide() goes through setVisible(), so activating a symbol also clears the text and the list.
    m_symbolTree->onSymbolActivated([this] { hide(); });
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_symbolTree->setQuery(text); });
    if (EnvironmentPropertyValue *scope = findSymbolSetting(findSymbolScopeKey))
        connect(scope, &EnvironmentPropertyValue::changed, this, &FindSymbolDialog::scopeChanged);
    if (group)
        connect(group, &EnvironmentPropertyValue::changed, this, &FindSymbolDialog::styleChanged);
}

// Only the value "Document" limits the search to the document; a missing setting or another value
// does not.
void FindSymbolDialog::applyScope()
{
    EnvironmentPropertyValue *scope = findSymbolSetting(findSymbolScopeKey);
    m_symbolTree->setDocumentOnly(scope && scope->propertyValue() == QLatin1String("Document"));
}

void FindSymbolDialog::scopeChanged()
{
    if (!m_symbolTree)
        return;
    applyScope();
    m_symbolTree->refresh();
}

void FindSymbolDialog::styleChanged()
{
    if (!m_symbolTree)
        return;
    EnvironmentPropertyValue *group = findSymbolSetting(findSymbolGroupKey);
    m_symbolTree->setGrouped(group && group->booleanValue());
    m_symbolTree->refresh();
}

// Hiding resets the dialog, so it opens empty next time. Clearing the field sends an empty query
// to the tree through textChanged, which is why the tree is cleared after it.
void FindSymbolDialog::setVisible(bool visible)
{
    QFrame::setVisible(visible);
    if (visible)
        return;
    m_searchBox->lineEdit()->clear();
    if (m_symbolTree)
        m_symbolTree->clear();
}

// The height comes from itemCount and the badge from symbolCount. With 35 items and a row height
// of 16, the list is 20 * (16 + 2) = 360 pixels high; with 3 items it is 54. With no items only
// the field is left.
void FindSymbolDialog::refreshed(uint32_t symbolCount, uint32_t itemCount)
{
    const int fieldHeight = m_searchBox->sizeHint().height();
    if (itemCount == 0 || !m_symbolTree) {
        setFixedHeight(fieldHeight);
        if (m_symbolTree)
            m_symbolTree->widget()->hide();
    } else {
        QWidget *tree = m_symbolTree->widget();
        // Starts from the text height and grows to the tallest symbol icon, so icons are not cut
        // off.
        int rowHeight = tree->fontMetrics().lineSpacing();
        for (int row = 0; row < m_symbolTree->rowCount(); ++row) {
            if (m_symbolTree->isSymbolRow(row))
                rowHeight = qMax(rowHeight, m_symbolTree->rowIcon(row).height());
        }
        chooseCurrentRow();
        tree->setFixedHeight(int(qMin<uint32_t>(itemCount, symbolListMaximumRows)) * (rowHeight + 2));
        setFixedHeight(fieldHeight + tree->height());
        tree->show();
    }
    updateBadge(symbolCount);
}

// Prefers the first name that starts with the first typed word, then the first that contains it,
// then the first symbol row. For "set x" and the names "offset", "reset" and "setName", the word
// is "set" and "setName" is chosen; without it "offset" would be. Rows that are not symbols are
// never picked.
void FindSymbolDialog::chooseCurrentRow()
{
    if (m_symbolTree->currentRow() >= 0)
        return; // the row current before the refresh stays
    const QString text = m_searchBox->lineEdit()->text();
    const QString word = text.section(u' ', 0, 0);
    int first = -1;
    int starting = -1;
    int containing = -1;
    for (int row = 0; row < m_symbolTree->rowCount() && starting < 0; ++row) {
        if (!m_symbolTree->isSymbolRow(row))
            continue;
        if (first < 0)
            first = row;
        const QString name = m_symbolTree->symbolName(row);
        if (name.startsWith(word, Qt::CaseInsensitive))
            starting = row;
        else if (containing < 0 && name.contains(word, Qt::CaseInsensitive))
            containing = row;
    }
    const int chosen = starting >= 0 ? starting : containing >= 0 ? containing : first;
    if (chosen >= 0)
        m_symbolTree->setCurrentRow(chosen);
}

void FindSymbolDialog::updateBadge(uint32_t symbolCount)
{
    setMatchCountBadge(*m_searchBox->lineEdit(), symbolCount, QStringLiteral("%1 symbols"));
}

// Hidden rows are passed over and do not count as steps. A move past the end stops at the last
// visible row: 20 steps from row 3 of 5 visible rows, counted from zero, end on row 4.
// keyPressEvent() calls this only when a row is current.
void FindSymbolDialog::moveCurrent(int steps)
{
    int row = m_symbolTree->currentRow();
    const int direction = steps < 0 ? -1 : 1;
    for (int moved = 0; moved < std::abs(steps); ++moved) {
        int next = row + direction;
        while (next >= 0 && next < m_symbolTree->rowCount() && m_symbolTree->isRowHidden(next))
            next += direction;
        if (next < 0 || next >= m_symbolTree->rowCount())
            break; // stays on the first or the last row
        row = next;
    }
    m_symbolTree->setCurrentRow(row);
}

// If every row is hidden, the current row stays as it was.
void FindSymbolDialog::moveToEnd(bool last)
{
    const int count = m_symbolTree->rowCount();
    for (int i = 0; i < count; ++i) {
        const int row = last ? count - 1 - i : i;
        if (!m_symbolTree->isRowHidden(row)) {
            m_symbolTree->setCurrentRow(row);
            return;
        }
    }
}

void FindSymbolDialog::keyPressEvent(QKeyEvent *event)
{
    // Handled before the tree is tested, so Escape closes the popup even when there is no tree.
    if (event->key() == Qt::Key_Escape) {
        setVisible(false);
        return;
    }
    if (!isSymbolNavigationKey(event->key()) || !m_symbolTree) {
        QFrame::keyPressEvent(event); // on to the parent widgets
        return;
    }
    // With nothing current, as in an empty list, the key is used up without effect.
    if (m_symbolTree->currentRow() < 0)
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: m_symbolTree->activateRow(m_symbolTree->currentRow()); break;
    case Qt::Key_Home: moveToEnd(false); break;
    case Qt::Key_End: moveToEnd(true); break;
    case Qt::Key_Up: moveCurrent(-1); break;
    case Qt::Key_Down: moveCurrent(1); break;
    case Qt::Key_PageUp: moveCurrent(-symbolPageRows); break;
    case Qt::Key_PageDown: moveCurrent(symbolPageRows); break;
    default: break;
    }
}

// Returning true keeps the key from the field, which would otherwise act on it as well. Other keys
// go on to the field and are typed as usual.
bool FindSymbolDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchBox->lineEdit() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isSymbolNavigationKey(key->key())) {
            keyPressEvent(key);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
