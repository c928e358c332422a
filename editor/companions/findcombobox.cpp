/*
 * Joins an editable history box and an arrow button into one entry, and inserts the fragment
 * picked from the button's menu into the edit text. The fragments come from constant tables copied
 * into the entry's own list, where a fragment's position is also its menu id. The
 * regular-expression setting drives the button's visibility through its change signal. The find
 * and replace entries differ only in their settings, hint, fragment table and whether an empty
 * text is allowed.
 */
#include "editor/companions/findcombobox.h"

#include "framework/guibuilder/propertyhistorycombobox.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QCompleter>
#include <QLineEdit>
#include <QToolButton>

// Named: the library is compiled in unity batches.
namespace findcombo {

struct ShortcutRow
{
    const char *label;
    const char *text;
    // Zero or negative in both tables: how far the cursor steps back from the end of the inserted
    // text, to land where the user types next.
    int cursorOffset;
};

// The menu order is the id order; separators take ids too.
constexpr ShortcutRow findRows[] = {
    {"Any Character", ".", 0},
    {"Digit Character", "\\d", 0},
    {"Non-digit Character", "\\D", 0},
    {"Word Character", "\\w", 0},
    {"Non-word Character", "\\W", 0},
    {"Whitespace Character", "\\s", 0},
    {"Non-whitespace Character", "\\S", 0},
    {"", "", 0},
    {"Character in Range", "[]", -1},
    {"Character Not in Range", "[^]", -1},
    {"Beginning of Line", "^", 0},
    {"End of Line", "$", 0},
    {"Word Boundry", "\\b", 0},
    {"Non-word Boundry", "\\B", 0},
    {"Positive Lookahead", "(?=)", -1},
    {"Negative Lookahead", "(?!=)", -1},
    {"", "", 0},
    {"0 or 1 Matches", "?", 0},
    {"0 or More Matches", "*", 0},
    {"1 or More Matches", "+", 0},
    {"n Matches", "{}", -1},
    {"At Least n Matches", "{,}", -2},
    {"At Most n Matches", "{,}", -1},
    {"", "", 0},
    {"Capture Text", "()", -1},
};

// Back-references for the replacement text: \0 stands for the whole match, \1 to \9 for the
// captured groups.
constexpr ShortcutRow replaceRows[] = {
    {"Entire Match", "\\0", 0},      {"Captured Text 1", "\\1", 0}, {"Captured Text 2", "\\2", 0},
    {"Captured Text 3", "\\3", 0},   {"Captured Text 4", "\\4", 0}, {"Captured Text 5", "\\5", 0},
    {"Captured Text 6", "\\6", 0},   {"Captured Text 7", "\\7", 0}, {"Captured Text 8", "\\8", 0},
    {"Captured Text 9", "\\9", 0},
};

// N is deduced from the table, so rows can be added without keeping a count. Rows go after those
// already in the list; adding the same table twice shows it twice.
template <size_t N>
void append(QList<FindComboBox::Shortcut> &list, const ShortcutRow (&rows)[N])
{
    for (const ShortcutRow &row : rows)
        list.append({QString::fromLatin1(row.label), QString::fromLatin1(row.text), row.cursorOffset});
}

} // namespace findcombo

