#pragma once

#include "properties/propertyeditor.h"

#include <QStringList>

class ProjectPropertyValue;
class QPushButton;
class QTreeWidgetItem;
class StudioTreeWidget;

// An ordered selection out of a known set of names: one checkable row per
// name, the chosen ones first in their stored order, reordered with the
// buttons or Alt+Up and Alt+Down. The value is the checked rows' names
// joined with ';'. A row may show more than its name (a cycle warning); the
// name it stands for is kept with the row and is what the value holds.
class StringListChooserPropertyEditor : public PropertyEditor
{
    Q_OBJECT

public:
    StringListChooserPropertyEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    // Stores the value and refills the rows from it.
    void setPropertyValue(PropertyValue *value) override;
    QString value() const override;

    // The names the value chooses, in value order: the text split at ';'
    // without line breaks and empty parts.
    virtual QStringList selectedItems(ProjectPropertyValue *value);
    // Every name that may be chosen, in offering order.
    virtual QStringList availableItems(ProjectPropertyValue *value) = 0;
    // The text a row shows for a name it offers; the name itself here.
    virtual QString displayText(const QString &item) const { return item; }

    StudioTreeWidget *tree() const { return m_tree; }
    QPushButton *moveUpButton() const { return m_moveUpButton; }
    QPushButton *moveDownButton() const { return m_moveDownButton; }
    // The name a row stands for.
    static QString itemName(const QTreeWidgetItem *row);

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void buildEarlier();
    void buildLater();
    void itemDoubleClicked(QTreeWidgetItem *item, int column);
    void updateButtons();

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    void appendRow(const QString &item, const QString &shown, bool checked);
    void moveCurrent(int offset);

    StudioTreeWidget *m_tree = nullptr;
    QPushButton *m_moveUpButton = nullptr;
    QPushButton *m_moveDownButton = nullptr;
};

// The projects a project depends on. With cycle marking, a project that
// already depends on the edited one is shown with " (would cause cycle)";
// ticking it still stores its bare name, so planning reports the cycle.
class ProjectDependencyEditor : public StringListChooserPropertyEditor
{
    Q_OBJECT

public:
    ProjectDependencyEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr,
                            bool markCycles = true);

    QStringList availableItems(ProjectPropertyValue *value) override;
    QString displayText(const QString &item) const override;

    static QString cycleMark();

private:
    bool m_markCycles;
    QStringList m_cyclicProjects;
};

// The configurations a batch build builds; a stored wildcard is shown as
// the configurations it matches.
class BatchBuildConfigurationsEditor : public StringListChooserPropertyEditor
{
    Q_OBJECT

public:
    using StringListChooserPropertyEditor::StringListChooserPropertyEditor;

    QStringList selectedItems(ProjectPropertyValue *value) override;
    QStringList availableItems(ProjectPropertyValue *value) override;
};

// The order of a project's link or archive inputs.
class LinkOrderPropertyEditor : public StringListChooserPropertyEditor
{
    Q_OBJECT

public:
    using StringListChooserPropertyEditor::StringListChooserPropertyEditor;

    QStringList availableItems(ProjectPropertyValue *value) override;
};
