/*
 * Builds the window's controls and turns their state into the parameters of a search or a
 * replacement. The constructor creates the find row, the folding options panel, the refine field
 * and the results list, loading stored choices on the way. Buttons and the Enter key lead to
 * findAll or replaceAll, which take findParameters and either start a run through search or, for
 * open editors, replace directly. Captions, enabled states and visibility are not kept anywhere:
 * updateAppearance and updateTitle derive them afresh from m_runState, the fields and the
 * settings, so both need the controls to exist.
 */
#include "editor/companions/findwindow.h"

#include "editor/companions/findcombobox.h"
#include "editor/companions/findresultswidget.h"
#include "editor/commands/codeeditdocumentreader.h"
#include "editor/core/codeedit.h"
#include "icons/iconregistry.h"
#include "framework/guibuilder/propertyaction.h"
#include "framework/guibuilder/propertycheckbox.h"
#include "framework/guibuilder/propertyhistorycombobox.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/filedialogfilters.h"
#include "support/gui/autoboxlayout.h"
#include "support/gui/guihost.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Named: the library is compiled in unity batches.
namespace findwindow {

// The position in this list is the context number of a search. updateAppearance treats 1 to 5 as
// scopes with file patterns and 4 and 5 as folder scopes, and 6 must stay FindWindow::WholeIDE, so
// reordering the entries means changing those numbers too.
const char *const lookInTexts[] = {"Current Document",  "All Open Documents",     "Current Project", "Entire Solution",
                                   "Single Folder Only", "Folder And Sub-folders", "All Lumora"};

// Callers treat null as a missing setting: they test the pointer before reading or writing through
// it, and otherwise only pass it on.
EnvironmentPropertyValue *setting(const char *key)
{
    return environmentSetting(QString::fromLatin1(key));
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return label;
}

} // namespace findwindow

// The order of construction matters. m_optionsDisclosure comes before buildOptionsPanel because a
// changed option calls updateTitle, which dereferences it; updateTitle and updateAppearance are
// called last, when the fields and buttons they read exist.
FindWindow::FindWindow(const QString &title, const QIcon &icon, const char *dockSiteName, QWidget *parent,
                       const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, dockSiteName, parent, objectName, flags)
{
    auto *main = new QVBoxLayout();
    main->setSpacing(2);
    main->setContentsMargins(4, 4, 4, 4);
    boxLayout()->addLayout(main);
    buildTopRow(main);
    main->addSpacing(3);

    m_optionsDisclosure = new DisclosureWidget(this, "find-window-options-disclosure", 1.0);
    m_optionsDisclosure->setButtonAlwaysVisible(true);
    m_optionsDisclosure->setRevealTooltip(tr("Show Options"));
    m_optionsDisclosure->setConcealTooltip(tr("Hide Options"));
    main->addWidget(m_optionsDisclosure);
    buildOptionsPanel(main);
    m_optionsDisclosure->addWidget(m_optionsPanel);
    m_optionsDisclosure->setPropertyValue(findwindow::setting("Find Window/Show Options"));
    connect(m_optionsDisclosure, &DisclosureWidget::revealed, this, &FindWindow::optionsRevealed);
    connect(m_optionsDisclosure, &DisclosureWidget::concealed, this, &FindWindow::optionsConcealed);

    m_refineBox = new SearchBox(this, "refine-results-line-edit:flat", SearchBox::ClearButton);
    m_refineBox->setHintText(tr("Search within results"));
    m_refineBox->lineEdit()->setHintAlwaysShown(true);
    connect(m_refineBox->lineEdit(), &QLineEdit::textChanged, this, &FindWindow::filterResults);
    main->addWidget(m_refineBox);

    m_results = new FindResultsWidget(this);
    boxLayout()->addWidget(m_results, 100);

    setFocusProxy(m_findCombo);
    // activated reports only a choice made by the user, not setCurrentIndex, so setContext and
    // search can change the scope without storing it.
    connect(m_lookInCombo, &QComboBox::activated, this, &FindWindow::contextChanged);
    updateAppearance();
    setTabOrder(m_findCombo, m_lookInCombo);
    updateTitle();
    updateAppearance();
}

// Defined here, where CodeEditDocumentReader is a complete type: the header only forward-declares
// it, and the unique_ptr m_reader needs the full type to delete its reader.
FindWindow::~FindWindow() = default;

