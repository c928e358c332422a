/*
 * Lets the user look up, assign, remove and reset the shortcuts of the commands in an Actions
 * table. The constructor only stores the table and the file paths; initialize() builds the
 * widgets, so until then the widget pointers are null and the methods that can be called earlier
 * test for that. Selecting a row runs actionChanged(), capturing a key runs keySequenceChanged(),
 * and both finish in updateAssignState(). Assign and Remove change the command at once and set
 * m_modified, which makes the destructor save the key scheme.
 */
#include "framework/options/keyboardshortcutswidget.h"

#include "framework/guibuilder/actions.h"
#include "framework/options/keysequenceedit.h"
#include "support/gui/guihost.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/itemviews/studiolistwidget.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace keyboardshortcutswidget {

constexpr int yesButton = StudioDialog::Yes;
// No is both the default and the escape button, so Enter and Escape alike decline the question.
constexpr int noDefaultButton = int(StudioDialog::No) | StudioDialog::DefaultButton | StudioDialog::EscapeButton;
constexpr int okButton = int(StudioDialog::Ok) | StudioDialog::DefaultButton | StudioDialog::EscapeButton;

bool askYes(QWidget *parent, const QString &text)
{
    const int answer = StudioMessageBox::message(StudioMessageBox::Warning, parent, QObject::tr("Warning"), QString(),
                                                 text, yesButton, noDefaultButton);
    // Button values can carry the default and escape flags, as noDefaultButton does; the mask
    // leaves the bare button code for the comparison.
    return (answer & StudioDialog::CodeMask) == StudioDialog::Yes;
}

QString nativeText(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText);
}

QStringList namesOf(const QList<QAction *> &commands)
{
    QStringList names;
    for (const QAction *command : commands)
        names.append(command->objectName());
    return names;
}

// A row of widgets with a spacing between them.
QHBoxLayout *row(QBoxLayout *page, QWidget *first, QWidget *second)
{
    auto *layout = new QHBoxLayout;
    layout->addWidget(first);
    layout->addSpacing(5);
    layout->addWidget(second);
    page->addLayout(layout);
    return layout;
}

} // namespace keyboardshortcutswidget

// m_table is a QPointer, so it turns null by itself if the table is destroyed before the page; the
// methods that use the table rely on this.
KeyboardShortcutsWidget::KeyboardShortcutsWidget(QWidget *parent, Actions *table)
    : QWidget(parent), m_table(table ? table : Actions::current()),
      m_installationFile(Actions::installationKeySchemePath()), m_userFile(Actions::userKeySchemePath())
{
}

KeyboardShortcutsWidget::~KeyboardShortcutsWidget()
{
    // Saving waits until the page goes away, so any number of edits costs one write. The table
    // must still exist at this point, or writeUserKeys() returns without saving.
    if (m_modified)
        writeUserKeys();
}

void KeyboardShortcutsWidget::setKeySchemePaths(const QString &installationFile, const QString &userFile)
{
    // The paths are read only by a reset and by the final save, so setting them later than
    // construction still takes effect for both.
    m_installationFile = installationFile;
    m_userFile = userFile;
}

void KeyboardShortcutsWidget::writeUserKeys()
{
    if (!m_table)
        return;
    // The map is collected from the table as a whole, so the file receives the keys of all
    // commands it reports and not just the edited ones.
    Actions::KeyMap keys;
    m_table->currentKeys(keys);
    // The scheme is replaced only once the new file is complete; the old
    // one stays when anything fails (the failure is logged there), and the
    // user must hear of it, or the new shortcuts would be gone at the next
    // start without a word.
    if (!m_table->saveKeyScheme(m_userFile, keys))
        guiHost()->showStatusText(tr("Cannot save the keyboard shortcuts to %1").arg(m_userFile));
}

