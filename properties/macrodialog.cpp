/*
 * Shows macros in stacked text views and lets the user edit the global ones. The constructor fills
 * each view once, from the project system, the environment setting or the macro table, and addView
 * appends them to one shared column from top to bottom. Only accept() writes anything back, and
 * only from the global view; the others are read-only.
 */
#include "properties/macrodialog.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/escapedlist.h"
#include "settings/macros/macrotable.h"
#include "widgets/controls/studioframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace macrodialog {

constexpr int widthInCharacters = 80;
const QString globalMacrosKey = QStringLiteral("Environment/Macros/Global Macros");

// Looked up anew for each use rather than kept. Both callers allow for a null result.
EnvironmentPropertyValue *globalMacrosSetting()
{
    return environmentSetting(globalMacrosKey);
}

} // namespace macrodialog

MacroDialog::MacroDialog(QWidget *parent, ProjectSystem *system, ProjectElement *element,
                         const QString &configuration, const MacroTable *table)
    : StudioDialog(parent, "MacrosDialog", true, "Macros Dialog", macrodialog::widthInCharacters,
                   Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setCaption(tr("Macros"));
    auto *header = new QHBoxLayout(headerFrame());
    header->setContentsMargins(10, 10, 10, 10);
    header->addWidget(new QLabel(element ? tr("Build, Global and System macros") : tr("Global and System macros"),
                                 headerFrame()));

    auto *column = new QVBoxLayout(mainFrame());
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    // Without an element this view is never created, so buildMacrosView() stays null.
    if (element) {
        m_buildMacrosView = addView(tr("Build macros for ") + element->displayName() + QLatin1Char(':'),
                                    buildMacroText(system, element, configuration), true, true);
    }
    // One list item per line, the form that accept() splits up again. A missing setting leaves the
    // view empty but still editable.
    const EnvironmentPropertyValue *global = macrodialog::globalMacrosSetting();
    m_globalMacrosEdit =
        addView(tr("Global macros:"), global ? global->listValue().join(QLatin1Char('\n')) : QString(), false, true);
    m_systemMacrosView = addView(tr("System macros:"), table ? systemMacroLines(table->systemMacros()) : QString(), true, false);

    // Cancel ends the dialog with its own code and stores nothing, not even
    // the geometry; Escape and the close button reject, which stores that.
    setButtons(int(StudioDialog::Ok) | StudioDialog::DefaultButton | StudioDialog::Accepts,
               int(StudioDialog::Cancel) | StudioDialog::EscapeButton);
}

MacroDialog::~MacroDialog() = default;

// Needs the vertical layout that the constructor puts on the main frame before the first call; the
// cast is unchecked.
QPlainTextEdit *MacroDialog::addView(const QString &label, const QString &text, bool readOnly, bool gapAfter)
{
    auto *column = static_cast<QVBoxLayout *>(mainFrame()->layout());
    column->addWidget(new QLabel(label, mainFrame()));
    column->addSpacing(3);
    auto *view = new QPlainTextEdit(mainFrame());
    view->setReadOnly(readOnly);
    view->setFrameStyle(QFrame::Box | QFrame::Plain);
    view->setLineWidth(1);
    view->setPlainText(text);
    // Every view gets the same stretch factor, so they share the spare height evenly, whether
    // there are two or three.
    column->addWidget(view, 50);
    if (gapAfter)
        column->addSpacing(20);
    return view;
}

// A null system or element gives an empty text. Otherwise the map's entries follow in its
// iteration order, so an entry A with value 1 becomes "A=1" and a line feed.
QString MacroDialog::buildMacroText(ProjectSystem *system, ProjectElement *element, const QString &configuration)
{
    if (!system || !element)
        return QString();
    const MacroMap macros = system->buildMacros(element, configuration);
    QString text;
    for (auto it = macros.cbegin(); it != macros.cend(); ++it)
        text += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
    return text;
}

void MacroDialog::accept()
{
    // Only wholly empty lines are dropped: a line of spaces stays an item, and "A=1", a blank line
    // and "B=2" give two items.
    const QStringList lines = m_globalMacrosEdit->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The setting is written before the base closes the dialog. If there is no setting, the edits
    // are not stored and the dialog still closes.
    if (EnvironmentPropertyValue *global = macrodialog::globalMacrosSetting())
        global->setStringList(splitEscapedList(joinEscapedList(lines), false));
    StudioDialog::accept();
}