void FindWindow::buildTopRow(QBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    row->setSpacing(5);
    layout->addLayout(row);
    // The find field, the replace field and the regexp check box are all bound to the setting
    // "Find In Files/Use RegExp", so one stored value serves the three.
    m_findCombo = new FindComboBox(findwindow::setting("Find In Files/Find History"),
                                   findwindow::setting("Find In Files/Use RegExp"), this, false,
                                   "find-window-find-combo:flat");
    m_findCombo->setDescription(tr("Find"));
    FindComboBox::addFindShortcuts(m_findCombo);
    connect(m_findCombo, &FindComboBox::textChanged, this, &FindWindow::findStringChanged);
    connect(m_findCombo->lineEdit(), &QLineEdit::returnPressed, this, &FindWindow::findStringReturnPressed);
    row->addWidget(m_findCombo, 100);
    row->addWidget(findwindow::label(tr("in:"), this));

    m_lookInCombo = new StudioComboBox(false, this, "find-window-look-in-combo:flat");
    m_lookInCombo->setFocusPolicy(Qt::TabFocus);
    for (const char *text : findwindow::lookInTexts)
        m_lookInCombo->addItem(tr(text));
    // The choice is stored as its displayed text, not as a number, so it is looked up by exact
    // match; an empty or unknown text leaves the combo's initial entry.
    if (const EnvironmentPropertyValue *context = findwindow::setting("Find Window/Context")) {
        const int index = m_lookInCombo->findText(context->propertyValue(), Qt::MatchExactly);
        if (!context->propertyValue().isEmpty() && index >= 0)
            m_lookInCombo->setCurrentIndex(index);
    }
    row->addWidget(m_lookInCombo);

    m_findButton = new QToolButton(this);
    m_findButton->setObjectName(QStringLiteral("find-all"));
    m_findButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_findButton, &QToolButton::clicked, this, &FindWindow::findAllOrStop);
    row->addWidget(m_findButton);

    auto *options = new StudioToolButton(this, "find-window-options");
    auto *menu = new StudioPopupMenu(options);
    if (EnvironmentPropertyValue *flat = findwindow::setting("Find In Files/Flat Output"))
        (new PropertyAction(flat, menu, "find-window-flat-output"))->addTo(menu);
    options->setMenu(menu);
    options->setPopupMode(QToolButton::InstantPopup);
    options->setToolTip(tr("Options"));
    options->setIcon(*optionsIcon());
    options->setAutoRaise(true);
    row->addWidget(options);
}

// The layout must already belong to a widget, because that widget becomes the parent of the box.
// The caption follows the setting's changed signal rather than a click on the box; with a null
// setting there is no sender to connect.
PropertyCheckBox *FindWindow::addCheckBox(QBoxLayout *layout, const char *key, const QString &text)
{
    EnvironmentPropertyValue *value = findwindow::setting(key);
    auto *box = new PropertyCheckBox(value, text, layout->parentWidget());
    layout->addWidget(box);
    if (value)
        connect(value, &EnvironmentPropertyValue::changed, this, &FindWindow::updateTitle);
    return box;
}

