/*
 * Collects what to search for, where and with which options, and hands it to the find window as
 * one set of parameters when the dialog is accepted. The option boxes keep their state in the
 * settings, while the context, folder and file patterns are read from their widgets at that
 * moment. The chosen context also opens or closes the option panel, since the folder field lies
 * inside it. On construction the stored panel state has the last word over the context.
 */
#include "editor/companions/findfilesdialog.h"

#include "editor/companions/findcombobox.h"
#include "editor/companions/findwindow.h"
#include "framework/guibuilder/propertycheckbox.h"
#include "framework/guibuilder/propertyhistorycombobox.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/findparameters.h"
#include "support/gui/guihost.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/studioframe.h"
#include "widgets/controls/titlelabel.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Named: the library is compiled in unity batches.
namespace findfiles {

// The bare code finds the button again through button(); the two flags are only added to it when
// the button is made.
constexpr int findCode = 1;
constexpr int defaultButton = 0x100;
constexpr int acceptButton = 0x2000;

// Used when the setting's definition lists no choices (settings without
// their GUI texts): the seven contexts in index order.
const char *const contextTexts[] = {"Current Document",  "All Open Documents",     "Current Project", "Entire Solution",
                                    "Single Folder Only", "Folder And Sub-folders", "All Lumora"};

EnvironmentPropertyValue *setting(const char *key)
{
    return environmentSetting(QString::fromLatin1(key));
}

// A missing setting counts as off.
bool booleanSetting(const char *key)
{
    const EnvironmentPropertyValue *value = setting(key);
    return value && value->booleanValue();
}

// The two contexts that use the folder field. Callers pass the context list's position, which
// therefore has to follow the order of the FindParameters contexts.
bool isFolderContext(int context)
{
    return context == FindParameters::SingleFolder || context == FindParameters::FolderAndSubfolders;
}

QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace findfiles

// The steps depend on each other: buildOptions() must run before the panel is opened or closed and
// its title written, and the button must exist before findTextChanged() sets its first state.
FindFilesDialog::FindFilesDialog(QWidget *parent) : StudioDialog(parent, nullptr, false)
{
    setCaption(tr("Find in Files"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(10, 10, 10, 10);
    QLabel *findLabel = findfiles::label(tr("Fi&nd what:"), "find-in-files-dialog-find-label", mainFrame());
    layout->addWidget(findLabel);
    m_findEntry = new FindComboBox(findfiles::setting("Find In Files/Find History"),
                                   findfiles::setting("Find In Files/Use RegExp"), mainFrame(), false,
                                   "find-in-files-dialog-find-string:flat");
    m_findEntry->setFixedWidth(360);
    findLabel->setBuddy(m_findEntry);
    layout->addWidget(m_findEntry);
    layout->addSpacing(5);

    QLabel *contextLabel = findfiles::label(tr("&Search In:"), "find-in-files-dialog-find-label", mainFrame());
    layout->addWidget(contextLabel);
    m_contextList = new StudioComboBox(false, mainFrame(), "find-in-files-dialog-find-context:flat");
    const EnvironmentPropertyValue *context = findfiles::setting("Find In Files/Context");
    QStringList choices = context && context->propertyClass() ? context->propertyClass()->choices() : QStringList();
    // A position in this list is used directly as the context number, so a list with fewer than
    // seven entries is dropped whole, not topped up.
    if (choices.size() < 7) {
        choices.clear();
        for (const char *text : findfiles::contextTexts)
            choices.append(tr(text));
    }
    m_contextList->addItems(choices);
    if (context) {
        // The setting holds the context's text, not its number, so the stored choice is found
        // again by an exact, case-sensitive match.
        const int index = m_contextList->findText(context->propertyValue(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_contextList->setCurrentIndex(index);
        else if (!context->propertyValue().isEmpty())
            m_contextList->setItemText(m_contextList->currentIndex(), context->propertyValue());
    }
    contextLabel->setBuddy(m_contextList);
    // activated is sent only when the user picks an entry, not when code sets the index. That is
    // why the panel's state for the stored context is set by hand further down.
    connect(m_contextList, &QComboBox::activated, this, &FindFilesDialog::contextChanged);
    layout->addWidget(m_contextList);
    layout->addSpacing(10);

    DisclosurePanel *panel = extensionPanel();
    layout->addWidget(panel);
    buildOptions();

    buttonFrame(false);
    setButtons(findfiles::findCode | findfiles::defaultButton | findfiles::acceptButton);
    findButton()->setText(tr("&Find"));
    connect(m_findEntry, &FindComboBox::textChanged, this, &FindFilesDialog::findTextChanged);
    // The entry filled itself from its history before the connection was made, so the button's
    // first state needs this direct call.
    findTextChanged(m_findEntry->currentText());

    if (findfiles::isFolderContext(m_contextList->currentIndex()))
        panel->reveal();
    else
        panel->conceal();
    updateTitle();
    m_findEntry->setFocus(Qt::OtherFocusReason);
    // The stored state decides what the user sees; every change writes it.
    DisclosureWidget *header = panel->disclosureWidget();
    // Bound to the setting only after the context has moved the panel. Bound earlier, that move
    // would be written to the setting and replace the stored state before it is read below.
    header->setPropertyValue(findfiles::setting("Find In Files/Show Options"));
    if (findfiles::booleanSetting("Find In Files/Show Options"))
        panel->reveal();
    else
        panel->conceal();
}

// Fills the option panel from top to bottom: folder, file patterns, then the option boxes. It
// creates m_folderEntry and m_patternsEntry, which accept() uses unchecked, so it has to run once
// during construction.
void FindFilesDialog::buildOptions()
{
    DisclosurePanel *panel = extensionPanel();
    QWidget *contents = panel->contents();
    QVBoxLayout *options = panel->contentsLayout();
    options->setSpacing(0);
    options->setContentsMargins(2, 2, 2, 2);
    panel->disclosureWidget()->setButtonAlwaysVisible(true);
    panel->disclosureWidget()->label()->setIndent(0);

    options->addSpacing(10);
    QLabel *folderLabel = findfiles::label(tr("In f&older:"), "find-in-files-dialog-folder-label", contents);
    options->addWidget(folderLabel);
    m_folderEntry = new FileSelectorComboBox(1, contents, "find-in-files-dialog-folder:flat");
    // The hint names the folder that accept() falls back to when the field is empty; the two texts
    // must stay the same.
    m_folderEntry->lineEdit()->setHintText(QStringLiteral("$(SolutionDir)"));
    m_folderEntry->lineEdit()->setHintAlwaysShown(true);
    folderLabel->setBuddy(m_folderEntry);
    options->addWidget(m_folderEntry);
    options->addSpacing(5);
    QLabel *filesLabel = findfiles::label(tr("Look in files matching:"), "find-in-files-dialog-files-label", contents);
    options->addWidget(filesLabel);
    m_patternsEntry = new PropertyHistoryComboBox(findfiles::setting("Find In Files/File Type"), contents, false,
                                                  "find-in-files-dialog-file-types:flat");
    filesLabel->setBuddy(m_patternsEntry);
    options->addWidget(m_patternsEntry);
    options->addSpacing(10);
    options->addWidget(new QLabel(tr("Using options:"), contents));
    const struct
    {
        const char *key;
        const char *text;
    } boxes[] = {{"Find In Files/Match Case", "Match &case"},
                 {"Find In Files/Match Whole Word", "Match &whole word only"},
                 {"Find In Files/Use RegExp", "Regular &expression"},
                 {"Find In Files/Search Dependencies", "Search &dependencies"}};
    // Each box edits its own setting and no pointer to it is kept, because accept() reads the
    // settings. A box whose setting is missing is still shown but cannot refresh the title.
    for (const auto &box : boxes) {
        EnvironmentPropertyValue *value = findfiles::setting(box.key);
        options->addWidget(new PropertyCheckBox(value, tr(box.text), contents));
        if (value)
            connect(value, &EnvironmentPropertyValue::changed, this, &FindFilesDialog::updateTitle);
    }
}

QPushButton *FindFilesDialog::findButton() const
{
    return qobject_cast<QPushButton *>(button(findfiles::findCode));
}

// A window already assigned is preferred. Otherwise the main window's children are searched on
// every call and the result is not stored. Null when there is no main window or it holds no find
// window.
FindWindow *FindFilesDialog::findWindow() const
{
    if (m_findWindow)
        return m_findWindow;
    QWidget *window = guiHost()->mainWindow();
    return window ? window->findChild<FindWindow *>() : nullptr;
}

void FindFilesDialog::setFindText(const QString &text)
{
    m_findEntry->setText(text);
}

// Selecting the whole text lets the user type a new search over the old one straight away.
void FindFilesDialog::focusFindText()
{
    activateWindow();
    m_findEntry->setFocus(Qt::OtherFocusReason);
    m_findEntry->selectAll();
}

// The base class accepts first and the widgets are read afterwards, so accepting must not destroy
// the dialog. With an empty text it stops there: no search starts and neither the context nor the
// file patterns are stored.
void FindFilesDialog::accept()
{
    StudioDialog::accept();
    const QString text = m_findEntry->currentText();
    if (text.isEmpty())
        return;
    FindParameters parameters;
    // The list's position is the context itself: the fifth entry, position 4, is the single folder
    // in the fallback list.
    parameters.context = m_contextList->currentIndex();
    if (findfiles::booleanSetting("Find In Files/Use RegExp"))
        parameters.flags |= FindParameters::RegularExpression;
    if (findfiles::booleanSetting("Find In Files/Match Case"))
        parameters.flags |= FindParameters::MatchCase;
    if (findfiles::booleanSetting("Find In Files/Match Whole Word"))
        parameters.flags |= FindParameters::WholeWord;
    if (findfiles::booleanSetting("Find In Files/Search Dependencies"))
        parameters.flags |= FindParameters::Dependencies;
    parameters.findText = text;
    parameters.fileTypes = m_patternsEntry->currentText();
    const QString folder = m_folderEntry->fileName();
    // An empty folder field means the solution's folder. The variable is passed on as written, not
    // expanded here.
    parameters.folder = folder.isEmpty() ? QStringLiteral("$(SolutionDir)") : folder;
    // Without a find window no search runs, but the context and the patterns are still remembered
    // below.
    if (FindWindow *window = findWindow())
        window->search(parameters, false);
    // Stored as text, the form the constructor looks for when it restores the choice.
    if (EnvironmentPropertyValue *context = findfiles::setting("Find In Files/Context"))
        context->setPropertyValue(m_contextList->currentText());
    m_patternsEntry->addToHistory();
}

// Opens the panel for the folder contexts so that the folder field can be reached, and closes it
// for the others.
void FindFilesDialog::contextChanged()
{
    if (findfiles::isFolderContext(m_contextList->currentIndex()))
        extensionPanel()->reveal();
    else
        extensionPanel()->conceal();
}

// A search needs some text, so an empty entry disables the button; nothing happens while the
// button does not exist.
void FindFilesDialog::findTextChanged(const QString &text)
{
    if (QPushButton *button = findButton())
        button->setEnabled(!text.isEmpty());
}

// The title is written after the base class has toggled the panel, as its wording depends on the
// new state.
void FindFilesDialog::toggleExtension()
{
    StudioDialog::toggleExtension();
    updateTitle();
}

void FindFilesDialog::updateTitle()
{
    DisclosureWidget *header = extensionPanel()->disclosureWidget();
    QString title = tr("Fin&d options:");
    // Only a closed panel needs the summary. It comes from the find-in-files settings, which the
    // boxes have already changed when their signal leads here; the context and folder being edited
    // in the dialog are not read.
    if (header->isConcealed()) {
        FindParameters parameters;
        loadFindInFilesParameters(environmentSettings, parameters);
        title += QLatin1Char(' ') + parameters.description();
    }
    header->setText(title);
}
