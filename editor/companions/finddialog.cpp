/*
 * Lays out a find entry, three option boxes and a previous and a next button, and turns each
 * button press into one search of the target view. The boxes write straight to the settings, and
 * find() reads the options back from there, not from the boxes. The option panel's title sums up
 * the chosen options while the panel is closed, so it is rebuilt when the panel is toggled or an
 * option changes.
 */
#include "editor/companions/finddialog.h"

#include "editor/companions/findcombobox.h"
#include "framework/guibuilder/propertycheckbox.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/findparameters.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/studioframe.h"
#include "widgets/controls/titlelabel.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

// Named: the library is compiled in unity batches.
namespace plainfind {

// Codes by which button() finds the two buttons again. The flags below are added only when the
// buttons are made; look-ups use the bare code.
constexpr int previousCode = 21;
constexpr int nextCode = 22;
// Not wired to the dialog's own button handling: the steps keep it open.
constexpr int ownHandling = 0x8000;
constexpr int defaultButton = 0x100;

// A setting that does not exist counts as off.
bool booleanSetting(const char *key)
{
    const EnvironmentPropertyValue *value = environmentSetting(QString::fromLatin1(key));
    return value && value->booleanValue();
}

} // namespace plainfind

// The order matters at the end: the buttons must exist before findStringChanged() can set their
// first state, and the option boxes and panel before updateTitle() describes them.
FindDialog::FindDialog(FindInterface *target, QWidget *parent, const char *name)
    : StudioDialog(parent, name, true), m_target(target)
{
    setCaption(tr("Find"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setSpacing(0);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *label = new QLabel(tr("Fi&nd what:"), mainFrame());
    layout->addWidget(label);
    m_findEntry = new FindStringComboBox(mainFrame(), "find-string:flat");
    m_findEntry->setFixedWidth(360);
    // The label's mnemonic, Alt+N, moves the focus to the entry, which hands it on to its edit
    // field.
    label->setBuddy(m_findEntry);
    connect(m_findEntry, &FindComboBox::textChanged, this, &FindDialog::findStringChanged);
    layout->addWidget(m_findEntry);
    layout->addSpacing(10);

    DisclosurePanel *panel = extensionPanel();
    layout->addWidget(panel);
    QVBoxLayout *options = panel->contentsLayout();
    options->setSpacing(0);
    options->setContentsMargins(2, 2, 2, 2);
    panel->disclosureWidget()->setButtonAlwaysVisible(true);
    panel->disclosureWidget()->label()->setIndent(0);
    const struct
    {
        const char *key;
        const char *text;
    } boxes[] = {{"Text Editor/Find/Match Case", "Match &case"},
                 {"Text Editor/Find/Match Whole Word", "Match &whole word only"},
                 {"Text Editor/Find/Use RegExp", "Regular &expression"}};
    for (const auto &box : boxes) {
        auto *check = new PropertyCheckBox(environmentSetting(QString::fromLatin1(box.key)), tr(box.text),
                                           panel->contents());
        options->addWidget(check);
        // A box may have no setting behind it; it then has nothing to signal.
        if (EnvironmentPropertyValue *value = check->propertyValue())
            connect(value, &EnvironmentPropertyValue::changed, this, &FindDialog::updateTitle);
    }

    buttonFrame(false);
    setButtons(plainfind::previousCode | plainfind::ownHandling,
               plainfind::nextCode | plainfind::ownHandling | plainfind::defaultButton);
    connect(previousButton(), &QPushButton::clicked, this, &FindDialog::findPrev);
    connect(nextButton(), &QPushButton::clicked, this, &FindDialog::findNext);

    setFocusProxy(m_findEntry);
    m_findEntry->setFocus(Qt::OtherFocusReason);
    findStringChanged(m_findEntry->currentText());
    updateTitle();
}

QPushButton *FindDialog::previousButton() const
{
    return qobject_cast<QPushButton *>(button(plainfind::previousCode));
}

QPushButton *FindDialog::nextButton() const
{
    return qobject_cast<QPushButton *>(button(plainfind::nextCode));
}

// Builds the expression from the current text and settings at every step, so an option changed
// between two steps counts at once. The target receives the direction inverted (next gives false)
// and the whole-word option as a separate argument, not as part of the expression. A null target
// ends in the same message as a failed search.
void FindDialog::find(bool next)
{
    const QString text = m_findEntry->currentText();
    const QRegularExpression expression =
        makeRegExp(text, plainfind::booleanSetting("Text Editor/Find/Use RegExp"),
                   plainfind::booleanSetting("Text Editor/Find/Match Case"),
                   plainfind::booleanSetting("Find/Greedy RegExp"));
    const bool found = m_target && m_target->find(expression, !next,
                                                  plainfind::booleanSetting("Text Editor/Find/Match Whole Word"));
    if (found) {
        m_findEntry->addToHistory();
        return;
    }
    StudioMessageBox::message(1, this, QString(), tr("String not found"),
                              tr("Cannot find the string ") + QLatin1Char('"') + text + QLatin1Char('"'), 1);
}

// An empty text disables both steps. The null checks matter because the entry is connected in the
// constructor before the buttons are made, so a text change may arrive when there are none.
void FindDialog::findStringChanged(const QString &text)
{
    const bool enabled = !text.isEmpty();
    if (QPushButton *button = nextButton())
        button->setEnabled(enabled);
    if (QPushButton *button = previousButton())
        button->setEnabled(enabled);
}

// The base class must toggle first: updateTitle() reads the new concealed state to choose between
// the short and the long title.
void FindDialog::toggleExtension()
{
    StudioDialog::toggleExtension();
    updateTitle();
}

void FindDialog::updateTitle()
{
    DisclosureWidget *header = extensionPanel()->disclosureWidget();
    QString title = tr("Fin&d options:");
    // With the panel open the boxes speak for themselves and the plain title is enough. Closed,
    // the description is loaded afresh from the settings, so it reflects a change made elsewhere
    // too.
    if (header->isConcealed()) {
        FindParameters parameters;
        loadFindParameters(environmentSettings, parameters);
        title += QLatin1Char(' ') + parameters.description();
    }
    header->setText(title);
}
