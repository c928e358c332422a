/*
 * Lets the user edit register values and hands them to the debugger. fillRows makes one row per
 * name in the debugger's order, and accept reads the rows back from top to bottom, so position
 * alone ties a value to its register. runDebugLocateDialog wraps the run and turns the dialog's
 * result into a bool.
 */
#include "debugwindows/debuglocatedialog.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/disassemblytext.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Must match the order of the addColumn calls in the constructor, where "Value" is added second.
constexpr int locateValueColumn = 1;

} // namespace

DebugLocateDialog::DebugLocateDialog(QWidget *parent)
    : QDialog(parent, Qt::WindowFlags(0x3100))
{
    setModal(true);
    setWindowTitle(QStringLiteral("Debug Locate"));
    setMinimumSize(450, 350);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    m_list = new StudioListView(this);
    m_list->addColumn(QStringLiteral("Register"));
    m_list->addColumn(QStringLiteral("Value"));
    m_list->header()->setStretchLastSection(true);
    m_list->setRootIsDecorated(false);
    m_list->setSorting(-1);
    layout->addWidget(m_list);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("DebugLocateMessage"));
    m_message->hide();
    layout->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(100);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &DebugLocateDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &DebugLocateDialog::reject);
    // Comes last, since the rows need the columns of m_list.
    fillRows();
}

DebugLocateDialog::~DebugLocateDialog() = default;

// The values are evaluated in frame 0, not in a frame selected elsewhere. Without a debugger the
// list stays empty.
void DebugLocateDialog::fillRows()
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    if (!debugger)
        return;
    DebugContext context;
    context.frame = debugger->frame(0);
    context.macrosAllowed = true;
    QTreeWidgetItem *after = nullptr;
    for (const QString &name : debugger->locateRegisterNames()) {
        QString text;
        try {
            DebugValue value;
            // text is assigned only after evaluate returns, so a ParserException leaves it empty
            // and the row is still added.
            debugger->evaluate(&context, QStringLiteral("@") + name, value);
            text = value.toString(16, true, false, QString(), 0);
        } catch (const ParserException &) {
            // An unreadable register starts empty; OK asks for a number.
        }
        auto *row = new StudioListViewItem(m_list, after, name, text);
        row->setRenameEnabled(true);
        // Placing each row after the previous one keeps the order of the names, on which accept
        // depends.
        after = row;
    }
}

// A row number outside the list yields no item and is ignored.
void DebugLocateDialog::setValueText(int row, const QString &text)
{
    if (QTreeWidgetItem *item = m_list->topLevelItem(row))
        item->setText(locateValueColumn, text);
}

// Parses every row before anything reaches the debugger, which therefore gets the full list or
// nothing. With three rows and a bad second one, values holds one entry and is dropped on return,
// so the first row's edit is not applied either.
void DebugLocateDialog::accept()
{
    QList<quint64> values;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        quint64 value = 0;
        if (!parseLocateValue(row->text(locateValueColumn), value)) {
            // A value that is no number is not handed on as 0: the row is
            // marked and the dialog stays open.
            m_list->setCurrentItem(row);
            m_list->editItem(row, locateValueColumn);
            m_message->setText(QStringLiteral("Not a number: ") + row->text(locateValueColumn));
            m_message->show();
            return;
        }
        values.append(value);
    }
    if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger())
        debugger->locate(values);
    // Closes the dialog and sets the result that exec returns; the early return above skips this.
    QDialog::accept();
}

bool runDebugLocateDialog(QWidget *parent)
{
    if (!debugWindowHost()->debugger())
        return false;
    // Set through the reference capture, and stays false unless the action gets as far as an
    // accepted dialog.
    bool accepted = false;
    runDebugWindowAction([&] {
        DebugLocateDialog dialog(parent);
        accepted = dialog.exec() == QDialog::Accepted;
    });
    return accepted;
}
