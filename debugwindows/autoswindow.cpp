/*
 * Lists expressions from the active editor's caret line with their values. Each update first
 * empties the list unless the rows are to be kept, refreshes the values, ages every row by one,
 * evaluates the expressions parsed from the line and drops rows whose age has reached 2. The keep
 * flag lasts for one update, so it has to be set again before the next.
 */
#include "debugwindows/autoswindow.h"

#include "debugger/expressions/parserexception.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/model/autoslineparser.h"
#include "debugwindows/variableviewitem.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditparser.h"

AutosWindow::AutosWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                         const char *objectName, Qt::WindowFlags flags)
    : VariableWindow(title, icon, windowName, parent, objectName, flags)
{
    setUpView(new WatchVariableView(this), QStringLiteral("No autos"), 2);
}

void AutosWindow::updateDisplay()
{
    showDebugStatus();
    // Limit 0 takes in every age from zero up, so the list is emptied rather than thinned out.
    if (!m_keepItems)
        removeAgedItems(0);
    view()->updateValues(debugWindowHost()->currentDebugContext());
    m_keepItems = false;
    collectAutos();
}

void AutosWindow::reset()
{
    DisplayWindow::reset();
    removeAgedItems(0);
    view()->setCurrentParent(nullptr);
    view()->updateFormatActions(view()->selectedRow());
}

void AutosWindow::collectAutos()
{
    m_codeEdit = debugWindowHost()->activeCodeEdit();
    Path file;
    QString lineText;
    int line = 0;
    QList<QStringList> skipLists;
    if (CodeEdit *editor = m_codeEdit) {
        file = editor->path();
        const int caretLine = editor->caretModel().position().line;
        line = caretLine + 1;
        if (caretLine >= 0 && caretLine < editor->codeDocument().buffer().lineCount())
            lineText = editor->codeDocument().buffer().lineText(caretLine);
        // The keywords and the words of style 6; the second keyword list
        // names things worth watching.
        if (const CodeEditParser *parser = editor->colouringParser())
            skipLists = {parser->keywords, parser->directiveWords};
    }
    // Ageing comes before the evaluation, so rows added below are not aged in this pass. A row at
    // age 0 that nothing resets becomes 1 and stays, then 2 at the next update and goes.
    for (int i = 0; i < view()->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(view()->topLevelItem(i)))
            ++row->age;
    AutosLineParser parser(skipLists);
    for (const QString &expression : parser.autos(lineText))
        addAuto(file, line, expression);
    removeAgedItems(2);
}

void AutosWindow::addAuto(const Path &file, int line, const QString &expression)
{
    view()->setCurrentParent(nullptr);
    try {
        view()->evaluate(sourceLineContext(file, line), expression, expression);
    } catch (const ParserException &) {
        // An auto that does not evaluate shows no row.
    }
}

void AutosWindow::removeAgedItems(int limit)
{
    VariableView *rows = view();
    // Rows are only marked here and removed together afterwards; removing them inside the loop
    // would shift the indexes and skip rows.
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(rows->topLevelItem(i)); row && row->age >= limit)
            row->markStale();
    rows->removeStaleItems(rows->topLevelItem(0));
    rows->setCurrentParent(nullptr);
    rows->updateFormatActions(rows->selectedRow());
}
