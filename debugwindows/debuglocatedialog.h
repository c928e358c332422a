#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class StudioListView;
class QTreeWidgetItem;

// "Debug Locate": the registers the debugger names for a locate, with their
// current values in hexadecimal; the user edits the values and OK hands
// them, in the order of the names, to the debugger as a register context.
// A value that is not a number keeps the dialog open with its row marked
// and "Not a number: ..." under the list.
class DebugLocateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DebugLocateDialog(QWidget *parent = nullptr);
    ~DebugLocateDialog() override;

    StudioListView *list() const { return m_list; }
    QLabel *messageLabel() const { return m_message; }
    // The value column's text of a row (tests type into it through this).
    void setValueText(int row, const QString &text);

public Q_SLOTS:
    void accept() override;

private:
    void fillRows();

    StudioListView *m_list = nullptr;
    QLabel *m_message = nullptr;
};

// Runs the dialog modally over the main window; true when it was accepted
// (the caller then refreshes the debug state). False without a debugger.
bool runDebugLocateDialog(QWidget *parent);
