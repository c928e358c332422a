#pragma once

// Shared by the configuration tests: a GUI host with a project system and a
// build configuration, a property-editor host whose main-window state the
// test sets, and the rows of a list view as indented lines.

#include "properties/propertyeditorhost.h"
#include "support/gui/guihost.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QStringList>
#include <QTreeWidget>

namespace configurationtest {

class ConfigurationGuiHost : public WindowOnlyGuiHost
{
public:
    explicit ConfigurationGuiHost(ProjectSystem *system) : m_system(system) { setGuiHost(this); }
    ~ConfigurationGuiHost() override { setGuiHost(nullptr); }

    ProjectSystem *projectSystem() const override { return m_system; }
    QString buildConfiguration() const override { return buildConfigurationName; }
    void setBuildConfiguration(const QString &name) override { chosenConfigurations.append(name); }

    QString buildConfigurationName = QStringLiteral("Common");
    QStringList chosenConfigurations;

private:
    ProjectSystem *m_system;
};

class StateHost : public PropertyEditorHost
{
public:
    StateHost() { setPropertyEditorHost(this); }
    ~StateHost() override { setPropertyEditorHost(nullptr); }

    bool isTargetBusy() const override { return targetBusy; }
    int windowState() const override { return state; }
    void configurationsChanged() override
    {
        ++changes;
        PropertyEditorHost::configurationsChanged();
    }

    bool targetBusy = false;
    int state = 0;
    int changes = 0;
};

// One line per row in list order: two spaces per level, the text, then
// " [x]" or " [ ]" for a check row and " -" for a disabled row; hidden rows
// are left out.
inline void appendRowLines(const QTreeWidgetItem *row, int depth, QStringList &lines)
{
    if (row->isHidden())
        return;
    QString line = QString(2 * depth, QLatin1Char(' ')) + row->text(0);
    if (const auto *studioRow = dynamic_cast<const StudioListViewItem *>(row); studioRow && studioRow->checkable())
        line += studioRow->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
    if (row->isDisabled())
        line += QStringLiteral(" -");
    lines.append(line);
    for (int i = 0; i < row->childCount(); ++i)
        appendRowLines(row->child(i), depth + 1, lines);
}

inline QStringList rowLines(const QTreeWidget *view)
{
    QStringList lines;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        appendRowLines(view->topLevelItem(i), 0, lines);
    return lines;
}

// The row reached by the texts of its ancestors and itself, or null.
inline QTreeWidgetItem *rowAt(const QTreeWidget *view, const QStringList &path)
{
    QTreeWidgetItem *row = nullptr;
    for (const QString &text : path) {
        const int count = row ? row->childCount() : view->topLevelItemCount();
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = row ? row->child(i) : view->topLevelItem(i);
            if (candidate->text(0) == text && !candidate->isHidden())
                next = candidate;
        }
        if (!next)
            return nullptr;
        row = next;
    }
    return row;
}

} // namespace configurationtest
