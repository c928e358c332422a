#pragma once

// The find pop-up of the code editor: a type-to-narrow chooser over the
// editor's function list or include list. Typing narrows the list to the
// entries whose name contains the typed text, ignoring case; moving through
// the list shows each entry's line in the editor, and choosing one goes
// there.

#include "mainwindow/framework/choosers/choicenarrowingwidget.h"
#include "mainwindow/framework/choosers/matchiterator.h"

#include <QList>
#include <QPair>
#include <QPointer>

class CodeEdit;

// The matches of a function or include list: (line index, name) entries.
class FindMethodMatcher : public MatchIterator
{
public:
    FindMethodMatcher(bool methods, const QList<QPair<int, QString>> &entries);
    QList<Match> matches(const QString &filter) override;

private:
    bool m_methods;
    QList<QPair<int, QString>> m_entries;
};

class CodeEditFindMethodDialog : public ChoiceNarrowingWidget
{
    Q_OBJECT

public:
    // Mode 1 lists functions, 0 includes.
    CodeEditFindMethodDialog(int mode, CodeEdit *editor, const QList<QPair<int, QString>> &entries,
                             QWidget *parent, const char *name, Qt::WindowFlags flags);
    ~CodeEditFindMethodDialog() override;

    CodeEdit *editor() const { return m_editor; }

public Q_SLOTS:
    void itemClicked(QTx::ListBoxItem *item) override;
    void syncItem(int index) override;

private:
    // Shows the entry's line and selects its name there.
    void showEntry(const MatchIterator::Match &match);

    QPointer<CodeEdit> m_editor;
    bool m_methods;
};
