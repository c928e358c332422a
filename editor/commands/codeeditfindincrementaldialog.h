#pragma once

// The incremental find bar over a code editor's view: every change of the
// text searches again from where the find began, selects the match and shows
// "%1 of %2" (or a red "No match") in the field's badge; next and previous
// move the start past the current match. The searches use the saved find
// options with wrap-around and report nothing.

#include "editor/document/codeeditposition.h"
#include "widgets/dialogs/studiofindincrementaldialog.h"

#include <QPointer>

class CodeEdit;

class CodeEditFindIncrementalDialog : public StudioFindIncrementalDialog
{
    Q_OBJECT

public:
    CodeEditFindIncrementalDialog(CodeEdit *editor, QWidget *parent);
    ~CodeEditFindIncrementalDialog() override;

    CodeEdit *editor() const { return m_editor; }
    int matchCount() const { return m_matchCount; }
    // The text the bar opens with: put into the field without searching;
    // the badge counts its matches in the editor.
    void setSearchText(const QString &text);
    void search(const QString &text, bool backward);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Also the editor's keys the bar takes: Escape, Ctrl+F (the find
    // dialog) and Ctrl+Shift+F (find in files).
    bool bindsKey(const QKeyEvent &event) const override;

    // Where the next search starts: the caret when the bar opened, later
    // beside the current match.
    CodeEditBufferPosition startPosition() const { return m_startPosition; }

public Q_SLOTS:
    void findNext() override;
    void findPrev() override;
    void textChanged() override;

protected:
    // A window's key (Ctrl+S, Alt+F, F7) that neither the field nor the
    // bar binds closes the bar, so that the window's command runs.
    bool event(QEvent *event) override;

private:
    enum class EditorKey { None, Escape, FindDialog, FindInFiles };
    static EditorKey editorKey(const QKeyEvent &event);
    void setBadge(const QString &text);
    // "%1 of %2" for the current match, else `noMatch` (on red when asked)
    // with the highlight cleared; then the buttons.
    void showMatchCount(const QString &noMatch, bool red);
    void enableButtons();
    void repaintEditor();
    // Drops the selection and puts the caret back where the find began.
    void returnToStart();
    void moveStart(int step);

    CodeEditBufferPosition m_startPosition;
    QPointer<CodeEdit> m_editor;
    int m_matchCount = 0;
};
