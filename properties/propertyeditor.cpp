/*
 * Builds the common frame of the dialogs that edit one property value as text. createLayout drives
 * everything: it fills the main frame from top to bottom, calling the subclass's
 * createEditingWidget on the way, then adds the buttons and the description. The order matters,
 * because the element rows decide where the editing widgets start, and the last step takes the
 * minimum size from all that was added before it. The text helpers read the held or passed value
 * and give a fallback text when the value or its definition is null.
 */
#include "properties/propertyeditor.h"

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/studioframe.h"
#include "widgets/dialogs/messageboxtitlelabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace propertyeditordialog {

const char *const defaultName = "PropertyEditorDialog";
const QString geometrySuffix = QStringLiteral("_property_editor_dialog");

// The caller's name wins. Otherwise a definition named "defines" gives
// "defines_property_editor_dialog", and values without a definition all share the bare suffix.
QByteArray geometryNameFor(const PropertyValue *value, const char *geometryName)
{
    if (geometryName)
        return QByteArray(geometryName);
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    return ((definition ? definition->name() : QString()) + geometrySuffix).toUtf8();
}

// An unlisted kind gives an empty string, so the row label in addElementRows shrinks to ":".
QString elementKindText(int kind)
{
    switch (kind) {
    case ProjectElement::Solution: return QStringLiteral("Solution");
    case ProjectElement::Configuration: return QStringLiteral("Configuration");
    case ProjectElement::Project: return QStringLiteral("Project");
    case ProjectElement::Folder: return QStringLiteral("Folder");
    case ProjectElement::File: return QStringLiteral("File");
    default: return QString();
    }
}

} // namespace propertyeditordialog

