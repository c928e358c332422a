#pragma once

#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QObject>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVector>

class DebuggerRegister;
class PropertyValue;
class RegistersWindowListViewItem;

// The rows of the Registers windows: a group row, under it a row per
// register, under each register a row per bit field. Columns: 0 name,
// 1 value, 2 address of a register or bit range of a field.

// A top-level row naming a register group.
class RegisterGroupListItem : public StudioTreeWidgetItem
{
public:
    RegisterGroupListItem(QTreeWidget *tree, const QString &name);
    explicit RegisterGroupListItem(const QString &name);

    enum { Type = QTreeWidgetItem::UserType + 0x310 };

    // Reads every register row that is readable (access Read/Write or
    // ReadOnly).
    void readRegisters();
};

// What register and bit-field rows share: where the value lives, the value
// last shown and how it is shown. Writes and reads go through the host's
// debugger; nothing here throws to a caller's event loop (the window runs
// every command through runDebugWindowAction).
class BitFieldListViewItemBase : public QObject, public StudioTreeWidgetItem
{
    Q_OBJECT

public:
    enum Column { NameColumn = 0, ValueColumn = 1, AddressColumn = 2 };

    // A register row under a group row.
    BitFieldListViewItemBase(QTreeWidgetItem *parent, quint64 numberOrOffset, int sizeOrWidth,
                             const QString &name, int access, int type);

    // Register rows: register number or memory address; bit-field rows: the
    // bit offset of the first range.
    quint64 numberOrOffset;
    // Register rows: size in bytes; bit-field rows: width of the first range.
    int sizeOrWidth;
    int secondOffset = 0;
    int secondWidth = 0;
    quint64 value = 0;
    bool hasValue = false;
    int access;
    QString description;
    bool cpuRegister = false;
    bool floating = false;
    bool direct = false;
    int format = 16;

    bool isReadOnly() const { return access == 1; }
    QString accessText() const;
    // Stores the value, marks it changed or unchanged against the value
    // before, colours it and shows it.
    virtual void setValue(quint64 newValue);
    // Parses an entered text and writes it to the target.
    virtual void writeText(const QString &text) = 0;
    virtual void showValue(quint64 newValue, const QColor &colour) = 0;
    void redisplay();
    // Shows no value: the debugger could not read it (its last one is no
    // longer the current one).
    void forgetValue();

protected:
    void setValueColour(const QColor &colour);
};

class RegistersWindowListViewItem : public BitFieldListViewItemBase
{
    Q_OBJECT

public:
    enum { Type = QTreeWidgetItem::UserType + 0x311 };

    // A size of 0 is the debugger's word size.
    RegistersWindowListViewItem(QTreeWidgetItem *group, quint64 numberOrAddress, int size, const QString &name,
                                int access, PropertyValue *digitSeparatorSetting);

    // The description the row was built from (kept by the debugger until
    // its session ends, as long as the tree shows the row).
    const DebuggerRegister *source = nullptr;
    // The address column and the tip show the address (registers that are
    // not CPU registers).
    bool showsAddress = true;

    bool operator<(const QTreeWidgetItem &other) const override;
    void setFormat(int newFormat);
    bool digitSeparatorsOn() const;
    void clearValueText();
    // Reads the register (WriteOnly and None registers only when forced)
    // and hands the value to the row and its bit-field rows.
    void read(bool force);
    bool readRegister(quint64 number, int size, quint64 &result);
    bool writeRegister(quint64 number, int size, quint64 newValue);
    // Puts the field's value into the register's value and writes it; a
    // field that does not fit in 64 bits writes nothing.
    void writeBitField(int offset, int width, quint64 field, int secondOffset, int secondWidth);
    // Writes a value (ReadOnly registers are not written), then reads the
    // register back (WriteOnly and None registers show the value given).
    void writeValue(quint64 newValue);

    void writeText(const QString &text) override;
    void showValue(quint64 newValue, const QColor &colour) override;

private:
    PropertyValue *m_digitSeparatorSetting;
};

class BitFieldListItem : public BitFieldListViewItemBase
{
    Q_OBJECT

public:
    enum { Type = QTreeWidgetItem::UserType + 0x312 };
    BitFieldListItem(RegistersWindowListViewItem *parent, int offset, int width, const QString &name, int access);
    void setFormat(int newFormat);
    void writeText(const QString &text) override;
    void showValue(quint64 newValue, const QColor &colour) override;
};

class BitFieldControllerListItem : public BitFieldListViewItemBase
{
    Q_OBJECT

public:
    enum { Type = QTreeWidgetItem::UserType + 0x313 };
    BitFieldControllerListItem(RegistersWindowListViewItem *parent, int offset, int width, const QString &name,
                               int access);

    QVector<qint64> values;
    QStringList texts;

    void addEnumerator(const QString &name, qint64 enumeratorValue);
    void selectIndex(int index);
    int currentIndex() const;
    QString currentValueText() const;
    void writeText(const QString &text) override;
    void showValue(quint64 newValue, const QColor &colour) override;

public Q_SLOTS:
    void activated(const QString &text);
};

class BitFieldCheckedListItem : public BitFieldListViewItemBase
{
    Q_OBJECT

public:
    enum { Type = QTreeWidgetItem::UserType + 0x314 };
    BitFieldCheckedListItem(RegistersWindowListViewItem *parent, int offset, const QString &name, int access);
    void writeText(const QString &text) override;
    void showValue(quint64 newValue, const QColor &colour) override;
};

// The register row a bit-field or register row belongs to; null for other
// rows.
RegistersWindowListViewItem *registerRowOf(QTreeWidgetItem *row);
BitFieldListViewItemBase *valueRowOf(QTreeWidgetItem *row);

// Column 1's delegate: an enumerated field is edited in a combo box of its
// enumerator texts that opens at once; other rows get the standard editor.
class ComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ComboBoxDelegate(QTreeWidget *tree);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // The combo box writes through `activated`, never through the model.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    BitFieldControllerListItem *currentRow() const { return m_currentRow; }

public Q_SLOTS:
    void activated(int index);

private:
    BitFieldControllerListItem *controllerAt(const QModelIndex &index) const;

    QTreeWidget *m_tree;
    mutable BitFieldControllerListItem *m_currentRow = nullptr;
};

// The tree of a Registers window: unsorted, focus on every column, the
// combo-box delegate on column 1, lines at the columns' edges and the rows'
// tool tip.
class RegistersWindowListView : public StudioTreeWidget
{
    Q_OBJECT

public:
    explicit RegistersWindowListView(QWidget *parent);
    BitFieldControllerListItem *controllerItem(const QModelIndex &index) const;
    using QTreeWidget::itemFromIndex;
    ComboBoxDelegate *comboDelegate() const { return m_delegate; }
    // An editor is open in a cell.
    bool isEditing() const { return state() == EditingState; }

private:
    ComboBoxDelegate *m_delegate;
};

// The tool tip of the row under the mouse, while one of the extended
// tool-tip formats is on: the name with the address (registers that show
// one) or the register and bit range ("CTRL[7:4]"), the value in the tip
// formats (as floating point for floating registers) and the description,
// as a rich-text table; no tip when there is nothing but the name.
class BitFieldListViewDynamicTip : public QObject
{
    Q_OBJECT

public:
    explicit BitFieldListViewDynamicTip(RegistersWindowListView *view);
    static QString tipText(QTreeWidgetItem *row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RegistersWindowListView *m_view;
};