void KeyboardShortcutsWidget::initialize()
{
    using namespace keyboardshortcutswidget;
    auto *page = new QVBoxLayout(this);
    page->setSpacing(2);

    auto *resetRow = new QHBoxLayout;
    resetRow->addStretch();
    m_resetButton = new QPushButton(tr("R&eset"), this);
    m_resetButton->setToolTip(tr("Reset keyboard mappings to default values"));
    connect(m_resetButton, &QPushButton::clicked, this, &KeyboardShortcutsWidget::resetClicked);
    resetRow->addWidget(m_resetButton);
    page->addLayout(resetRow);

    // The IDE's one selection look.
    m_commandList = new StudioListWidget(this);
    auto *commandsLabel = new QLabel(tr("&Commands:"), this);
    commandsLabel->setBuddy(m_commandList);
    page->addWidget(commandsLabel);
    page->addWidget(m_commandList);
    connect(m_commandList, &QListWidget::itemSelectionChanged, this, &KeyboardShortcutsWidget::actionChanged);
    fillCommandList();

    page->addSpacing(5);
    m_currentShortcutLabel = new QLabel(tr("Shor&tcut for selected command:"), this);
    m_currentShortcutEdit = new QLineEdit(this);
    m_currentShortcutEdit->setReadOnly(true);
    m_currentShortcutLabel->setBuddy(m_currentShortcutEdit);
    m_removeButton = new QPushButton(tr("&Remove"), this);
    m_removeButton->setToolTip(tr("Remove keyboard mapping"));
    connect(m_removeButton, &QPushButton::clicked, this, &KeyboardShortcutsWidget::removeClicked);
    page->addWidget(m_currentShortcutLabel);
    row(page, m_currentShortcutEdit, m_removeButton);

    page->addSpacing(3);
    m_pressKeysLabel = new QLabel(tr("&Press shortcut keys:"), this);
    m_keyEdit = new KeySequenceEdit(this);
    m_pressKeysLabel->setBuddy(m_keyEdit);
    // textChanged also fires for changes made by code, unlike textEdited. KeySequenceEdit sets its
    // text itself, and the clear() calls on this page count on the signal too.
    connect(m_keyEdit, &QLineEdit::textChanged, this, &KeyboardShortcutsWidget::keySequenceChanged);
    m_assignButton = new QPushButton(tr("A&ssign"), this);
    m_assignButton->setToolTip(tr("Assign shortcut to command"));
    connect(m_assignButton, &QPushButton::clicked, this, &KeyboardShortcutsWidget::assignClicked);
    page->addWidget(m_pressKeysLabel);
    row(page, m_keyEdit, m_assignButton);

    page->addSpacing(3);
    m_usedByLabel = new QLabel(tr("Shortcut c&urrently used by:"), this);
    m_usedByEdit = new QLineEdit(this);
    m_usedByEdit->setReadOnly(true);
    m_usedByLabel->setBuddy(m_usedByEdit);
    page->addWidget(m_usedByLabel);
    page->addWidget(m_usedByEdit);

    // These two calls set the starting state: with no row selected and no key captured, the
    // shortcut, key and used-by fields and the Assign and Remove buttons are disabled, leaving
    // Reset available.
    actionChanged();
    keySequenceChanged(QString());
}

void KeyboardShortcutsWidget::fillCommandList()
{
    if (!m_table)
        return;
    QStringList entries = m_table->commandDescriptions(QLatin1Char(':'));
    entries.sort();
    for (const QString &entry : std::as_const(entries)) {
        // An entry is the command name, a colon and the tip. "Save:Writes the file: now" gives the
        // row "Save" with the tool tip "Writes the file"; an entry without a tip gets an empty
        // tool tip from value(1).
        const QStringList parts = entry.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.first().startsWith(QLatin1Char('(')))
            continue;
        // The row text must stay the exact command name, because selectedCommand() looks the
        // command up by it.
        auto *item = new QListWidgetItem(parts.first(), m_commandList);
        item->setToolTip(parts.value(1));
    }
}

QAction *KeyboardShortcutsWidget::selectedCommand() const
{
    if (!m_table || !m_commandList)
        return nullptr;
    const QList<QListWidgetItem *> selected = m_commandList->selectedItems();
    // The command is looked up again on each call and not stored in the row, so no pointer to a
    // removed action is kept here. A non-null result also proves that m_table is set.
    return selected.isEmpty() ? nullptr : m_table->findCommand(selected.first()->text());
}

void KeyboardShortcutsWidget::actionChanged()
{
    using namespace keyboardshortcutswidget;
    if (!m_commandList)
        return;
    QString text;
    if (QAction *command = selectedCommand()) {
        text = nativeText(command->shortcut());
        const QKeySequence alternate = Actions::alternateKey(command);
        // A command with Ctrl+S and the alternate F2 shows "Ctrl+S or F2"; with the alternate
        // alone it shows "F2", without the joining word.
        if (!alternate.isEmpty()) {
            if (!text.isEmpty())
                text += tr(" or ");
            text += nativeText(alternate);
        }
    }
    m_currentShortcutEdit->setText(text);
    // The text doubles as the test for keys: when it is empty there is nothing to remove, and the
    // label, field and button are disabled together.
    const bool hasKeys = !text.isEmpty();
    m_currentShortcutLabel->setEnabled(hasKeys);
    m_currentShortcutEdit->setEnabled(hasKeys);
    m_removeButton->setEnabled(hasKeys);
    const bool rowSelected = !m_commandList->selectedItems().isEmpty();
    m_pressKeysLabel->setEnabled(rowSelected);
    m_keyEdit->setEnabled(rowSelected);
    // Must follow setText() above, since the Assign state depends on the shortcut text now shown.
    updateAssignState();
}

