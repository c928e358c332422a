#pragma once

// The type-to-narrow chooser: a search field above a list. Every change of
// the typed text refills the list from the chooser's match source; the
// keyboard stays in the field while arrows, pages, Home and End move the
// current row, Return picks it, and Tab and Shift+Tab step with
// wrap-around. As a popup (in a popup menu or window) it closes itself on
// Escape and sizes itself to its rows; embedded it is a framed list under
// the field. Concrete choosers act on the chosen row in itemClicked().

#include "framework/choosers/matchiterator.h"
#include "widgets/controls/studioframe.h"

#include <QString>

#include <memory>

class QKeyEvent;
class QVBoxLayout;
class SearchBox;
class StudioLineEdit;
class StudioListBox;

namespace QTx {
class ListBox;
class ListBoxItem;
}

class ChoiceNarrowingWidget : public StudioFrame
{
    Q_OBJECT

public:
    // Takes ownership of `iterator` (may be null: refreshing then only
    // empties the list). The list stays empty until refresh() runs.
    ChoiceNarrowingWidget(MatchIterator *iterator, QWidget *parent = nullptr, const char *name = nullptr,
                          Qt::WindowFlags flags = {}, bool popup = true);
    ~ChoiceNarrowingWidget() override;

    // Refills the list from the match source for the typed text; without
    // `keepDuplicates` a row whose text equals an earlier one is dropped.
    void refresh(bool keepDuplicates);
    // Makes current every row whose text equals `text` (the last one wins).
    void selectByText(const QString &text);
    // The selected row's match, or an empty match.
    MatchIterator::Match selectedMatch() const;
    void setNoMatchText(const QString &text);
    QString noMatchText() const { return m_noMatchText; }

    StudioListBox *listBox() const { return m_listBox; }
    SearchBox *searchBox() const { return m_searchBox; }
    StudioLineEdit *lineEdit() const { return m_lineEdit; }
    bool isPopup() const { return m_popup; }

    // Page moves: current and top row by the number of visible rows, kept
    // inside the list.
    static void pageUp(QTx::ListBox *list);
    static void pageDown(QTx::ListBox *list);

    // The keys both choosers share, pressed with the keyboard in the field:
    // Down, Up, Home, End, Page Up and Page Down move the current row and
    // clear the field's badge (Home and End stay with the field while it has
    // the focus, unless `homeEndToList`); Return and Enter ask to pick the
    // current row; Alt asks to close. Anything else is left to the caller.
    enum class ListKey { Other, Moved, Pick, Alt };
    static ListKey listKey(int key, bool homeEndToList, StudioLineEdit *edit, QTx::ListBox *list);
    // The row Tab (forward) or Shift+Tab and Backtab (backward) step to,
    // wrapping round; -1 for an empty list. Only for a key isTabStep takes.
    static bool isTabStep(const QKeyEvent *key);
    static int tabStepRow(const QKeyEvent *key, const QTx::ListBox *list);
    // min(rows, 20) times the first row's height; 0 for an empty list.
    static int rowsHeight(const QTx::ListBox *list);
    // "No match"-style badge: `text` on red (both gradients of fill 0xF01),
    // left alone when the field shows it already.
    static void showNoMatchBadge(StudioLineEdit *edit, const QString &text);
    // The match of a row, or null when it is none or no match row.
    static const MatchIterator::Match *matchOf(const QTx::ListBoxItem *item);
    // Closes `widget`; when it sits in a popup menu, the main window's open
    // menu is closed too.
    static void closeWithMenu(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void textChanged();
    void matchActivated(int index);
    virtual void itemClicked(QTx::ListBoxItem *item);
    virtual void syncItem(int index);
    void listBoxOnItem(QTx::ListBoxItem *item);
    bool close();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void moveTo(int row);
    void applyHeights();

    StudioLineEdit *m_lineEdit = nullptr;
    StudioListBox *m_listBox = nullptr;
    SearchBox *m_searchBox = nullptr;
    std::unique_ptr<MatchIterator> m_iterator;
    QVBoxLayout *m_layout = nullptr;
    bool m_popup;
    QString m_noMatchText = QStringLiteral("No match");
};
