#pragma once

// The find pop-up of the code editor: a type-to-narrow chooser over the
// editor's function list or include list. Typing narrows the list to the
// entries whose name contains the typed text, ignoring case; moving through
// the list shows each entry's line in the editor, and choosing one goes
// there.

#include "framework/choosers/choicenarrowingwidget.h"
#include "framework/choosers/matchiterator.h"

#include <QList>
#include <QPair>
#include <QPointer>

class CodeEdit;

// One entry of a matcher, built from a (line index, name) source entry:
// four texts (see MethodMatcher and IncludesMatcher) and the line.
struct FindMethodEntry
{
    QString texts[4];
    int line = -1;
};

// The functions of a document: text 2 and 3 the name. A name matches when
// its lower-case form contains the lower-case filter; rows show the name,
// sorted ignoring case, and select it.
class MethodMatcher : public MatchIterator
{
public:
    explicit MethodMatcher(const QList<QPair<int, QString>> &entries);
    QList<Match> matches(const QString &filter) override;

private:
    QList<FindMethodEntry> m_entries;
};

// The includes of a document: text 1 the name as written, text 3
// "#include " and the name. Rows show the name with white space simplified,
// highlighted where the filter occurs in what they show, and select the
// directive.
class IncludesMatcher : public MatchIterator
{
public:
    explicit IncludesMatcher(const QList<QPair<int, QString>> &entries);
    QList<Match> matches(const QString &filter) override;

private:
    QList<FindMethodEntry> m_entries;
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

    QPointer<CodeEdit> m_editor;
    bool m_methods;
};
