/*
 * Builds the dialog for one of two modes and keeps its buttons and options title in step with the
 * input. Widgets that belong to the other mode stay null, so the methods test those pointers
 * before they use them. A change of the find text runs update(), which chooses the default button
 * and then enables or disables the buttons through updateButtons(). The button slots refresh these
 * states before they emit, and the editor's command then runs inside the emit. The options title
 * is rebuilt when an option box or the panel is toggled.
 */
#include "editor/commands/codeeditfinddialog.h"

#include "editor/companions/findcombobox.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/propertycheckbox.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/findparameters.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/studioframe.h"
#include "widgets/controls/titlelabel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Named: the library is compiled in unity batches.
namespace finddialog {

constexpr int fieldWidth = 360;

// A setting that doesn't exist reads as false.
bool booleanSetting(const char *key)
{
    const EnvironmentPropertyValue *value = environmentSetting(QString::fromLatin1(key));
    return value && value->booleanValue();
}

} // namespace finddialog

// The editor may be null: its selection, its text and its right to edit are then left out of
// account. The order of construction matters, since update() and updateButtons() use the buttons
// without testing for Next and Prev.
CodeEditFindDialog::CodeEditFindDialog(CodeEdit *editor, int replaceMode, QWidget *parent, const char *name,
                                       Qt::WindowFlags flags)
    : StudioDialog(parent, name, false, nullptr, QSize(), flags), m_editor(editor)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt then holds the dialog at its size hint: it grows and shrinks with the options panel, and
    // the user can't resize it.
    mainLayout()->setSizeConstraint(QLayout::SetFixedSize);
    const bool selection = editor && editor->isSelecting();
    // A selection over several lines is taken as the range to replace in, not as text to find. In
    // replace mode it sets the title and checks the selection box, and in both modes the find
    // field isn't filled from it.
    const bool multiLine = selection && editor->caretModel().selectionAnchor().line != editor->caretModel().selectionEnd().line;

    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(10, 10, 10, 10);
    auto *findLabel = new QLabel(tr("&Find:"), mainFrame());
    findLabel->setObjectName(QStringLiteral("code-edit-find-dialog-find-label"));
    layout->addWidget(findLabel);
    m_findCombo = new FindStringComboBox(mainFrame(), "code-edit-find-dialog-find-combo:flat");
    m_findCombo->setFixedWidth(finddialog::fieldWidth);
    findLabel->setBuddy(m_findCombo);
    layout->addWidget(m_findCombo);
    if (replaceMode == 1) {
        setWindowTitle(multiLine ? tr("Replace in Selection") : tr("Replace"));
        layout->addSpacing(5);
        auto *replaceLabel = new QLabel(tr("R&eplace with:"), mainFrame());
        // The capital E is kept: style sheets may name the label.
        replaceLabel->setObjectName(QStringLiteral("code-Edit-find-dialog-replace-label"));
        layout->addWidget(replaceLabel);
        m_replaceCombo = new ReplaceStringComboBox(mainFrame(), "code-edit-find-dialog-replace-combo:flat");
        m_replaceCombo->setFixedWidth(finddialog::fieldWidth);
        replaceLabel->setBuddy(m_replaceCombo);
        layout->addWidget(m_replaceCombo);
    } else {
        setWindowTitle(tr("Find"));
    }
    layout->addSpacing(10);

    DisclosurePanel *panel = extensionPanel();
    layout->addWidget(panel);
    QVBoxLayout *options = panel->contentsLayout();
    options->setSpacing(0);
    options->setContentsMargins(2, 2, 2, 2);
    panel->disclosureWidget()->label()->setIndent(0);
    addOption(options, "Text Editor/Find/Match Whole Word", tr("Match &whole word only"));
    addOption(options, "Text Editor/Find/Match Case", tr("Match &case"));
    addOption(options, "Text Editor/Find/Use RegExp", tr("Re&gular expression"));
    if (replaceMode == 1 && selection) {
        m_inSelection = new QCheckBox(tr("Replace in &selection"), panel->contents());
        // Checked before the signals are connected. Otherwise updateButtons() would run here,
        // while the buttons it enables are still null.
        m_inSelection->setChecked(multiLine);
        connect(m_inSelection, &QCheckBox::toggled, this, &CodeEditFindDialog::updateButtons);
        connect(m_inSelection, &QCheckBox::toggled, this, &CodeEditFindDialog::updateOptionsTitle);
        options->addWidget(m_inSelection);
    }

    auto *buttons = new QHBoxLayout(buttonFrame(false));
    buttons->setContentsMargins(11, 11, 11, 11);
    buttons->setSpacing(8);
    // Replace All and Mark All share the leftmost place; the mode decides which of them exists.
    if (replaceMode == 1)
        m_replaceAll = addButton(buttons, "find-dialog-replace-all", tr("Replace &All"));
    else
        m_markAll = addButton(buttons, "Mark All", tr("&Mark All"));
    buttons->addStretch(100);
    m_previous = addButton(buttons, "find-dialog-prev", tr("< &Prev"));
    m_next = addButton(buttons, "find-dialog-find", tr("&Next >"));
    // Next answers the Enter key unless update() hands that role to Replace All.
    m_next->setDefault(true);
    if (replaceMode == 1)
        m_replace = addButton(buttons, "find-dialog-replace", tr("&Replace"));

    connect(m_next, &QPushButton::clicked, this, &CodeEditFindDialog::findNextClicked);
    connect(m_previous, &QPushButton::clicked, this, &CodeEditFindDialog::findPrevClicked);
    if (m_replace)
        connect(m_replace, &QPushButton::clicked, this, &CodeEditFindDialog::replaceClicked);
    if (m_replaceAll)
        connect(m_replaceAll, &QPushButton::clicked, this, &CodeEditFindDialog::replaceAllClicked);
    if (m_markAll) {
        // The histories hold the texts before markAll() is emitted.
        connect(m_markAll, &QPushButton::clicked, this, &CodeEditFindDialog::appendHistory);
        // Qt calls slots in the order they were connected, so this connection must come after the
        // one to appendHistory(). Unlike the other click slots, markAllClicked() doesn't store the
        // texts itself.
        connect(m_markAll, &QPushButton::clicked, this, &CodeEditFindDialog::markAllClicked);
    }
    connect(m_findCombo, &FindComboBox::textChanged, this, &CodeEditFindDialog::searchStringChanged);

    // Sets the first button states, which is possible now that all buttons of this mode exist.
    update();
    updateOptionsTitle();
    if (!multiLine && editor) {
        // Gives the selected text, or the word at the caret when nothing is selected. An empty
        // result leaves the field as it is.
        const QString initial = editor->searchOperations().selectionOrWordAtCaret();
        if (!initial.isEmpty())
            m_findCombo->setText(initial);
    }
    // With the whole text selected, typing replaces the suggestion.
    m_findCombo->selectAll();
    panel->disclosureWidget()->setPropertyValue(environmentSetting(QStringLiteral("Text Editor/Find/Show Options")));
    // Built a second time because binding the panel to its setting may have opened or closed it,
    // and the title depends on that.
    updateOptionsTitle();
}

