/*
 * Forwards the editor's tool slots, one call each, to the method of the same name on the editor's
 * `tools` object, where the behaviour lives. The slots add no check of caret, selection or view
 * and return nothing, so such conditions belong in the tool commands. The command table reaches
 * the slots by name, so a slot renamed here has to be renamed there too.
 */
#include "editor/core/codeedittoolcommands.h"

#include "editor/core/codeedit.h"

// The choice between the margin menu and the text-area menu is made behind this call; the event is
// handed on unexamined.
void CodeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    tools.contextMenuEvent(event);
}

void CodeEdit::editBreakpoint()
{
    tools.editBreakpoint();
}

void CodeEdit::locateDisassembly()
{
    tools.locateDisassembly();
}

void CodeEdit::addToWatch()
{
    tools.addToWatch();
}

void CodeEdit::removeFromWatch()
{
    tools.removeFromWatch();
}

void CodeEdit::locateMemory()
{
    tools.locateMemory();
}

void CodeEdit::quickWatch()
{
    tools.quickWatch();
}

void CodeEdit::setExpressionBreakpoint()
{
    tools.setExpressionBreakpoint();
}

void CodeEdit::runScript()
{
    tools.runScript();
}

void CodeEdit::expandFold()
{
    tools.expandFold();
}

void CodeEdit::expandFoldRecursively()
{
    tools.expandFoldRecursively();
}

void CodeEdit::expandAllFolds()
{
    tools.expandAllFolds();
}

void CodeEdit::collapseFold()
{
    tools.collapseFold();
}

void CodeEdit::collapseFoldRecursively()
{
    tools.collapseFoldRecursively();
}

void CodeEdit::collapseAllFolds()
{
    tools.collapseAllFolds();
}

// The level is passed on unchecked. The nine fixed-level slots below do not come through here:
// collapseLevel3Folds, for example, reaches `tools.collapseFolds(3)` directly, so a check added in
// this slot would not cover them.
void CodeEdit::collapseFolds(int level)
{
    tools.collapseFolds(level);
}

void CodeEdit::collapseLevel1Folds()
{
    tools.collapseLevel1Folds();
}

void CodeEdit::collapseLevel2Folds()
{
    tools.collapseLevel2Folds();
}

void CodeEdit::collapseLevel3Folds()
{
    tools.collapseLevel3Folds();
}

void CodeEdit::collapseLevel4Folds()
{
    tools.collapseLevel4Folds();
}

void CodeEdit::collapseLevel5Folds()
{
    tools.collapseLevel5Folds();
}

void CodeEdit::collapseLevel6Folds()
{
    tools.collapseLevel6Folds();
}

void CodeEdit::collapseLevel7Folds()
{
    tools.collapseLevel7Folds();
}

void CodeEdit::collapseLevel8Folds()
{
    tools.collapseLevel8Folds();
}

void CodeEdit::collapseLevel9Folds()
{
    tools.collapseLevel9Folds();
}

void CodeEdit::toggleFold()
{
    tools.toggleFold();
}

void CodeEdit::toggleAllFolds()
{
    tools.toggleAllFolds();
}

void CodeEdit::switchSourceHeader()
{
    tools.switchSourceHeader();
}

void CodeEdit::checkSyntax()
{
    tools.checkSyntax();
}

void CodeEdit::compareToDisk()
{
    tools.compareToDisk();
}

// From here to heading6 each call ends in `surroundWithTag` with a fixed tag, "b" here and "h6"
// for the last.
void CodeEdit::bold()
{
    tools.bold();
}

void CodeEdit::italic()
{
    tools.italic();
}

void CodeEdit::underline()
{
    tools.underline();
}

void CodeEdit::superscript()
{
    tools.superscript();
}

void CodeEdit::subscript()
{
    tools.subscript();
}

void CodeEdit::bulletList()
{
    tools.bulletList();
}

void CodeEdit::numberedList()
{
    tools.numberedList();
}

void CodeEdit::listItem()
{
    tools.listItem();
}

void CodeEdit::heading1()
{
    tools.heading1();
}

void CodeEdit::heading2()
{
    tools.heading2();
}

void CodeEdit::heading3()
{
    tools.heading3();
}

void CodeEdit::heading4()
{
    tools.heading4();
}

void CodeEdit::heading5()
{
    tools.heading5();
}

void CodeEdit::heading6()
{
    tools.heading6();
}

void CodeEdit::horizontalLine()
{
    tools.horizontalLine();
}

// The fill is chosen by its name, and the name "Clear" removes the bookmark instead of setting
// one.
void CodeEdit::setBookmark(const QString &fillName)
{
    tools.setBookmark(fillName);
}

void CodeEdit::addFileToProject(const QString &projectName)
{
    tools.addFileToProject(projectName);
}
