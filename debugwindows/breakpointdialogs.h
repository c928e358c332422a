#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QTreeWidgetItem;
class StudioLineEdit;
class StudioListView;

// Puts a text into a combo box: the entry with exactly that text becomes
// current; else an editable box shows it as its edit text and another box
// has its current entry's text replaced (an empty box gets the entry).
void setComboText(QComboBox *box, const QString &text);

// What both breakpoint dialogs share: caption "Debugger", a title band, a
// main frame in the base colour, the action row and the hardware row, OK
// and Cancel. They only collect input; the Breakpoints window reads the
// widgets back. Without a debugger every list stays empty.
class BreakpointDialog : public StudioDialog
{
    Q_OBJECT

public:
    QComboBox *actionBox() const { return m_actionBox; }
    QCheckBox *hardwareCheck() const { return m_hardwareCheck; }
    QComboBox *hardwareBox() const { return m_hardwareBox; }
    StudioListView *list() const { return m_list; }

public Q_SLOTS:
    // Refills the hardware box with the kinds the debugger offers for the action.
    void actionChanged(const QString &action);
    virtual void selectionChanged(QTreeWidgetItem *item) = 0;
    // Lists the entries that the edit's text, trimmed, matches at their start
    // (a wildcard; blank lists all).
    void filter();
    // The action and hardware boxes are usable only while the box is checked.
    void toggled(bool on);

protected:
    BreakpointDialog(QWidget *parent, const char *geometryName, const QString &title);
    // Lays out the first row, the list and the rows below it.
    void buildLayout(QLayout *firstRow, QLayout *triggerRow);
    // Fills the list, the action box and connects the widgets.
    void finishSetUp(StudioLineEdit *edit);
    virtual QStringList entries() const = 0;
    StudioLineEdit *m_filterEdit = nullptr;

private:
    StudioListView *m_list;
    QComboBox *m_actionBox;
    QCheckBox *m_hardwareCheck;
    QComboBox *m_hardwareBox;
};

// Break at a source line: a file name, a line number, the program's source
// files (filtered by the file name as it is typed) and a file's breakable
// lines.
class SourceCodeBreakpointDialog : public BreakpointDialog
{
    Q_OBJECT

public:
    explicit SourceCodeBreakpointDialog(QWidget *parent);

    StudioLineEdit *fileEdit() const { return m_fileEdit; }
    QComboBox *lineBox() const { return m_lineBox; }

public Q_SLOTS:
    // Puts the file into the edit without filtering again and refills the
    // line box with its breakable lines.
    void selectionChanged(QTreeWidgetItem *item) override;

protected:
    QStringList entries() const override;

private:
    StudioLineEdit *m_fileEdit;
    QComboBox *m_lineBox;
};

// Break at a function (function flag) or on a data expression: the
// expression, the program's symbols of that kind and the trigger type.
class ExpressionBreakpointDialog : public BreakpointDialog
{
    Q_OBJECT

public:
    ExpressionBreakpointDialog(QWidget *parent, bool function);

    StudioLineEdit *expressionEdit() const { return m_expressionEdit; }
    QComboBox *triggerBox() const { return m_triggerBox; }
    bool isFunction() const { return m_function; }

public Q_SLOTS:
    void selectionChanged(QTreeWidgetItem *item) override;

protected:
    QStringList entries() const override;

private:
    bool m_function;
    StudioLineEdit *m_expressionEdit;
    QComboBox *m_triggerBox;
};