CodeEditFindDialog::~CodeEditFindDialog() = default;

QPushButton *CodeEditFindDialog::addButton(QLayout *layout, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, buttonFrame(false));
    button->setObjectName(QString::fromLatin1(name));
    // Qt makes buttons in a dialog auto-default, so one with the focus would take over the Enter
    // key. Switched off, the default stays with the button chosen through setDefault().
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

// The box is bound to the setting when there is one. Without it a plain box appears that can be
// checked but stores nothing.
void CodeEditFindDialog::addOption(QLayout *layout, const char *key, const QString &text)
{
    EnvironmentPropertyValue *value = environmentSetting(QString::fromLatin1(key));
    QCheckBox *box = value ? static_cast<QCheckBox *>(new PropertyCheckBox(value, text, extensionPanel()->contents()))
                           : new QCheckBox(text, extensionPanel()->contents());
    connect(box, &QCheckBox::toggled, this, &CodeEditFindDialog::updateOptionsTitle);
    layout->addWidget(box);
}

QString CodeEditFindDialog::findString() const
{
    return m_findCombo->currentText();
}

// Empty in find mode, where there is no replace field.
QString CodeEditFindDialog::replaceString() const
{
    return m_replaceCombo ? m_replaceCombo->currentText() : QString();
}

bool CodeEditFindDialog::matchCase() const
{
    return finddialog::booleanSetting("Text Editor/Find/Match Case");
}

