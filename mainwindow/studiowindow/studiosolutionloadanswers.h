#pragma once

// The main window's answers to the Project window around a solution load:
// the target the solution file names, read before the load; a failed
// load's source line opened in a code editor with the caret on it and the
// line marked as an error; the Output window moved to its next diagnostic;
// and the Output window shown with one of its views. StudioProjectExplorer
// hands these questions of ProjectExplorerHost here.

#include <QString>

class CodeEdit;
class OutputWindow;
class Path;
class StudioWindow;

class StudioSolutionLoadAnswers
{
public:
    explicit StudioSolutionLoadAnswers(StudioWindow *window) : m_window(window) {}

    // The main window gets ready for the target the solution file's root
    // names in "target" (0 when absent, not a number or the file does not
    // read as XML): whoever offers selectTarget(int) on the window or its
    // collaborators takes it.
    void prepareSolutionTarget(const QString &path);
    // Its step on the file's text: the number, handed to the first object of
    // the window that offers selectTarget(int).
    int applyPackagedTarget(const QString &xml);

    // Opens the file in a text editor (not modified) and, in one edit
    // transaction, marks the 0-based line as an error line when asked,
    // clears the selection and puts the caret at the line and column, kept
    // in view; the editor's window is shown. Null when nothing opened.
    CodeEdit *showTextLocation(const Path &path, int line, int column, bool markLine);
    // The caret step of showTextLocation on an open editor.
    static void placeLoadError(CodeEdit *editor, int line, int column, bool markLine);

    // Shows the Output window with the view of that name; a name that is no
    // view of its own is the page of that name of the main build log (where
    // loads report), which is raised first.
    void showOutput(const QString &view);
    // The Output window's next diagnostic.
    void locateNextOutput();

private:
    OutputWindow *outputWindow() const;

    StudioWindow *m_window;
};