void KeyboardShortcutsWidget::updateAssignState()
{
    // Assign needs a row, a captured key and a difference from the shown shortcut: with "Ctrl+S"
    // in both fields it stays disabled. canLeave() reads this enabled state as the sign of a key
    // not yet assigned.
    m_assignButton->setEnabled(!m_commandList->selectedItems().isEmpty() && !m_keyEdit->text().isEmpty()
                               && m_keyEdit->text() != m_currentShortcutEdit->text());
}

void KeyboardShortcutsWidget::keySequenceChanged(const QString &text)
{
    using namespace keyboardshortcutswidget;
    if (!m_usedByEdit)
        return;
    QStringList users;
    if (!text.isEmpty() && m_table) {
        // Parsed as native text because that is the form KeySequenceEdit writes; assignClicked()
        // reads the field the same way.
        const QKeySequence key = QKeySequence::fromString(text, QKeySequence::NativeText);
        // Two lookups that differ in their last flag are joined, the names from the first one in
        // front.
        users = namesOf(m_table->commandsWithKey(key, false, false))
            + namesOf(m_table->commandsWithKey(key, false, true));
    }
    m_usedByEdit->setText(users.join(QStringLiteral(", ")));
    const bool used = !m_usedByEdit->text().isEmpty();
    m_usedByLabel->setEnabled(used);
    m_usedByEdit->setEnabled(used);
    updateAssignState();
}

void KeyboardShortcutsWidget::assignClicked()
{
    QAction *command = selectedCommand();
    if (!command)
        return;
    // The key has to be read before clear() below empties the field. Clearing then triggers
    // keySequenceChanged(), which empties the used-by field and disables Assign.
    m_table->assignKey(command, QKeySequence::fromString(m_keyEdit->text(), QKeySequence::NativeText));
    actionChanged();
    m_keyEdit->clear();
    m_modified = true;
}

void KeyboardShortcutsWidget::removeClicked()
{
    QAction *command = selectedCommand();
    if (!command)
        return;
    // An empty sequence takes the primary key away. A key captured but not assigned is dropped as
    // well by the clear() below.
    Actions::setPrimaryKey(command, QKeySequence());
    actionChanged();
    m_keyEdit->clear();
    m_modified = true;
}

void KeyboardShortcutsWidget::resetClicked()
{
    if (!m_table
        || !keyboardshortcutswidget::askYes(
            this, tr("Keyboard mappings will reset to their default values.\n\nDo you want to continue?")))
        return;
    // When the reset fails, m_modified keeps its value, so earlier edits are still saved on
    // destruction.
    if (!m_table->resetKeys(m_installationFile, m_userFile))
        return;
    actionChanged();
    // Without this, the destructor would write a user file again right after the reset had deleted
    // it.
    m_modified = false;
}

void KeyboardShortcutsWidget::checkClicked()
{
    if (!m_table)
        return;
    const QString report = m_table->keyConflicts();
    // An empty report stands for no conflicts; otherwise the report itself becomes the text of the
    // warning.
    const bool clean = report.isEmpty();
    StudioMessageBox::message(clean ? StudioMessageBox::Information : StudioMessageBox::Warning, this,
                              tr("Keymap Check"), QString(), clean ? tr("No conflicts found") : report,
                              keyboardshortcutswidget::okButton);
}

bool KeyboardShortcutsWidget::canLeave()
{
    // A page that was never built has no button and can be left without a question.
    if (!m_assignButton || !m_assignButton->isEnabled())
        return true;
    if (!keyboardshortcutswidget::askYes(
            this, tr("Keyboard shortcut has not been assigned.\n\nDo you want to discard shortcut and continue?")))
        return false;
    // Clearing the field disables Assign through textChanged, so a second attempt to leave does
    // not ask again.
    m_keyEdit->clear();
    return true;
}

void KeyboardShortcutsWidget::applyFilter(const QString &text)
{
    // A text that arrives before the rows exist is not remembered; it has to be handed over again
    // once the page is built.
    if (!m_commandList)
        return;
    // The words may match in any order: "file save" keeps "SaveFileAs" and hides "SaveAll". An
    // empty text gives no words, so each row is shown.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < m_commandList->count(); ++i) {
        QListWidgetItem *item = m_commandList->item(i);
        bool shown = true;
        for (const QString &word : words)
            shown = shown && item->text().contains(word, Qt::CaseInsensitive);
        item->setHidden(!shown);
    }
}
