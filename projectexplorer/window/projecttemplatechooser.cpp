/*
 * Lets the user pick a project template by typing part of its name or description.
 * TemplateMatchIterator turns the filter text into rows, the dialog shows them in a
 * ChoiceNarrowingWidget, and the error handler runs the dialog and remembers the answer. The
 * handler's chosenTemplate and useForAll carry over from one question to the next: the first
 * becomes the next filter, the second suppresses the dialog. The iterator keeps a reference to the
 * ProjectTemplates, which must therefore outlive the dialog.
 */
#include "projectexplorer/window/projecttemplatechooser.h"

#include "projectexplorer/tree/projectitemicons.h"

#include "framework/choosers/choicenarrowingwidget.h"
#include "project/projecttemplate.h"
#include "support/xmldocument.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The comparison is exact, including case. A node without an element is passed over, so a later
// node of the same name can still answer; an unknown name or a missing attribute gives a null
// string.
QString TemplateMatchIterator::description(const QString &name) const
{
    for (const ProjectTemplateNode &node : m_templates.projects().nodes()) {
        if (node.name == name && node.element) {
            const char *text = node.element->attribute("description");
            return text ? QString::fromUtf8(text) : QString();
        }
    }
    return QString();
}

// An empty filter is contained in every string, so it lists all names, with an empty highlight at
// 0. Rows keep the order of m_names.
QList<MatchIterator::Match> TemplateMatchIterator::matches(const QString &filter)
{
    const QString wanted = filter.toLower();
    QList<Match> found;
    for (const QString &name : std::as_const(m_names)) {
        const QString text = description(name);
        // Name and description are tested separately, so a filter that only matches across the " -
        // " between them finds nothing.
        if (!name.toLower().contains(wanted) && !text.toLower().contains(wanted))
            continue;
        Match match;
        match.text = name + QStringLiteral(" - ") + text;
        match.value = name;
        match.icon = projectIconPixmap(ProjectIconRole::Project);
        // The position among the rows found, not in m_names: the size is read before the append,
        // so the first row gets 0.
        match.index = int(found.size());
        // Searched in the joined text, so the offset counts the name and the separator. For "Empty
        // - Blank project" and the filter "blank" the range is {8, 5}. When both parts match, the
        // first occurrence, in the name, is highlighted.
        match.ranges.append({int(match.text.toLower().indexOf(wanted)), int(wanted.size())});
        found.append(match);
    }
    return found;
}

ProjectTemplateChooserDialog::ProjectTemplateChooserDialog(QWidget *parent, const ProjectTemplates &templates,
                                                           const QString &projectName, const QString &filter,
                                                           const QStringList &names, const QString &label)
    : StudioDialog(parent, "Project Template Chooser Dialog", true, "Project Template Chooser Dialog", 80)
{
    setObjectName(QStringLiteral("ProjectTemplateChooserDialog"));
    setWindowTitle(QStringLiteral("Project Template Chooser"));
    setMinimumSize(600, 400);
    setFocusPolicy(Qt::StrongFocus);

    auto *header = new QHBoxLayout(headerFrame());
    header->setContentsMargins(10, 10, 10, 10);
    // Only a null label selects the standard sentence; an empty but non-null one is shown as
    // given.
    header->addWidget(new QLabel(label.isNull() ? QStringLiteral("Select a template for the project '")
                                                      + projectName + QLatin1Char('\'')
                                                : label,
                                 headerFrame()));

    auto *main = new QVBoxLayout(mainFrame());
    main->setContentsMargins(20, 20, 20, 20);
    main->setSpacing(5);
    m_templateList = new ChoiceNarrowingWidget(new TemplateMatchIterator(templates, names), mainFrame(), nullptr,
                                               {}, false);
    main->addWidget(m_templateList);
    main->addSpacing(15);
    m_useForAll = new QCheckBox(QStringLiteral("&Use template for all projects in the solution"), mainFrame());
    // Checked from the start: accepting without touching the box answers for all further projects.
    m_useForAll->setChecked(true);
    main->addWidget(m_useForAll);
    m_templateList->lineEdit()->setHintText(QStringLiteral("Search Project Templates"));
    connect(m_templateList->lineEdit(), &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(m_templateList->listBox(), &QTx::ListBox::doubleClicked, this, [this] { accept(); });

    auto *buttons = new QHBoxLayout(buttonFrame());
    buttons->setContentsMargins(11, 11, 11, 11);
    buttons->setSpacing(8);
    buttons->addStretch(100);
    m_ok = new QPushButton(QStringLiteral("OK"), buttonFrame());
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), buttonFrame());
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_templateList->setFocus();
    // A given filter goes in as typed text. Without one the text does not change, so the list has
    // to be filled explicitly.
    if (!filter.isEmpty())
        m_templateList->lineEdit()->setText(filter);
    else
        m_templateList->refresh(false);
}

ProjectTemplateChooserDialog::~ProjectTemplateChooserDialog() = default;

QString ProjectTemplateChooserDialog::chosenTemplate() const
{
    return m_templateList->selectedMatch().value;
}

bool ProjectWindowTemplateNotFoundErrorHandler::chooseTemplate(const ProjectTemplates &templates,
                                                               const QString &projectName, QString &templateName)
{
    // Answered without a dialog once an earlier question was accepted with the box checked.
    if (useForAll) {
        templateName = chosenTemplate;
        return true;
    }
    // The previous choice is the filter, so after "Blinky" the next dialog opens narrowed to
    // "Blinky". It is empty for the first question unless set from outside.
    ProjectTemplateChooserDialog dialog(m_parent, templates, projectName, chosenTemplate,
                                        templates.projectTemplateNames(), QString());
    // Cancelling leaves templateName and the remembered answer untouched, so the next project is
    // asked about again.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosenTemplate = dialog.chosenTemplate();
    templateName = chosenTemplate;
    useForAll = dialog.useForAllCheckBox()->isChecked();
    return true;
}