bool CodeEditFindDialog::wholeWord() const
{
    return finddialog::booleanSetting("Text Editor/Find/Match Whole Word");
}

bool CodeEditFindDialog::useRegExp() const
{
    return finddialog::booleanSetting("Text Editor/Find/Use RegExp");
}

// False when the box doesn't exist, which is the case in find mode and when the dialog was opened
// without a selection.
bool CodeEditFindDialog::inSelection() const
{
    return m_inSelection && m_inSelection->isChecked();
}

void CodeEditFindDialog::update()
{
    // No null test is needed for Replace All: the selection box is created in replace mode alone,
    // and so is this button.
    if (inSelection())
        m_replaceAll->setDefault(true);
    updateButtons();
}

void CodeEditFindDialog::searchStringChanged(const QString &)
{
    update();
}

void CodeEditFindDialog::modeChanged()
{
    update();
}

// With the selection box checked, just Replace All can be used. Its range is read from the
// editor's live selection when the command runs, so a find that moved the selection would change
// the range.
void CodeEditFindDialog::updateButtons()
{
    const bool hasText = !findString().isEmpty();
    // An editor that can't be edited turns off both replace buttons. Mark All needs no more than a
    // find text, as it doesn't change the document.
    const bool canEdit = m_editor && m_editor->canEdit();
    const bool selectionOnly = inSelection();
    m_next->setEnabled(hasText && !selectionOnly);
    m_previous->setEnabled(hasText && !selectionOnly);
    if (m_replace)
        m_replace->setEnabled(hasText && canEdit && !selectionOnly);
    if (m_replaceAll)
        m_replaceAll->setEnabled(hasText && canEdit);
    if (m_markAll)
        m_markAll->setEnabled(hasText);
}

void CodeEditFindDialog::appendHistory()
{
    m_findCombo->addToHistory();
    if (m_replaceCombo)
        m_replaceCombo->addToHistory();
}

void CodeEditFindDialog::findNextClicked()
{
    // Must come before the emit: the editor's command takes the find text from the settings, not
    // from this dialog, and would otherwise search for the previous text.
    appendHistory();
    update();
    Q_EMIT findNext();
}

void CodeEditFindDialog::findPrevClicked()
{
    appendHistory();
    update();
    Q_EMIT findPrev();
}

void CodeEditFindDialog::replaceClicked()
{
    appendHistory();
    update();
    Q_EMIT replace();
}

void CodeEditFindDialog::replaceAllClicked()
{
    appendHistory();
    update();
    Q_EMIT replaceAll();
}

void CodeEditFindDialog::markAllClicked()
{
    update();
    Q_EMIT markAll();
}

void CodeEditFindDialog::toggleExtension()
{
    // The base class toggles the panel first, so the title below is built for its new state.
    StudioDialog::toggleExtension();
    updateOptionsTitle();
}

void CodeEditFindDialog::updateOptionsTitle()
{
    QString title = tr("Fin&d options:");
    DisclosureWidget *header = extensionPanel()->disclosureWidget();
    if (header->isConcealed()) {
        // Read from the settings and not from the boxes, so the title names what a search would
        // use.
        FindParameters parameters;
        loadFindParameters(environmentSettings, parameters);
        QString description = parameters.description();
        // Without other options the selection is named alone, with no
        // leading separator.
        if (inSelection())
            description += description.isEmpty() ? QStringLiteral("in selection") : QStringLiteral(", in selection");
        title += QLatin1Char(' ') + description;
    }
    // Kept here so that optionsTitle() returns the text exactly as it was set.
    m_optionsTitle = title;
    header->setText(title);
}
