#pragma once

#include "debugger/expressions/debugvalue.h"
#include "support/path.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QString>

#include <memory>

class EnvironmentPropertyValue;
class VariableView;
class XMLElement;

// One row of a variable view: a watched expression, a variable, or a member,
// element or pointed-to value below one. It keeps the last delivered value
// and the one before, the display format and mode chosen for it, the context
// its expression is evaluated in, and the state with which a refresh finds,
// updates, colours and removes rows. Columns: 0 Expression (the name),
// 1 Value, 2 Address, 3 Size, 4 Type.
class VariableViewItem : public StudioListViewItem
{
public:
    enum Column { NameColumn = 0, ValueColumn = 1, AddressColumn = 2, SizeColumn = 3, TypeColumn = 4 };
    // The hidden sort key: the creation order of top-level rows.
    static constexpr int OrderColumn = 5;
    enum State { UpToDate = 0, Changed = 1, Stale = 2, NoValue = 3 };
    enum DisplayMode { DefaultMode = 0, ValueMode = 1, ArrayMode = 2, StringMode = 3 };

    // A top-level row; takes the view's next creation number.
    VariableViewItem(VariableView *view, QTreeWidgetItem *after);
    // A child row of `parent`.
    VariableViewItem(VariableViewItem *parent, QTreeWidgetItem *after);
    // A top-level row restored by a window (a saved watch): no value yet,
    // the name and value texts given.
    VariableViewItem(VariableView *view, QTreeWidgetItem *after, const QString &contextText, const Path &contextFile,
                     int contextLine, const QString &name, const QString &expression, const QString &valueText,
                     int format);
    ~VariableViewItem() override;

    // Back to an empty row (context text, type and list member kept).
    void reset();

    void setAddressText(const QString &text);
    void setSize(int size);
    void updateValueText();
    void setFormatRecursive(int format);
    bool textsMatch(const QString &name, const QString &type, const QString &addressText, int size) const;
    // The row and its descendants become stale.
    void markStale();
    // The row and every ancestor are coloured as changed.
    void markChanged();
    // A non-empty member name makes the row walk as a linked list through it.
    void setListNextField(const QString &name);
    // An edit of the Value column that was cancelled shows the value again.
    void cancelRename(int column);
    // Whether an in-place edit may open on the column.
    bool columnEditable(int column) const;
    void setColumnEditable(int column, bool editable);

    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;

    VariableView *variableView() const;
    VariableViewItem *parentItem() const { return m_parentItem; }
    const XMLElement *listDescription() const { return m_listDescription.get(); }
    const QString &listNextField() const { return m_listNextField; }
    // Whether the view's "Show Digit Separator" setting is on.
    bool digitSeparatorOn() const;
    void setDigitSeparatorSetting(EnvironmentPropertyValue *setting) { m_digitSeparator = setting; }
    // Draws the column's text in the colour.
    void setColumnColour(int column, const QColor &colour);
    // The colour scheme's entry, or the palette's text colour without one.
    QColor schemeColor(const char *entry) const;

    int state = UpToDate;
    DebugValue value;
    DebugValue previousValue;
    int format = -1;
    QString contextText;
    Path contextFile;
    int contextLine = 0;
    QString expression;
    QString type;
    int bitWidth = 0;
    quint64 address = 0;
    int size = 0;
    unsigned order = 0;
    bool formatChosen = false;
    bool modeChosen = false;
    bool pointerQueried = false;
    bool arrayQueried = false;
    int displayMode = DefaultMode;
    qint64 firstIndex = 0;
    qint64 elementCount = 0;
    bool isOpenStructure = false;
    int age = 0;
    // The delivery under an open parent that last placed this row, and the
    // one this row holds open for its children: a parent's children are
    // each matched once per delivery, so that values repeating an
    // expression (the nodes of a circular list) get a row each.
    unsigned deliveryMark = 0;
    unsigned childrenMark = 0;

private:
    void init();
    bool structOffsetsOn() const;

    VariableViewItem *m_parentItem = nullptr;
    std::unique_ptr<XMLElement> m_listDescription;
    QString m_listNextField;
    EnvironmentPropertyValue *m_digitSeparator = nullptr;
    int m_editableColumns = 0;
};

// Parses an address text as C does (0x hexadecimal, leading 0 octal); 0 for
// anything else.
quint64 variableAddressOf(const QString &text);
