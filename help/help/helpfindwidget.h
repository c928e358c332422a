#pragma once

// The "Find in page" bar below a help page: a search field, a match-case
// button and a close button. It only reports what the user wants (search
// anew, step forward, step back); the page view searches.

#include <QWidget>

class QToolButton;
class SearchBox;

class HelpFindWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HelpFindWidget(QWidget *parent = nullptr);

    // Shows the bar, takes the focus with the field's text selected, and
    // searches anew.
    void start();
    // The field's text while the bar is shown; a null text while hidden, so
    // that a closed bar highlights nothing.
    QString text() const;
    bool matchCase() const;
    SearchBox *searchBox() const { return m_search; }
    QToolButton *matchCaseButton() const { return m_matchCase; }

public Q_SLOTS:
    void cancelFind();
    void settingChanged() { Q_EMIT find(); }

Q_SIGNALS:
    void find();
    void findNext();
    void findPrevious();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    SearchBox *m_search;
    QToolButton *m_matchCase;
};
