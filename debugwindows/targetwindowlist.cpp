// The Targets window's list and its storage: loading the stored list with
// the defaults offered once, storing it after every change, export, import
// and restore, and the editing commands (new, copy, paste, delete, rename,
// favourite, the properties dialog).

#include "debugwindows/debugwindowhost.h"
#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/simplepropertiesdialog.h"
#include "support/hexception.h"
#include "target/targetdefinitionlist.h"
#include "target/targetinterface.h"
#include "target/targetinterfacefactories.h"
#include "target/targetinterfacefactory.h"
#include "target/targetswindowlink.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/itemviews/studiolistview.h"

#include <QFileInfo>
#include <QSignalBlocker>

namespace {

TargetWindow::DialogRunner &dialogRunner()
{
    static TargetWindow::DialogRunner runner;
    return runner;
}

// Raises the window's and the link's loading flag for its life: a load that
// ends by an exception clears it too.
class LoadingScope
{
public:
    explicit LoadingScope(bool &flag) : m_flag(flag)
    {
        m_flag = true;
        TargetsWindowLink::setLoading(true);
    }
    ~LoadingScope()
    {
        m_flag = false;
        TargetsWindowLink::setLoading(false);
    }
    LoadingScope(const LoadingScope &) = delete;
    LoadingScope &operator=(const LoadingScope &) = delete;

private:
    bool &m_flag;
};

} // namespace

void TargetWindow::setDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

int TargetWindow::runDialog(QDialog *dialog)
{
    return dialogRunner() ? dialogRunner()(dialog) : dialog->exec();
}

// --- Rows

std::unique_ptr<TargetInterface> TargetWindow::createTarget(const QByteArray &typeName) const
{
    const TargetInterfaceFactories *factories = debugWindowHost()->targetInterfaceFactory();
    return factories ? factories->create(typeName) : nullptr;
}

TargetInterfaceListViewItem *TargetWindow::addRow(std::unique_ptr<TargetInterface> target,
                                                  const QByteArray &typeName, QTreeWidgetItem *after)
{
    auto *row = new TargetInterfaceListViewItem(m_list, after, target.get(), typeName,
                                                TargetDefinitionList::backgroundScan());
    m_targets.push_back(std::move(target));
    return row;
}

TargetInterfaceListViewItem *TargetWindow::addRows(std::vector<TargetDefinition> &targets,
                                                   TargetInterfaceListViewItem *after)
{
    for (TargetDefinition &definition : targets) {
        const bool favourite = definition.favourite;
        after = addRow(std::move(definition.target), definition.typeName, after);
        after->setFavourite(favourite);
    }
    return after;
}

void TargetWindow::clearRows()
{
    // The interfaces stay alive: the main window or the clipboard may hold them.
    m_list->clear();
}

std::vector<TargetDefinitionView> TargetWindow::definitionViews() const
{
    std::vector<TargetDefinitionView> views;
    for (TargetInterfaceListViewItem *row : rows())
        views.push_back({row->target(), row->typeName(), row->favourite()});
    return views;
}

// --- Storage

void TargetWindow::load()
{
    guarded([this] {
        // Without any target kind nothing could be read, and the stored
        // list and the record of defaults would be overwritten with less:
        // they wait for the kinds to be registered.
        const TargetInterfaceFactories *kinds = debugWindowHost()->targetInterfaceFactory();
        if (!kinds || kinds->isEmpty())
            return;
        if (!disconnectForReload())
            return;
        QString defaultsError;
        {
            LoadingScope loading(m_loading);
            clearRows();
            const TargetDefinitionList definitions(debugWindowHost()->targetInterfaceFactory());
            TargetListLoad loaded = definitions.load(TargetDefinitionList::storedList(),
                                                     TargetInterfaceFactory::targetsFile(),
                                                     TargetDefinitionList::initialisedTargets());
            addRows(loaded.targets, nullptr);
            if (loaded.defaultsAdded) {
                TargetDefinitionList::setInitialisedTargets(loaded.initialised);
                save();
            }
            if (QTreeWidgetItem *first = m_list->topLevelItem(0))
                m_list->setCurrentItem(first);
            defaultsError = loaded.defaultsError;
        }
        targetMenuAboutToShow();
        if (!defaultsError.isEmpty())
            showError(defaultsError);
    });
}

void TargetWindow::save()
{
    for (;;) {
        try {
            TargetDefinitionList::setStoredList(TargetDefinitionList::storedText(definitionViews()));
            return;
        } catch (const HException &error) {
            const int answer = StudioMessageBox::message(
                StudioMessageBox::Warning, this, QString(), QStringLiteral("Can't write file"),
                QStringLiteral("Cannot write the target definition file:\n\n") + error.text(),
                StudioDialog::Retry | StudioDialog::DefaultButton, StudioDialog::Cancel | StudioDialog::EscapeButton);
            if (answer != StudioDialog::Retry)
                return;
        }
    }
}

void TargetWindow::exportTargetDefinitions()
{
    guarded([this] {
        const QString path = askFileName(true, QStringLiteral("Export Target Definitions To XML File"),
                                         QStringLiteral("targets.xml"));
        if (path.isEmpty())
            return;
        if (QFileInfo::exists(path) &&
            !ask(QStringLiteral("File already exists"),
                 QStringLiteral("Are you sure you want to overwrite the existing file?")))
            return;
        TargetDefinitionList::exportFile(path, definitionViews());
    });
}

