#pragma once

#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/symbolic/debugcontext.h"
#include "widgets/itemviews/studiolistview.h"

#include <QPointer>

#include <functional>
#include <memory>

class EnvironmentPropertyValue;
class PropertyValueList;
class QAction;
class QActionGroup;
class QToolBar;
class StudioPopupMenu;
class VariableViewDynamicTip;
class VariableViewItem;

// The list of expressions and values of the variable windows. The view is
// the builder the debugger delivers into: a refresh marks every row stale,
// the debugger delivers, and delivered rows are updated in place (keeping
// their children, open state, format and display mode; changed values are
// coloured up to the top row) while rows not delivered again are removed.
// Concrete views decide what to deliver in updateValues.
class VariableView : public StudioListView, public VariableListBuilder
{
    Q_OBJECT

public:
    // Bit 0 of the flags: rows are user expressions that can be deleted.
    enum Flag { DeletableRows = 0x1 };

    explicit VariableView(QWidget *parent, int flags = 0);
    ~VariableView() override;

    // Binds the window's six settings ("Environment/<window name>/Show ...")
    // for window 0 Locals, 1 Globals, 2 Autos, 3-6 Watch 1-4.
    void bindSettings(int windowIndex);
    int flags() const { return m_flags; }
    int charWidth() const { return m_charWidth; }
    void setCharWidth(int width) { m_charWidth = width; }
    bool structOffsetsShown() const;
    unsigned takeCreationNumber() { return m_creationCounter++; }
    void setSpareRow(VariableViewItem *row) { m_spareRow = row; }
    VariableViewItem *currentParent() const { return m_currentParent; }
    void setCurrentParent(VariableViewItem *row) { m_currentParent = row; }

    // Refreshes the rows for a frame context (none: every row goes).
    virtual void updateValues(DebugContext *context) = 0;
    // Evaluates one named expression into the view (under currentParent when
    // set). Throws ParserException without a debugger.
    void evaluate(const DebugContext &location, const QString &name, const QString &expression);

    // Deletes stale rows from `first` on (children before their row).
    void removeStaleItems(QTreeWidgetItem *first);
    void updateFormatActions(VariableViewItem *row);
    void clear() override;
    // The blank row in which a new expression is typed.
    VariableViewItem *ensureNewExpressionRow();
    void addActionsTo(QToolBar *toolBar);
    QAction *action(const QString &name) const;
    StudioPopupMenu *contextMenu() const { return m_contextMenu; }
    VariableViewItem *selectedRow() const;
    // Whether the row is still one of the view's: rows taken before a
    // dialog are looked up again after it (the debugger may have stopped
    // meanwhile and the view rebuilt its rows). Only compared, never read.
    bool holdsRow(const QTreeWidgetItem *row) const;
    // The values the properties dialog lists for a row: name, expression,
    // type, address, size, value, previous value, file and line.
    static QStringList propertyValues(const VariableViewItem *row);
    // Those values, read-only, on the views' property definitions.
    static std::unique_ptr<PropertyValueList> propertyValueList(const VariableViewItem *row);
    // The evaluation location of a row's expression.
    DebugContext rowLocation(const VariableViewItem *row) const;
    // An in-place editor is open on a cell.
    bool isEditing() const { return state() == EditingState; }

