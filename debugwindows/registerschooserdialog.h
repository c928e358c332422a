#pragma once

#include "widgets/dialogs/studiodialog.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QStringList>

class SearchBox;
class SymbolicDebuggerInterface;

class RegistersChooserTreeWidget : public StudioTreeWidget
{
    Q_OBJECT

public:
    explicit RegistersChooserTreeWidget(QWidget *parent);
};

// A group or register row of the chooser, ordered by its key: CPU groups
// -1, -2, ... first in the debugger's order, memory-map groups (0) by name
// ignoring case, registers (1, 2, ...) in the debugger's order.
class RegistersChooserTreeWidgetItem : public StudioTreeWidgetItem
{
public:
    explicit RegistersChooserTreeWidgetItem(int key);
    RegistersChooserTreeWidgetItem(QTreeWidgetItem *parent, int key);

    int key() const { return m_key; }
    bool operator<(const QTreeWidgetItem &other) const override;

private:
    int m_key;
};

// "Choose Registers": every register group of the debugger with its
// registers, ticked from a list of paths ("group/register"), filtered by a
// search text; OK hands back the ticked registers in tree order. The
// Registers window keeps the dialog and only ticks it again later.
class RegistersChooserDialog : public StudioDialog
{
    Q_OBJECT

public:
    RegistersChooserDialog(SymbolicDebuggerInterface *debugger, const QStringList &selected,
                           QWidget *parent = nullptr);

    // The registers ticked when the dialog was last accepted (at first the
    // list it was made with), in tree order.
    const QStringList &selectedRegisters() const { return m_selectedRegisters; }

    RegistersChooserTreeWidget *tree() const { return m_tree; }
    SearchBox *searchBox() const { return m_search; }
    void setSelectedRegisters(const QStringList &paths);
    static QString pathOf(const QTreeWidgetItem *row);

public Q_SLOTS:
    void filterTextChanged(const QString &text);
    void itemChanged(QTreeWidgetItem *item, int column);
    void accept() override;

private:
    void fill(SymbolicDebuggerInterface *debugger, const QStringList &selected);
    static void updateGroupState(QTreeWidgetItem *group);

    RegistersChooserTreeWidget *m_tree = nullptr;
    SearchBox *m_search = nullptr;
    QStringList m_selectedRegisters;
};