// The byte array from geometryNameFor is a temporary: the pointer taken from it is valid only
// until the base constructor has returned.
PropertyEditor::PropertyEditor(PropertyValue *value, QWidget *parent, const char *name, const char *geometryName)
    : StudioDialog(parent, name ? name : propertyeditordialog::defaultName, true,
                   propertyeditordialog::geometryNameFor(value, geometryName).constData(), QSize(),
                   Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_propertyValue(value)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

PropertyEditor::~PropertyEditor() = default;

ProjectPropertyValue *PropertyEditor::projectValue() const
{
    // A null value, a value that is not a project value and a project value without a project
    // system all end as null, so callers need just one test.
    auto *project = dynamic_cast<ProjectPropertyValue *>(m_propertyValue);
    return project && project->projectSystem() ? project : nullptr;
}

QString PropertyEditor::textOrDefault(const PropertyValue *value)
{
    if (!value)
        return QString();
    const QString text = value->stringValue();
    const PropertyClass *definition = value->propertyClass();
    // Emptiness alone decides: a value set to an empty text looks the same here as one that was
    // not set.
    return text.isEmpty() && definition ? definition->defaultValue() : text;
}

QString PropertyEditor::titleText(const PropertyValue *value)
{
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    if (!definition)
        return tr("Set Property");
    return tr("Set %1").arg(definition->shortDescription());
}

QString PropertyEditor::labelText() const
{
    const PropertyClass *definition = m_propertyValue ? m_propertyValue->propertyClass() : nullptr;
    return (definition ? definition->shortDescription() : QString()) + QLatin1Char(':');
}

QLabel *PropertyEditor::leftLabel(const QString &text)
{
    auto *label = new QLabel(text, mainFrame());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton *PropertyEditor::okButton() const
{
    // The cast gives null when there is no such button or it is not a QPushButton, so callers have
    // to check.
    return qobject_cast<QPushButton *>(button(StudioDialog::Ok));
}

void PropertyEditor::createLayout(bool showMacros, bool addStretch)
{
    setCaption(tr("Property Editor"));
    addTitle(titleText(m_propertyValue));
    titleLabel()->setMinimumWidth(450);

    StudioFrame *main = mainFrame();
    // The role only takes effect together with the auto fill set below; without it the frame would
    // show its parent's background.
    main->setBackgroundRole(QPalette::Base);
    main->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(main);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    grid->setColumnStretch(0, 0);
    // With a stretch of 0 for the labels and 100 here, extra width goes to the column of editing
    // widgets.
    grid->setColumnStretch(1, 100);
    layout->addLayout(grid);

    // Has to run before the editing widgets are made: it moves m_firstEditingRow from 0 to 2 when
    // it puts its own two rows in the grid.
    addElementRows(grid);
    createEditingWidget(grid, m_firstEditingRow);
    // The panel lists the macros of a project element, so a value without a project system gets
    // none even when macros are asked for. m_macrosView and m_macrosDisclosure then stay null.
    if (showMacros && projectValue())
        addMacrosPanel(layout);
    if (addStretch)
        layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    buttonFrame(false);
    // Each argument joins a button with its role bits: OK accepts the dialog, Cancel rejects it
    // and also answers Escape.
    setButtons(int(StudioDialog::Ok) | StudioDialog::Accepts,
               int(StudioDialog::Cancel) | StudioDialog::EscapeButton | StudioDialog::Rejects);
    addDescriptionLabel();
}

void PropertyEditor::addElementRows(QGridLayout *grid)
{
    const ProjectPropertyValue *project = projectValue();
    ProjectElement *element = project ? project->element() : nullptr;
    // A missing element gives an empty name, which is not "<NULL>", so the rows still appear with
    // an empty name. Only an element that names itself "<NULL>" hides them.
    const QString elementName = element ? element->displayName() : QString();
    if (!project || elementName == QLatin1String("<NULL>"))
        return;
    const QString kind = element ? propertyeditordialog::elementKindText(element->kind()) : QString();
    grid->addWidget(leftLabel(kind + QLatin1Char(':')), 0, 0);
    grid->addWidget(leftLabel(elementName), 0, 1);
    grid->addWidget(leftLabel(tr("Configuration:")), 1, 0);
    grid->addWidget(leftLabel(project->configuration()), 1, 1);
    grid->setRowStretch(0, 0);
    grid->setRowStretch(1, 0);
    m_firstEditingRow = 2;
}

void PropertyEditor::addMacrosPanel(QVBoxLayout *layout)
{
    QWidget *main = mainFrame();
    m_macrosDisclosure = new DisclosureWidget(tr("Macros:"), main, "property-editor-macros");
    m_macrosDisclosure->setButtonAlwaysVisible(true);
    m_macrosDisclosure->setRevealTooltip(tr("Show Macros"));
    m_macrosDisclosure->setConcealTooltip(tr("Hide Macros"));
    // Revealing the view raises the minimum height the dialog needs, so the dialog is checked and
    // grown then.
    connect(m_macrosDisclosure, &DisclosureWidget::revealed, this, &PropertyEditor::checkSize);
    layout->addWidget(m_macrosDisclosure);

    m_macrosView = new QPlainTextEdit(main);
    m_macrosView->setObjectName(QStringLiteral("property-editor-macros-view"));
    m_macrosView->setReadOnly(true);
    m_macrosView->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_macrosView->setLineWidth(1);
    m_macrosView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text is taken once, while the dialog is built; macros that change while it is open do
    // not show.
    m_macrosView->setPlainText(macroText(projectValue(), guiHost()->macroTable()));
    layout->addWidget(m_macrosView);
    m_macrosDisclosure->addWidget(m_macrosView);
    m_macrosDisclosure->setConcealed(true);
}

QString PropertyEditor::macroText(const ProjectPropertyValue *value, const MacroTable *table)
{
    MacroMap macros;
    if (table)
        macros = mergeMacroMaps(table->systemMacros(), table->globalMacros());
    // Build macros depend on both the element and the configuration, so they are left out when
    // there is no project value, system or element.
    if (value && value->projectSystem() && value->element())
        macros = mergeMacroMaps(macros, value->projectSystem()->buildMacros(value->element(), value->configuration()));
    QString text;
    for (auto it = macros.cbegin(); it != macros.cend(); ++it) {
        QString shown = it.value();
        // Works on a copy, so the map keeps its empty value. A macro that stays empty still gets
        // its line: "Name" without a value shows as "$(Name)=".
        if (shown.isEmpty())
            dateTimeMacroValue(it.key(), &shown);
        text += QStringLiteral("$(") + it.key() + QStringLiteral(")=") + shown + QLatin1Char('\n');
    }
    return text;
}

void PropertyEditor::checkSize()
{
    // With a minimum hint of 300 the wanted height is 316: a dialog 310 high grows to 316, one 400
    // high is left alone.
    const int wanted = minimumSizeHint().height() + 16;
    if (height() < wanted)
        resize(width(), wanted);
}

// The base adds no widgets; an override places its own in the grid from the given row on, below
// the element rows.
void PropertyEditor::createEditingWidget(QGridLayout *grid, int row)
{
    Q_UNUSED(grid);
    Q_UNUSED(row);
}

void PropertyEditor::addDescriptionLabel()
{
    const QString description = m_propertyValue ? m_propertyValue->description() : QString();
    if (!description.isEmpty()) {
        StudioFrame *footer = footerFrame();
        // A widget can have only one layout, so a horizontal one that is already in the footer is
        // reused with its margins as they are.
        auto *layout = qobject_cast<QHBoxLayout *>(footer->layout());
        if (!layout) {
            layout = new QHBoxLayout(footer);
            layout->setContentsMargins(11, 11, 11, 11);
        }
        auto *label = new QLabel(description, footer);
        label->setObjectName(QStringLiteral("property-editor-description"));
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setOpenExternalLinks(true);
        label->setFrameStyle(QFrame::NoFrame);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(label);
    }
    // Runs with or without a description, and after the label was added, so that the size hint
    // already counts it.
    setMinimumSize(sizeHint());
}
