#include "editor/commands/codeeditfinddialog.h"

#include "editor/core/codeedit.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/controls/studioframe.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Named: the library is compiled in unity batches.
namespace finddialog {

constexpr const char *findHistoryKey = "Text Editor/Find/History";
constexpr const char *replaceHistoryKey = "Text Editor/Replace/History";
constexpr int fieldWidth = 360;

PropertyValue *setting(const char *key)
{
    return environmentSetting(QString::fromLatin1(key));
}

} // namespace finddialog

CodeEditFindDialog::CodeEditFindDialog(CodeEdit *editor, int replaceMode, QWidget *parent, const char *name,
                                       Qt::WindowFlags flags)
    : StudioDialog(parent, name, false, nullptr, QSize(), flags), m_editor(editor)
{
    setFocusPolicy(Qt::StrongFocus);
    const bool selection = editor && editor->isSelecting();
    const bool multiLine = selection && editor->selectionAnchor.line != editor->selectionEnd.line;

    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(10, 10, 10, 10);
    auto *findLabel = new QLabel(tr("&Find:"), mainFrame());
    findLabel->setObjectName(QStringLiteral("code-edit-find-dialog-find-label"));
    layout->addWidget(findLabel);
    m_findCombo = historyCombo(finddialog::findHistoryKey, "code-edit-find-dialog-find-combo:flat");
    findLabel->setBuddy(m_findCombo);
    layout->addWidget(m_findCombo);
    if (replaceMode == 1) {
        setWindowTitle(multiLine ? tr("Replace in Selection") : tr("Replace"));
        layout->addSpacing(5);
        auto *replaceLabel = new QLabel(tr("R&eplace with:"), mainFrame());
        replaceLabel->setObjectName(QStringLiteral("code-Edit-find-dialog-replace-label"));
        layout->addWidget(replaceLabel);
        m_replaceCombo = historyCombo(finddialog::replaceHistoryKey, "code-edit-find-dialog-replace-combo:flat");
        replaceLabel->setBuddy(m_replaceCombo);
        layout->addWidget(m_replaceCombo);
    } else {
        setWindowTitle(tr("Find"));
    }
    layout->addSpacing(10);
    addOption(layout, "Text Editor/Find/Match Whole Word", tr("Match &whole word only"));
    addOption(layout, "Text Editor/Find/Match Case", tr("Match &case"));
    addOption(layout, "Text Editor/Find/Use RegExp", tr("Re&gular expression"));
    if (replaceMode == 1 && selection) {
        m_inSelection = new QCheckBox(tr("Replace in &selection"), mainFrame());
        m_inSelection->setChecked(multiLine);
        connect(m_inSelection, &QCheckBox::toggled, this, &CodeEditFindDialog::updateButtons);
        layout->addWidget(m_inSelection);
    }

    auto *buttons = new QHBoxLayout(buttonFrame(false));
    buttons->setContentsMargins(11, 11, 11, 11);
    buttons->setSpacing(8);
    if (replaceMode == 1)
        m_replaceAll = addButton(buttons, "find-dialog-replace-all", tr("Replace &All"));
    else
        m_markAll = addButton(buttons, "Mark All", tr("&Mark All"));
    buttons->addStretch(100);
    m_previous = addButton(buttons, "find-dialog-prev", tr("< &Prev"));
    m_next = addButton(buttons, "find-dialog-find", tr("&Next >"));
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
        connect(m_markAll, &QPushButton::clicked, this, &CodeEditFindDialog::markAllClicked);
    }
    connect(m_findCombo, &QComboBox::editTextChanged, this, &CodeEditFindDialog::updateButtons);

    if (!multiLine && editor) {
        const QString initial = editor->search.selectionOrWordAtCaret();
        if (!initial.isEmpty())
            m_findCombo->setEditText(initial);
    }
    m_findCombo->lineEdit()->selectAll();
    updateButtons();
}

CodeEditFindDialog::~CodeEditFindDialog() = default;

QComboBox *CodeEditFindDialog::historyCombo(const char *key, const char *name)
{
    auto *combo = new QComboBox(mainFrame());
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFixedWidth(finddialog::fieldWidth);
    if (const PropertyValue *history = finddialog::setting(key)) {
        combo->addItems(history->listValue(true));
        combo->setEditText(history->listValue(true).value(0));
    }
    return combo;
}

QPushButton *CodeEditFindDialog::addButton(QLayout *layout, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, buttonFrame(false));
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

void CodeEditFindDialog::addOption(QLayout *layout, const char *key, const QString &text)
{
    auto *box = new QCheckBox(text, mainFrame());
    PropertyValue *value = finddialog::setting(key);
    box->setChecked(value && value->booleanValue());
    connect(box, &QCheckBox::toggled, this, [key](bool on) {
        if (PropertyValue *bound = finddialog::setting(key))
            bound->setValue(on);
    });
    layout->addWidget(box);
}

QString CodeEditFindDialog::findString() const
{
    return m_findCombo->currentText();
}

QString CodeEditFindDialog::replaceString() const
{
    return m_replaceCombo ? m_replaceCombo->currentText() : QString();
}

void CodeEditFindDialog::updateButtons()
{
    const bool hasText = !findString().isEmpty();
    const bool canEdit = m_editor && m_editor->canEdit();
    const bool inSelection = m_inSelection && m_inSelection->isChecked();
    m_next->setEnabled(hasText && !inSelection);
    m_previous->setEnabled(hasText && !inSelection);
    if (m_replace)
        m_replace->setEnabled(hasText && canEdit && !inSelection);
    if (m_replaceAll) {
        m_replaceAll->setEnabled(hasText && canEdit);
        if (inSelection)
            m_replaceAll->setDefault(true);
    }
    if (m_markAll)
        m_markAll->setEnabled(hasText);
    if (!inSelection)
        m_next->setDefault(true);
}

void CodeEditFindDialog::appendHistory()
{
    addToHistoryList(finddialog::setting(finddialog::findHistoryKey), findString(), false);
    // An empty replacement is kept: replacing with nothing is a choice.
    if (m_replaceCombo)
        addToHistoryList(finddialog::setting(finddialog::replaceHistoryKey), replaceString(), true);
}

void CodeEditFindDialog::findNextClicked()
{
    appendHistory();
    updateButtons();
    Q_EMIT findNext();
}

void CodeEditFindDialog::findPrevClicked()
{
    appendHistory();
    updateButtons();
    Q_EMIT findPrev();
}

void CodeEditFindDialog::replaceClicked()
{
    appendHistory();
    updateButtons();
    Q_EMIT replace();
}

void CodeEditFindDialog::replaceAllClicked()
{
    appendHistory();
    updateButtons();
    Q_EMIT replaceAll();
}

void CodeEditFindDialog::markAllClicked()
{
    updateButtons();
    Q_EMIT markAll();
}
