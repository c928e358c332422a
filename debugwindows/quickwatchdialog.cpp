/*
 * Evaluates one expression at a fixed file and line and shows the result as a tree; a second
 * dialog shows a file in an editor that cannot be edited. An expression arrives from run() or from
 * Return in the edit, and both go through the dialog's setExpression, which hands the text to the
 * view. The view evaluates it in the current debug frame and turns a ParserException into a row,
 * so the dialog gets no error back.
 */
#include "debugwindows/quickwatchdialog.h"

#include "debugger/expressions/parserexception.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/variableviewitem.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/studiolineedit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// "C&lose", accepting the dialog.
constexpr int closeButton = 0x2412;

} // namespace

QuickWatchVariableView::QuickWatchVariableView(QWidget *parent, const Path &file, int line)
    : WatchVariableView(parent), m_file(file), m_line(line)
{
    // The view maps the file when it evaluates; the scope text is kept for
    // the rows.
    if (!file.isEmpty())
        debugWindowHost()->debugSourcePath(file, &m_scopeFileText);
    // No window's column settings: the expression and its value share the
    // width.
    initialiseColumnWidths();
}

void QuickWatchVariableView::setExpression(const QString &text)
{
    m_expression = text;
    clear();
    runDebugWindowAction([&] {
        try {
            const DebugContext *context = debugWindowHost()->currentDebugContext();
            // Thrown rather than handled on the spot, so that a missing context ends in the same
            // error row as a failed evaluation.
            if (!context)
                throw ParserException(QStringLiteral("(no context to evaluate expression)"));
            // Only the frame is taken from the current debug context. File and line are the view's
            // own, so the scope is the place the dialog was opened for, not the place where the
            // frame stopped.
            DebugContext location;
            location.frame = context->frame;
            location.file = m_file;
            location.line = m_line;
            location.macrosAllowed = true;
            setCurrentParent(nullptr);
            evaluate(location, text, text);
        } catch (const ParserException &e) {
            // evaluate() may have added rows before it threw; clearing again leaves the error as
            // the single row.
            clear();
            new VariableViewItem(this, nullptr, m_scopeFileText, m_file, m_line, text, text, e.text(), 10);
        }
    });
    // topLevelItem(0) is null when the evaluation added no row.
    if (QTreeWidgetItem *first = topLevelItem(0))
        first->setExpanded(true);
}

QuickWatchDialog::QuickWatchDialog(QWidget *parent, const Path &file, int line)
    : StudioDialog(parent, nullptr, true, "Quick Watch Dialog", QSize(400, 300),
                   Qt::WindowFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint))
{
    setCaption(QStringLiteral("Quick Watch"));
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    auto *expressionLabel = new QLabel(QStringLiteral("&Expression:"), mainFrame());
    m_expressionEdit = new StudioLineEdit(mainFrame(), "quick-watch-expression-edit:flat");
    expressionLabel->setBuddy(m_expressionEdit);
    layout->addWidget(expressionLabel);
    layout->addWidget(m_expressionEdit);
    layout->addSpacing(5);
    auto *valueLabel = new QLabel(QStringLiteral("Current &value:"), mainFrame());
    m_view = new QuickWatchVariableView(mainFrame(), file, line);
    m_view->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_view->setLineWidth(1);
    valueLabel->setBuddy(m_view);
    layout->addWidget(valueLabel);
    layout->addWidget(m_view, 1);
    layout->addSpacing(5);
    setButtons(closeButton);
    connect(m_expressionEdit, &QLineEdit::returnPressed, this, &QuickWatchDialog::updateExpression);
}

void QuickWatchDialog::updateExpression()
{
    // setExpression writes the trimmed text back, so "  a + b " becomes "a + b" in the edit.
    const QString text = m_expressionEdit->text().trimmed();
    if (!text.isEmpty())
        setExpression(text);
}

void QuickWatchDialog::setExpression(const QString &text)
{
    m_expressionEdit->setText(text);
    m_expressionEdit->selectAll();
    m_view->setExpression(text);
}

void QuickWatchDialog::run(QWidget *parent, const Path &file, int line, const QString &expression)
{
    auto *dialog = new QuickWatchDialog(parent, file, line);
    // Evaluated before exec(), so the value is already in the tree when the dialog appears.
    if (!expression.isEmpty())
        dialog->setExpression(expression);
    dialog->exec();
    // exec() has returned, so the dialog is closed; without the delete, each call would leave one
    // behind as a child of the parent.
    delete dialog;
}

QuickViewDialog::QuickViewDialog(QWidget *parent, const Path &file)
    : StudioDialog(parent, nullptr, true, "Quick View Dialog", QSize(400, 300))
{
    setCaption(file.fileName());
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    m_editor = new QuickCodeEdit(mainFrame(), this);
    layout->addWidget(m_editor, 100);
    m_editor->load(file);
    m_editor->setModState(Edit::NeverEditable);
    setButtons(closeButton);
    // Focus given to the dialog as a whole is passed on to the editor, so keys reach the text at
    // once.
    setFocusProxy(m_editor);
    m_editor->setFocus();
}
