/*
 * Lets the user pick a place to break from a list of source files or symbols supplied by the
 * debugger. The base constructor makes the shared list, action and hardware controls; a derived
 * constructor then makes its own fields, calls buildLayout and ends with finishSetUp, which fills
 * the list and connects the signals. From then on, typing in the edit field refilters the list,
 * and selecting an entry copies it into the field with the field's signals blocked, so the two do
 * not drive each other in a circle.
 */
#include "debugwindows/breakpointdialogs.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/breakpointrecord.h"
#include "support/path.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The buddy is what makes the ampersand in the text work as a shortcut: the underlined letter
// moves the focus to that widget.
QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The row has no parent yet; it gets its owner when buildLayout adds it to the frame's layout.
QHBoxLayout *rowLayout()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    return row;
}

// Null when there is no debugger, which callers must test for; their lists then simply stay
// without debugger entries.
SymbolicDebuggerInterface *dialogDebugger()
{
    return debugWindowHost()->debugger();
}

} // namespace

// Makes the box show the text even when it is not among the entries. A box that is neither
// editable nor empty has its current entry overwritten: with entries A and B, A current, asking
// for C leaves C and B.
void setComboText(QComboBox *box, const QString &text)
{
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
    else if (box->isEditable())
        box->setEditText(text);
    else if (box->count() == 0)
        box->addItem(text);
    else
        box->setItemText(box->currentIndex(), text);
}

BreakpointDialog::BreakpointDialog(QWidget *parent, const char *geometryName, const QString &title)
    : StudioDialog(parent, nullptr, true, geometryName, 40)
{
    setCaption(QStringLiteral("Debugger"));
    addTitle(title);
    mainFrame()->setBackgroundRole(QPalette::Base);
    mainFrame()->setAutoFillBackground(true);
    m_list = new StudioListView(mainFrame());
    m_list->addColumn(QString());
    m_list->header()->hide();
    m_list->header()->setStretchLastSection(true);
    m_list->setRootIsDecorated(false);
    m_list->setSorting(-1);
    m_actionBox = new QComboBox(mainFrame());
    m_actionBox->setEnabled(false);
    m_hardwareCheck = new QCheckBox(QStringLiteral("&Use hardware breakpoint:"), mainFrame());
    m_hardwareBox = new QComboBox(mainFrame());
    m_hardwareBox->setEnabled(false);
}

// Call this once per dialog, since the frame can hold only one layout. It takes over both rows
// passed in; the trigger row may be null, and is then left out.
void BreakpointDialog::buildLayout(QLayout *firstRow, QLayout *triggerRow)
{
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(15);
    layout->addLayout(firstRow);
    // The list is the only part with a vertical stretch factor, so it takes the spare height when
    // the dialog grows.
    layout->addWidget(m_list, 100);
    if (triggerRow)
        layout->addLayout(triggerRow);
    QHBoxLayout *action = rowLayout();
    action->addWidget(buddyLabel(QStringLiteral("&When breakpoint is hit:"), m_actionBox, mainFrame()));
    action->addWidget(m_actionBox);
    action->addStretch(100);
    layout->addLayout(action);
    QHBoxLayout *hardware = rowLayout();
    hardware->addWidget(m_hardwareCheck);
    hardware->addWidget(m_hardwareBox);
    hardware->addStretch(100);
    layout->addLayout(hardware);
    setButtons(0x2101, 0x4202);
}

// Has to be called from the derived constructor, not the base one: entries() is virtual and
// reaches the derived version only once construction has got that far. The edit field must exist
// by then too, as its text drives the filter.
void BreakpointDialog::finishSetUp(StudioLineEdit *edit)
{
    m_filterEdit = edit;
    runDebugWindowAction([&] {
        // The last item is looked up again for each entry, so every new one goes below the
        // previous one and the order of entries() is kept.
        for (const QString &entry : entries())
            new StudioListViewItem(m_list, lastTopLevelItem(m_list), entry);
        if (SymbolicDebuggerInterface *debugger = dialogDebugger())
            m_actionBox->addItems(debugger->breakpointActions());
    });
    // An empty selection is ignored, so clearing the list while filtering does not touch the edit
    // field.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
        if (!selected.isEmpty())
            selectionChanged(selected.first());
    });
    connect(edit, &QLineEdit::textChanged, this, &BreakpointDialog::filter);
    connect(m_hardwareCheck, &QCheckBox::toggled, this, &BreakpointDialog::toggled);
    connect(m_actionBox, &QComboBox::textActivated, this, &BreakpointDialog::actionChanged);
    // The activated signal comes only from a choice by the user, so the arguments for the initial
    // action are loaded by hand.
    actionChanged(m_actionBox->currentText());
}

