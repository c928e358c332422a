#pragma once

// What a code editor asks its user in modal dialogs and menus: a file name
// to save under or to open, a number (the Go To Line dialog), the compare
// dialog and the pop-up menus. The editor's own asks through Qt's dialogs
// over the editor; a test installs one that answers instead
// (CodeEdit::setQuestions).

#include <QString>

#include <optional>

class QDialog;
class QMenu;
class QPoint;
class QWidget;

class CodeEditQuestions
{
public:
    // `parent` is the widget the dialogs are modal to.
    explicit CodeEditQuestions(QWidget *parent) : m_parent(parent) {}
    virtual ~CodeEditQuestions();
    CodeEditQuestions(const CodeEditQuestions &) = delete;
    CodeEditQuestions &operator=(const CodeEditQuestions &) = delete;

    // Empty when cancelled. `confirmReplace`: the dialog itself asks before
    // an existing file is chosen.
    virtual QString askSaveFileName(const QString &title, const QString &start, bool confirmReplace);
    virtual QString askOpenFileName(const QString &title);
    // No value when cancelled.
    virtual std::optional<int> askInteger(const QString &title, const QString &label, int value, int minimum,
                                          int maximum);
    virtual void runCompareDialog(QDialog &dialog);
    virtual void runMenu(QMenu *menu, const QPoint &globalPosition);

private:
    QWidget *m_parent;
};
