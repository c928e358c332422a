#pragma once

// Choosing a project template for a templated project of a solution being
// loaded that names none: a searchable list of the installed templates
// (name and description), and a check box that gives the same answer to
// every further project of the load.

#include "framework/choosers/matchiterator.h"
#include "project/templateexpansion.h"
#include "widgets/dialogs/studiodialog.h"

#include <QStringList>

class ChoiceNarrowingWidget;
class ProjectTemplates;
class QCheckBox;
class QPushButton;

// Templates whose name, or else description, holds the filter; the
// highlight lies where the filter occurs in "name - description".
class TemplateMatchIterator : public MatchIterator
{
public:
    TemplateMatchIterator(const ProjectTemplates &templates, const QStringList &names)
        : m_templates(templates), m_names(names)
    {
    }
    QList<Match> matches(const QString &filter) override;
    // The "description" of the template of exactly that name.
    QString description(const QString &name) const;

private:
    const ProjectTemplates &m_templates;
    QStringList m_names;
};

class ProjectTemplateChooserDialog : public StudioDialog
{
    Q_OBJECT

public:
    // A null `label` shows "Select a template for the project '<name>'".
    ProjectTemplateChooserDialog(QWidget *parent, const ProjectTemplates &templates, const QString &projectName,
                                 const QString &filter, const QStringList &names, const QString &label);
    ~ProjectTemplateChooserDialog() override;

    ChoiceNarrowingWidget *templateList() const { return m_templateList; }
    QCheckBox *useForAllCheckBox() const { return m_useForAll; }
    // The selected row's template name; empty without a selected row.
    QString chosenTemplate() const;

private:
    ChoiceNarrowingWidget *m_templateList = nullptr;
    QCheckBox *m_useForAll = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// One per load: the last choice is the next question's filter, and with
// "use for all" the answer of every further question.
class ProjectWindowTemplateNotFoundErrorHandler : public TemplateNotFoundErrorHandler
{
public:
    explicit ProjectWindowTemplateNotFoundErrorHandler(QWidget *parent) : m_parent(parent) {}
    bool chooseTemplate(const ProjectTemplates &templates, const QString &projectName,
                        QString &templateName) override;

    QString chosenTemplate;
    bool useForAll = false;

private:
    QWidget *m_parent;
};