// The box and the button must both exist before the closing regexpPropertyChanged() call, which
// sets the button's first visibility; later changes arrive by signal. A null regular-expression
// setting is accepted and leaves the button hidden.
FindComboBox::FindComboBox(EnvironmentPropertyValue *historyValue, EnvironmentPropertyValue *regExpValue,
                           QWidget *parent, bool allowEmpty, const char *name)
    : QWidget(parent), m_regExpValue(regExpValue)
{
    const QString objectName = QString::fromLatin1(name ? name : "");
    setObjectName(objectName);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // The history box fills itself from the setting and follows it.
    m_combo = new PropertyHistoryComboBox(historyValue, this, allowEmpty, name);
    // Qt's default completer ignores case, which would let typing "foo" be completed to a stored
    // "Foo", a different search text.
    if (QCompleter *completer = m_combo->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    layout->addWidget(m_combo, 100);

    m_button = new QToolButton(this);
    m_button->setObjectName(objectName);
    m_button->setArrowType(Qt::RightArrow);
    m_button->setAutoRepeat(false);
    m_button->setAutoRaise(objectName.endsWith(QLatin1String(":flat")));
    m_button->setFixedWidth(18);
    connect(m_button, &QToolButton::clicked, this, &FindComboBox::buttonClicked);
    layout->addWidget(m_button, 0);

    // Focus given to the entry as a whole, by a label's buddy key or by setFocus(), lands in the
    // edit field.
    setFocusProxy(m_combo);
    connect(m_combo, &QComboBox::editTextChanged, this, &FindComboBox::textChanged);
    if (m_regExpValue)
        connect(m_regExpValue, &EnvironmentPropertyValue::changed, this, &FindComboBox::regexpPropertyChanged);
    regexpPropertyChanged();
}

void FindComboBox::addFindShortcuts(FindComboBox *combo)
{
    if (combo)
        findcombo::append(combo->m_shortcuts, findcombo::findRows);
}

void FindComboBox::addReplaceShortcuts(FindComboBox *combo)
{
    if (combo)
        findcombo::append(combo->m_shortcuts, findcombo::replaceRows);
}

QLineEdit *FindComboBox::lineEdit() const
{
    return m_combo->lineEdit();
}

QString FindComboBox::currentText() const
{
    return m_combo->currentText();
}

int FindComboBox::count() const
{
    return m_combo->count();
}

// The match is exact and case-sensitive, so "Foo" never selects a stored "foo"; it becomes free
// edit text instead.
void FindComboBox::setText(const QString &text)
{
    const int index = m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_combo->setCurrentIndex(index);
    else
        m_combo->setEditText(text);
}

void FindComboBox::setEditText(const QString &text)
{
    m_combo->setEditText(text);
}

void FindComboBox::selectAll()
{
    if (QLineEdit *edit = lineEdit())
        edit->selectAll();
}

void FindComboBox::addToHistory()
{
    m_combo->addToHistory();
}

// The hint goes to whichever kind of line edit the box has: a StudioLineEdit takes its own hint
// text, a plain QLineEdit the Qt placeholder.
void FindComboBox::setDescription(const QString &text)
{
    auto *edit = qobject_cast<StudioLineEdit *>(lineEdit());
    if (edit) {
        // StudioLineEdit repaints only on a change.
        edit->setHintText(text);
    } else if (QLineEdit *plain = lineEdit(); plain && plain->placeholderText() != text) {
        plain->setPlaceholderText(text);
    }
}

// The menu is rebuilt on each click, so fragments added after construction appear too. It lives on
// the stack, which works because exec() returns only once the menu has closed.
void FindComboBox::buttonClicked()
{
    StudioPopupMenu menu(this);
    for (int index = 0; index < m_shortcuts.size(); ++index) {
        const Shortcut &shortcut = m_shortcuts.at(index);
        // Separators are skipped but still use up an index, so the id given to an action stays its
        // position in m_shortcuts.
        if (shortcut.label.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(shortcut.label);
        connect(action, &QAction::triggered, this, [this, index] { shortcutSelected(index); });
    }
    // Opens one pixel to the right of the button, in the direction its arrow points.
    menu.exec(m_button->mapToGlobal(QPoint(m_button->width() + 1, 1)));
}

void FindComboBox::shortcutSelected(int id)
{
    QLineEdit *edit = lineEdit();
    if (!edit || id < 0 || id >= m_shortcuts.size())
        return;
    const Shortcut &shortcut = m_shortcuts.at(id);
    // insert() replaces a selection and leaves the cursor after the new text. Choosing "[]" with
    // offset -1 at the end of "ab" gives "ab[]" and moves the cursor from 4 to 3, between the
    // brackets; "{,}" with -2 puts it before the comma.
    edit->insert(shortcut.text);
    edit->setCursorPosition(edit->cursorPosition() + shortcut.cursorOffset);
}

void FindComboBox::regexpPropertyChanged()
{
    m_button->setVisible(m_regExpValue && m_regExpValue->booleanValue());
}

// Named: the library is compiled in unity batches.
namespace findcombo {

EnvironmentPropertyValue *setting(const char *key)
{
    return environmentSetting(QString::fromLatin1(key));
}

} // namespace findcombo

FindStringComboBox::FindStringComboBox(QWidget *parent, const char *name)
    : FindComboBox(findcombo::setting("Text Editor/Find/History"), findcombo::setting("Text Editor/Find/Use RegExp"),
                   parent, false, name)
{
    setDescription(tr("Find"));
    addFindShortcuts(this);
}

// Watches the same regular-expression setting as the find entry, so both arrow buttons come and go
// together. Empty text is allowed here because replacing with nothing deletes the match.
ReplaceStringComboBox::ReplaceStringComboBox(QWidget *parent, const char *name)
    : FindComboBox(findcombo::setting("Text Editor/Replace/History"),
                   findcombo::setting("Text Editor/Find/Use RegExp"), parent, true, name)
{
    setDescription(tr("Replace"));
    addReplaceShortcuts(this);
}