void TargetWindow::importTargetDefinitions()
{
    guarded([this] {
        const QString path = askFileName(false, QStringLiteral("Import Target Definitions From XML File"), QString());
        if (path.isEmpty())
            return;
        // The file is read first: one that cannot be read leaves the list
        // and the stored setting as they are.
        std::vector<TargetDefinition> targets =
            TargetDefinitionList(debugWindowHost()->targetInterfaceFactory()).importFile(path);
        if (!disconnectForReload())
            return;
        clearRows();
        addRows(targets, nullptr);
        save();
        targetSelectionChanged();
    });
}

void TargetWindow::restoreDefaultTargets()
{
    guarded([this] {
        if (!ask(QStringLiteral("Overwrite targets"),
                 QStringLiteral("Are you sure you want to overwrite the existing targets with the default set "
                                "of targets?")))
            return;
        m_list->clearSelection();
        TargetDefinitionList::setStoredList(QString());
        TargetDefinitionList::setInitialisedTargets({});
        load();
        save();
        for (TargetInterfaceListViewItem *row : rows())
            row->target()->setProjectSystem(debugWindowHost()->projectSystem());
    });
}

// --- Editing

void TargetWindow::newTarget(int index)
{
    guarded([this, index] {
        const TargetInterfaceFactories *factories = debugWindowHost()->targetInterfaceFactory();
        const QList<QByteArray> names = factories ? factories->typeNames() : QList<QByteArray>();
        if (index < 0 || index >= names.size())
            return;
        std::unique_ptr<TargetInterface> target = createTarget(names.at(index));
        if (!target)
            return;
        target->setProjectSystem(debugWindowHost()->projectSystem());
        m_list->setCurrentItem(addRow(std::move(target), names.at(index), lastTopLevelItem(m_list)));
        save();
    });
}

void TargetWindow::copy()
{
    TargetInterfaceListViewItem *row = currentRow();
    if (!row)
        return;
    guarded([&] {
        m_clipboardTypeName = row->typeName();
        m_clipboardName = row->text(0);
        // The copied target's own live values: edits until the paste count.
        m_clipboardValues = std::make_unique<PropertyValueList>();
        row->target()->allPropertyValues(*m_clipboardValues);
    });
}

void TargetWindow::paste()
{
    if (m_clipboardTypeName.isEmpty())
        return;
    guarded([this] {
        std::unique_ptr<TargetInterface> target = createTarget(m_clipboardTypeName);
        if (!target)
            return;
        target->setProjectSystem(debugWindowHost()->projectSystem());
        target->setName(QStringLiteral("Copy Of ") + m_clipboardName);
        PropertyValueList values;
        target->allPropertyValues(values);
        for (const PropertyValue *copied : std::as_const(*m_clipboardValues)) {
            const PropertyClass *definition = copied->propertyClass();
            if (!definition || definition->isReadOnly() || copied->isReadOnly())
                continue;
            const QString text = copied->stringValue();
            if (text == definition->defaultValue())
                continue;
            for (PropertyValue *value : std::as_const(values))
                if (value->propertyClass() && value->propertyClass()->name() == definition->name())
                    value->setStringValue(text);
        }
        m_list->setCurrentItem(addRow(std::move(target), m_clipboardTypeName, lastTopLevelItem(m_list)));
        save();
    });
}

void TargetWindow::del()
{
    TargetInterfaceListViewItem *row = currentRow();
    // The row of the connected target is not deleted (the menu offers no
    // delete for it either).
    if (!row || row->target()->isConnected())
        return;
    const QString text = row->text(0);
    if (!ask(QStringLiteral("About to delete ") + text,
             QStringLiteral("Are you sure you want to delete ") + text + QStringLiteral("?")))
        return;
    {
        // No selection handling for the deletion: the actions and the
        // Properties window keep their state until the next change.
        const QSignalBlocker blocker(m_list);
        delete row;
    }
    save();
}

void TargetWindow::rename()
{
    if (TargetInterfaceListViewItem *row = currentRow())
        row->startRename(0);
}

void TargetWindow::itemRenamed(QTreeWidgetItem *item, int)
{
    if (TargetInterfaceListViewItem *row = TargetInterfaceListViewItem::of(item)) {
        row->target()->setName(row->text(0));
        save();
        targetSelectionChanged();
    }
}

void TargetWindow::toggleFavorite()
{
    if (TargetInterfaceListViewItem *row = currentRow()) {
        row->setFavourite(!row->favourite());
        m_list->scrollToItem(row);
        // Stored at once, like every other change of the list.
        save();
    }
}

void TargetWindow::targetProperties()
{
    TargetInterfaceListViewItem *row = currentRow();
    if (!row)
        return;
    guarded([&] {
        PropertyValueList values;
        row->target()->propertyValues(values);
        if (values.isEmpty())
            return;
        QWidget *owner = parentWidget() ? parentWidget() : this;
        SimplePropertiesDialog dialog(row->text(0) + QStringLiteral(" Properties"), owner, &values);
        dialog.setWindowTitle(QStringLiteral("Target Properties"));
        m_propertiesDialog = &dialog;
        runDialog(&dialog);
        m_propertiesDialog = nullptr;
        save();
    });
}
