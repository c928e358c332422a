#pragma once

// The quick-fix popup: the code actions of kind "quickfix" that the
// language server attached to the diagnostics, listed under the text. One
// serves every editor (made on first use, a child of the main window);
// activating a row hands the action's workspace edit to the editor host.

#include <QFrame>
#include <QListWidgetItem>

#include "widgets/itemviews/studiolistwidget.h"

#include <memory>
#include <vector>

class QLabel;
namespace JSON {
class Value;
}

class CodeEditCodeActionListWidget : public StudioListWidget
{
    Q_OBJECT

public:
    explicit CodeEditCodeActionListWidget(QWidget *parent = nullptr);
};

// A row: the action's title and the action (valid until the popup clears).
class CodeEditCodeActionListWidgetItem : public QListWidgetItem
{
public:
    CodeEditCodeActionListWidgetItem(const QString &text, const JSON::Value *action);

    const JSON::Value *action() const { return m_action; }

private:
    const JSON::Value *m_action;
};

class CodeEditCodeActionPopup : public QFrame
{
    Q_OBJECT

public:
    explicit CodeEditCodeActionPopup(QWidget *parent = nullptr);
    ~CodeEditCodeActionPopup() override;

    // The program's popup, made on first use; null before when `create` is
    // false.
    static CodeEditCodeActionPopup *instance(bool create = true);

    // Empties the list and frees the parsed actions.
    void clear();
    // Lists the "quickfix" actions of one diagnostic's code-action text
    // (a JSON array), titled with " (column: c line: l)" (1-based) when
    // `showPosition`; text that does not parse adds nothing.
    void addCodeActions(int column, int line, const QString &codeActionText, bool showPosition);
    // "<b>Quick Fixes</b>" over the rows (row 0 current), or "<b>No code
    // actions available</b>" and no list.
    void updateTitle();
    // Hands the action's "edit" (an empty object when it has none) to the
    // editor host.
    static void applyAction(const CodeEditCodeActionListWidgetItem &item);

    QLabel *titleLabel() const { return m_title; }
    CodeEditCodeActionListWidget *list() const { return m_list; }

public Q_SLOTS:
    void applyCodeAction(QListWidgetItem *item);
    // Nothing without a current row.
    void applyCurrentCodeAction();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // A window's key (F7, Ctrl+S) that the list does not take closes the
    // popup, so that the window's command runs.
    bool event(QEvent *event) override;

private:
    QLabel *m_title;
    CodeEditCodeActionListWidget *m_list;
    std::vector<std::unique_ptr<JSON::Value>> m_parsed;
};