    // --- VariableListBuilder
    void setContext(const DebugContext &context) override;
    int pointerDisplay(const QString &expression, const QString &pointeeTypeText, quint64 pointerValue,
                       qint64 &count) override;
    int arrayDisplay(const QString &expression, const QString &typeText, qint64 &start, qint64 &count) override;
    void addValue(const QString &name, const QString &expression, const DebugValue &value, const QString &typeText,
                  const QString &addressText) override;
    Handle beginGroup(const QString &name, const QString &expression, const DebugValue &value,
                      const QString &typeText, const QString &addressText, qint64 size) override;
    void endGroup(Handle handle) override;
    Handle beginArray(const QString &name, const QString &expression, const DebugValue &value,
                      const QString &typeText, const QString &addressText, qint64 size) override;
    void endArray(Handle handle) override;
    void discardItem() override;
    const XMLElement *templateFor(const QString &expression) override;
    bool showsMemberFunctions(const QString &expression) override;

Q_SIGNALS:
    // The user finished an in-place edit of the row's column (the cell
    // already shows the text unless it is the Value column).
    void rowRenamed(VariableViewItem *row, int column, const QString &text);

public Q_SLOTS:
    void deleteWatch();
    void deleteAllWatches();
    void del();
    void dataIncrement();
    void dataDecrement();
    void dataSetToZero();
    void dataSetToOne();
    void dataInvert();
    void dataNegate();
    void showAsBinary(bool on);
    void showAsOctal(bool on);
    void showAsDecimal(bool on);
    void showAsUnsigned(bool on);
    void showAsHexadecimal(bool on);
    void showAsAscii(bool on);
    void showAsString();
    void showAsArray();
    void showAsValue();
    void showAsList();
    void properties();
    void locateMemory();
    void changeSortColumn(int section);
    void displayModeChanged();
    void environmentOptionChanged(EnvironmentPropertyValue *setting);
    void updateColumnWidths(int addressWidth, int sizeWidth, int typeWidth);
    void updateColumnWidths();
    void initialiseColumnWidths();
    void updateAddressColumn();
    void updateSizeColumn();
    void updateTypeColumn();

protected:
    // The refresh of a concrete view: `deliver` asks the debugger for the
    // rows (skipped without a context); see updateValues.
    void refreshRows(DebugContext *context, const std::function<void()> &deliver);
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;
    virtual void contextMenuRequested(VariableViewItem *row, const QPoint &globalPos);

private Q_SLOTS:
    void selectionChanged();
    void itemExpanded(QTreeWidgetItem *item);
    void clickedItem(QTreeWidgetItem *item, int column);
    void renamedItem(VariableViewItem *row, int column, const QString &text);

private:
    friend class VariableViewEditDelegate;

    void createColumns();
    void createActions();
    void createContextMenu();
    VariableViewItem *findRow(const QString &expression) const;
    VariableViewItem *deliver(const QString &name, const QString &expression, const DebugValue &value,
                              const QString &typeText, const QString &addressText, int size, int bitWidth);
    void fillNewRow(VariableViewItem *row, const QString &name, const QString &expression, const DebugValue &value,
                    const QString &typeText, const QString &addressText, int size, int bitWidth);
    void deleteStaleChildren(VariableViewItem *row);
    // The row now holds its children's delivery open.
    void openForChildren(VariableViewItem *row);
    int columnSettingWidth(int setting, int characters) const;
    void applyFormat(int format, bool on);
    void changeDisplay(VariableViewItem *row, int mode, qint64 count, const QString &nextField, qint64 first);
    // A display mode the user chose: changeDisplay, guarded, then marked.
    void chooseDisplay(VariableViewItem *row, int mode, qint64 count, const QString &nextField, qint64 first);
    void runDataCommand(int command);
    void afterTargetWrite();
    void reshowOffsets(VariableViewItem *row);
    // Runs a command that may reach the debugger; nothing escapes.
    void guarded(const std::function<void()> &command);

    int m_flags = 0;
    VariableViewItem *m_currentParent = nullptr;
    DebugContext m_context;
    bool m_pointerQueried = false;
    bool m_arrayQueried = false;
    qint64 m_arrayCount = 0;
    bool m_charPtrAsString = false;
    VariableViewItem *m_spareRow = nullptr;
    int m_defaultFormat = -1;
    unsigned m_creationCounter = 0;
    unsigned m_deliveryCounter = 0;
    bool m_updatingActions = false;
    int m_charWidth = 8;
    // Show Address Column, Show Size Column, Show Type Column, Show Member
    // Functions, Show Digit Separator, Show Struct Offsets.
    EnvironmentPropertyValue *m_settings[6] = {};
    QActionGroup *m_formatGroup = nullptr;
    QActionGroup *m_modeGroup = nullptr;
    StudioPopupMenu *m_contextMenu = nullptr;
    VariableViewDynamicTip *m_tip = nullptr;
};