void FindWindow::buildOptionsPanel(QBoxLayout *layout)
{
    m_optionsPanel = new QWidget(this);
    layout->addWidget(m_optionsPanel);
    auto *panel = new QVBoxLayout(m_optionsPanel);
    panel->setContentsMargins(0, 0, 0, 0);

    auto *replaceRow = new QHBoxLayout();
    replaceRow->setSpacing(5);
    panel->addLayout(replaceRow);
    m_replaceCombo = new FindComboBox(findwindow::setting("Find In Files/Replace History"),
                                      findwindow::setting("Find In Files/Use RegExp"), m_optionsPanel, false,
                                      "find-window-replace-combo:flat");
    m_replaceCombo->setDescription(tr("Replace"));
    FindComboBox::addReplaceShortcuts(m_replaceCombo);
    connect(m_replaceCombo, &FindComboBox::textChanged, this, &FindWindow::replaceStringChanged);
    replaceRow->addWidget(m_replaceCombo, 100);
    m_replaceButton = new QToolButton(m_optionsPanel);
    m_replaceButton->setObjectName(QStringLiteral("replace-all"));
    m_replaceButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_replaceButton, &QToolButton::clicked, this, &FindWindow::replaceAllOrStop);
    replaceRow->addWidget(m_replaceButton);

    auto *flowing = new QTx::AutoBoxLayout();
    flowing->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(flowing);

    m_folderBox = new QWidget(m_optionsPanel);
    auto *folder = new QHBoxLayout(m_folderBox);
    folder->setContentsMargins(0, 0, 0, 0);
    folder->setSpacing(2);
    m_folderLabel = findwindow::label(tr("Folder:"), m_folderBox);
    folder->addWidget(m_folderLabel);
    m_folderCombo = new FileSelectorComboBox(1, m_folderBox, "find-window-folder-combo:flat");
    m_folderCombo->lineEdit()->setHintText(QStringLiteral("$(SolutionDir)"));
    m_folderCombo->lineEdit()->setHintAlwaysShown(true);
    // The first folder of the history fills the field. With no history it stays empty, and the
    // hint shows the $(SolutionDir) that findParameters then uses.
    if (const EnvironmentPropertyValue *history = findwindow::setting("Find In Files/Folder History")) {
        const QStringList folders = history->listValue(true);
        if (!folders.isEmpty())
            m_folderCombo->setFileName(folders.first());
    }
    folder->addWidget(m_folderCombo, 100);
    folder->addWidget(findwindow::label(tr("Look in files matching:"), m_folderBox));
    m_fileTypeCombo = new StudioComboBox(true, m_folderBox, "find-window-file-match-combo:flat");
    for (const QString &row : fileDialogFilters().rows)
        if (const QString item = fileTypeItem(row); !item.isEmpty())
            m_fileTypeCombo->addItem(item);
    // Without a stored text the entry starts empty (every file), not on
    // the first filter.
    const EnvironmentPropertyValue *type = findwindow::setting("Find Window/File Type");
    m_fileTypeCombo->setEditText(type ? type->propertyValue() : QString());
    // Connected after the entry got its first text, so filling it neither writes the setting back
    // nor reaches updateTitle during construction.
    connect(m_fileTypeCombo, &QComboBox::editTextChanged, this, &FindWindow::fileTypeChanged);
    connect(m_fileTypeCombo->lineEdit(), &QLineEdit::returnPressed, this, &FindWindow::findStringReturnPressed);
    folder->addWidget(m_fileTypeCombo, 100);
    flowing->addWidget(m_folderBox);
    flowing->addWidget(findwindow::label(tr("Settings:"), m_optionsPanel));

    auto *boxes = new QFrame(m_optionsPanel);
    auto *boxRow = new QHBoxLayout(boxes);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->setSpacing(5);
    m_matchCaseBox = addCheckBox(boxRow, "Find In Files/Match Case", tr("Match case"));
    m_wholeWordBox = addCheckBox(boxRow, "Find In Files/Match Whole Word", tr("Whole word"));
    m_useRegExpBox = addCheckBox(boxRow, "Find In Files/Use RegExp", tr("Use regexp"));
    m_dependenciesBox = addCheckBox(boxRow, "Find In Files/Search Dependencies", tr("Dependencies"));
    boxRow->addStretch(100);
    flowing->addWidget(boxes);
}

QString FindWindow::dockSite(const QString &perspective) const
{
    Q_UNUSED(perspective);
    return defaultDockSite();
}

void FindWindow::locateNext()
{
    m_results->locateNext();
}

void FindWindow::locatePrevious()
{
    m_results->locatePrevious();
}

void FindWindow::setFindText(const QString &text)
{
    m_findCombo->setText(text);
}

// A scope set in code does not run contextChanged, so the folder controls and the Replace button
// have to be refreshed here.
void FindWindow::setContext(int index)
{
    m_lookInCombo->setCurrentIndex(index);
    updateAppearance();
}

QString FindWindow::fileTypeItem(const QString &row)
{
    if (!row.contains(QLatin1Char('|')))
        return QString();
    const QString name = filterName(row);
    const QString patterns = filterExtensionsText(row);
    // A lone * is handled apart: the general form below would make it *.*, which asks for a dot in
    // the file name.
    if (patterns == QLatin1String("*"))
        return name + QStringLiteral(" (*)");
    // For the name "Text" and the patterns "txt;log" the pieces txt and log are joined with " *."
    // and closed, giving "Text (*.txt *.log)".
    const QStringList extensions = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return name + QStringLiteral(" (*.") + extensions.join(QStringLiteral(" *.")) + QLatin1Char(')');
}