// The second box holds the arguments of the chosen action, so the old ones are cleared first;
// without a debugger it stays empty.
void BreakpointDialog::actionChanged(const QString &action)
{
    m_hardwareBox->clear();
    runDebugWindowAction([&] {
        if (SymbolicDebuggerInterface *debugger = dialogDebugger())
            m_hardwareBox->addItems(debugger->breakpointActionArguments(action));
    });
}

// Rebuilds the list from a fresh query of entries() at each change of the text, so deleting
// characters brings entries back. Item pointers held from before this call are no longer valid.
void BreakpointDialog::filter()
{
    m_list->clear();
    runDebugWindowAction([&] {
        for (const QString &entry : filterBreakpointChoices(m_filterEdit->text(), entries()))
            new StudioListViewItem(m_list, lastTopLevelItem(m_list), entry);
    });
}

void BreakpointDialog::toggled(bool on)
{
    m_hardwareBox->setEnabled(on);
    m_actionBox->setEnabled(on);
}

SourceCodeBreakpointDialog::SourceCodeBreakpointDialog(QWidget *parent)
    : BreakpointDialog(parent, "Source Code Breakpoint Dialog", QStringLiteral("Break at source line"))
{
    m_fileEdit = new StudioLineEdit(mainFrame());
    m_lineBox = new QComboBox(mainFrame());
    // Editable, so a line number can be typed even when the debugger has listed none.
    m_lineBox->setEditable(true);
    list()->setFrameStyle(QFrame::Box | QFrame::Plain);
    list()->setLineWidth(1);
    QHBoxLayout *first = rowLayout();
    first->addWidget(buddyLabel(QStringLiteral("&Filename"), m_fileEdit, mainFrame()));
    first->addWidget(m_fileEdit, 1);
    first->addWidget(buddyLabel(QStringLiteral("&Line number"), m_lineBox, mainFrame()));
    first->addWidget(m_lineBox);
    buildLayout(first, nullptr);
    finishSetUp(m_fileEdit);
}

QStringList SourceCodeBreakpointDialog::entries() const
{
    SymbolicDebuggerInterface *debugger = dialogDebugger();
    return debugger ? debugger->sourceFiles() : QStringList();
}

void SourceCodeBreakpointDialog::selectionChanged(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString file = item->text(0);
    {
        // Without the blocker, setting the text would run filter(), which deletes the very item
        // whose selection is being handled. The block ends with the braces, before the line box is
        // filled.
        const QSignalBlocker quiet(m_fileEdit);
        m_fileEdit->setText(file);
    }
    m_lineBox->clear();
    runDebugWindowAction([&] {
        if (SymbolicDebuggerInterface *debugger = dialogDebugger()) {
            QList<int> lines;
            debugger->linesWithCode(QString(), Path(file), lines);
            for (int line : lines)
                m_lineBox->addItem(QString::number(line));
        }
    });
}

// One class serves both functions and data. The flag is set in the initialiser list because
// finishSetUp, at the end of the body, calls entries(), which reads it.
ExpressionBreakpointDialog::ExpressionBreakpointDialog(QWidget *parent, bool function)
    : BreakpointDialog(parent, function ? "Function Breakpoint Dialog" : "Expression Breakpoint Dialog",
                       function ? QStringLiteral("Break at function") : QStringLiteral("Break on data breakpoint")),
      m_function(function)
{
    m_expressionEdit = new StudioLineEdit(mainFrame());
    m_triggerBox = new QComboBox(mainFrame());
    // Added ahead of the debugger's own types, so the box has a choice even without a debugger.
    m_triggerBox->addItem(QStringLiteral("Default"));
    runDebugWindowAction([&] {
        if (SymbolicDebuggerInterface *debugger = dialogDebugger())
            m_triggerBox->addItems(debugger->triggerTypes());
    });
    list()->setFrameStyle(QFrame::NoFrame);
    list()->headerItem()->setText(0, QStringLiteral("symbol"));
    QHBoxLayout *first = rowLayout();
    first->addWidget(buddyLabel(QStringLiteral("&Expression"), m_expressionEdit, mainFrame()));
    first->addWidget(m_expressionEdit, 1);
    QHBoxLayout *trigger = rowLayout();
    trigger->addWidget(buddyLabel(QStringLiteral("&Breakpoint trigger type:"), m_triggerBox, mainFrame()));
    trigger->addWidget(m_triggerBox);
    trigger->addStretch(100);
    buildLayout(first, trigger);
    finishSetUp(m_expressionEdit);
}

QStringList ExpressionBreakpointDialog::entries() const
{
    SymbolicDebuggerInterface *debugger = dialogDebugger();
    return debugger ? debugger->symbolNames(QString(), m_function) : QStringList();
}

void ExpressionBreakpointDialog::selectionChanged(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Keeps the list as it is while the name is copied; otherwise the change of text would
    // refilter it and delete the selected item.
    const QSignalBlocker quiet(m_expressionEdit);
    m_expressionEdit->setText(item->text(0));
}
