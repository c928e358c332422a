#pragma once

#include "debugwindows/variablewindow.h"
#include "editor/commands/quickcodeedit.h"
#include "widgets/dialogs/studiodialog.h"

class StudioLineEdit;

// The one-expression view of the Quick Watch dialog: the expression is
// evaluated at a file and line in the selected frame and can be opened like
// a watch; an error (no frame selected included) is its one row.
class QuickWatchVariableView : public WatchVariableView
{
    Q_OBJECT

public:
    QuickWatchVariableView(QWidget *parent, const Path &file, int line);

    // Evaluates the text, replacing the rows; the first row is opened.
    void setExpression(const QString &text);
    const QString &expression() const { return m_expression; }

private:
    QString m_expression;
    QString m_scopeFileText;
    Path m_file;
    int m_line = 0;
};

// Evaluates one expression typed by the user or taken from the code editor,
// in the scope of a file and line. Modal; keeps its geometry.
class QuickWatchDialog : public StudioDialog
{
    Q_OBJECT

public:
    QuickWatchDialog(QWidget *parent, const Path &file, int line);

    StudioLineEdit *expressionEdit() const { return m_expressionEdit; }
    QuickWatchVariableView *view() const { return m_view; }
    // Shows the expression in the edit, selected, and evaluates it (what the
    // editor's Quick Watch command does with the word at the caret).
    void setExpression(const QString &text);

    // Makes the dialog for the file and line (from 1), evaluates the
    // expression when there is one, runs it and deletes it.
    static void run(QWidget *parent, const Path &file, int line, const QString &expression);

public Q_SLOTS:
    // The edit's text, trimmed, evaluated; blanks only change nothing.
    void updateExpression();

private:
    StudioLineEdit *m_expressionEdit = nullptr;
    QuickWatchVariableView *m_view = nullptr;
};

// A file shown in a small code editor.
class QuickViewDialog : public StudioDialog
{
    Q_OBJECT

public:
    QuickViewDialog(QWidget *parent, const Path &file);

    QuickCodeEdit *editor() const { return m_editor; }

private:
    QuickCodeEdit *m_editor = nullptr;
};