QString FindWindow::fileTypePatterns() const
{
    QString text = m_fileTypeCombo->currentText();
    // The leading .* is greedy, so the last pair of parentheses counts: "C (old) (*.c;*.h)"
    // captures "*.c;*.h", which is split and joined to "*.c *.h". Text without parentheses is
    // taken whole, and an empty entry yields an empty string, meaning no restriction.
    static const QRegularExpression inParentheses(QStringLiteral("^.*\\((.*)\\).*$"));
    if (const QRegularExpressionMatch match = inParentheses.match(text); match.hasMatch())
        text = match.captured(1);
    static const QRegularExpression separators(QStringLiteral("[,; ]"));
    return text.split(separators, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// The result is a snapshot by value, so a run keeps its options when the controls change
// afterwards. fileTypes holds the entry's whole text, name included; the run's patterns are
// extracted later by fileTypePatterns.
FindParameters FindWindow::findParameters() const
{
    FindParameters parameters;
    parameters.context = m_lookInCombo->currentIndex();
    parameters.findText = m_findCombo->currentText();
    parameters.replaceText = m_replaceCombo->currentText();
    if (m_useRegExpBox->isChecked())
        parameters.flags |= FindParameters::RegularExpression;
    if (m_matchCaseBox->isChecked())
        parameters.flags |= FindParameters::MatchCase;
    if (m_wholeWordBox->isChecked())
        parameters.flags |= FindParameters::WholeWord;
    if (m_dependenciesBox->isChecked())
        parameters.flags |= FindParameters::Dependencies;
    parameters.fileTypes = m_fileTypeCombo->currentText();
    const QString folder = m_folderCombo->fileName();
    parameters.folder = folder.isEmpty() ? QStringLiteral("$(SolutionDir)") : folder;
    return parameters;
}

// Reads the fields, not a parameter set, so search calls it only after copying the parameters into
// them.
void FindWindow::addToHistory()
{
    m_findCombo->addToHistory();
    m_replaceCombo->addToHistory();
    addToHistoryList(findwindow::setting("Find In Files/Folder History"), m_folderCombo->fileName(), true);
}

// Recomputes everything from m_runState (0 idle, 1 finding, 2 replacing) and the fields, so it can
// be called after any change. The button that started the run becomes its Stop button and the
// other one is disabled.
void FindWindow::updateAppearance()
{
    const bool idle = m_runState == 0;
    const bool hasFind = !m_findCombo->currentText().isEmpty();
    const int context = m_lookInCombo->currentIndex();
    if (m_runState == 1) {
        m_findButton->setIcon(*debugStopIcon());
        m_findButton->setText(tr("Stop"));
        m_findButton->setToolTip(tr("Stop"));
        m_findButton->setEnabled(true);
        m_replaceButton->setEnabled(false);
    } else if (m_runState == 2) {
        m_replaceButton->setIcon(*debugStopIcon());
        m_replaceButton->setText(tr("Stop"));
        m_replaceButton->setToolTip(tr("Stop"));
        m_replaceButton->setEnabled(true);
        m_findButton->setEnabled(false);
    } else {
        // Both buttons are reset in full, since either may have been the Stop button. Replace
        // needs a find text and a non-empty replacement, and is off for WholeIDE, whose results
        // are URLs rather than lines of files.
        m_findButton->setIcon(*editFindIcon());
        m_findButton->setText(tr("Find"));
        m_findButton->setToolTip(tr("Find"));
        m_findButton->setEnabled(hasFind);
        m_replaceButton->setIcon(QIcon());
        m_replaceButton->setText(tr("Replace"));
        m_replaceButton->setToolTip(tr("Replace"));
        m_replaceButton->setEnabled(hasFind && !m_replaceCombo->currentText().isEmpty() && context != WholeIDE);
    }
    // The look-in combo is not in this list and stays usable during a run. The run works on its
    // own copy of the context, so a change there does not redirect it.
    for (QWidget *control : {static_cast<QWidget *>(m_findCombo), static_cast<QWidget *>(m_replaceCombo),
                             static_cast<QWidget *>(m_fileTypeCombo), static_cast<QWidget *>(m_folderCombo),
                             static_cast<QWidget *>(m_useRegExpBox), static_cast<QWidget *>(m_matchCaseBox),
                             static_cast<QWidget *>(m_wholeWordBox), static_cast<QWidget *>(m_dependenciesBox)})
        control->setEnabled(idle);
    // Indexes -1, 0 and 6 hide the whole box: the current document is not filtered by patterns,
    // and WholeIDE reads no files. For 1 to 3 only the patterns show, for 4 and 5 the folder as
    // well.
    m_folderBox->setVisible(context >= 1 && context <= 5);
    const bool folder = context == 4 || context == 5;
    m_folderCombo->setVisible(folder);
    m_folderLabel->setVisible(folder);
}

// While the panel is open the caption merely heads the replace row. When it is closed the caption
// sums up the hidden options, read from the stored settings rather than the boxes, plus the
// patterns: with an empty description and the entry "C Files (*.c *.h)" it reads "Additional
// options: *.c *.h".
void FindWindow::updateTitle()
{
    if (!m_optionsDisclosure->isConcealed()) {
        m_optionsDisclosure->setText(tr("Replace with:"));
        return;
    }
    FindParameters parameters;
    loadFindInFilesParameters(environmentSettings, parameters);
    QString summary = parameters.description();
    if (const QString patterns = fileTypePatterns(); !patterns.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral(", ")) + patterns;
    m_optionsDisclosure->setText(summary.isEmpty() ? tr("Additional options")
                                                   : tr("Additional options: ") + summary);
}

void FindWindow::findStringChanged(const QString &text)
{
    Q_UNUSED(text);
    updateAppearance();
}

void FindWindow::replaceStringChanged(const QString &text)
{
    Q_UNUSED(text);
    updateAppearance();
}

void FindWindow::optionsRevealed()
{
    updateTitle();
    updateAppearance();
}

void FindWindow::optionsConcealed()
{
    updateTitle();
    updateAppearance();
}

void FindWindow::contextChanged()
{
    if (EnvironmentPropertyValue *context = findwindow::setting("Find Window/Context"))
        context->setPropertyValue(m_lookInCombo->currentText());
    updateAppearance();
}

void FindWindow::fileTypeChanged()
{
    if (EnvironmentPropertyValue *type = findwindow::setting("Find Window/File Type"))
        type->setPropertyValue(m_fileTypeCombo->currentText());
    updateTitle();
}

// Reached by Enter in the find field and in the file pattern entry. During a run the call has no
// effect, because search returns at once when m_runState is not 0.
void FindWindow::findStringReturnPressed()
{
    if (m_findButton->isVisibleTo(this))
        findAll();
}

void FindWindow::findAll()
{
    search(findParameters(), false);
}

// The two scopes of open editors are replaced directly in those editors, with no run and no
// results list; an edit that is not a CodeEdit is passed over. They add to the history themselves,
// which search does for the other scopes. Those go through a replace run, which changes a file
// only after finding matches in it.
void FindWindow::replaceAll()
{
    const FindParameters parameters = findParameters();
    if (parameters.context == FindParameters::CurrentDocument) {
        addToHistory();
        if (auto *editor = dynamic_cast<CodeEdit *>(guiHost()->activeEdit(true)))
            editor->replaceAll(parameters);
        return;
    }
    if (parameters.context == FindParameters::AllOpenDocuments) {
        addToHistory();
        for (Edit *edit : guiHost()->editors())
            if (auto *editor = dynamic_cast<CodeEdit *>(edit))
                editor->replaceAll(parameters);
        return;
    }
    search(parameters, true);
}

// State 0 starts and any other state stops, matching the caption that updateAppearance derives
// from the same field.
void FindWindow::findAllOrStop()
{
    if (m_runState == 0)
        findAll();
    else
        stopFind();
}

void FindWindow::replaceAllOrStop()
{
    if (m_runState == 0)
        replaceAll();
    else
        stopFind();
}

// The old refine text is selected, so typing replaces it, and until then it is applied to the
// current results.
void FindWindow::refineResultsRevealed()
{
    m_refineBox->lineEdit()->setFocus(Qt::OtherFocusReason);
    m_refineBox->lineEdit()->selectAll();
    filterResults();
}

void FindWindow::refineResultsConcealed()
{
    filterResults();
}
