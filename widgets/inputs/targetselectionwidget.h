#pragma once

// A chooser of one value out of values sorted into named groups: a search
// field above a list of the values that contain the typed text (or that the
// typed text contains), each group under a bold title row that cannot be
// chosen. Groups and values are listed in sorted order. The keys move the
// current row over the titles; a click, Return or a double click chooses.
//
// Three ways of use: framed in a dialog (the dialog handles the sizes), as a
// popup (click selects: a single click or Return chooses, hovering makes a
// row current, the search box closes it) and embedded in a larger dialog
// that handles the keys (no key handling, no height fitting, the list
// always shown, Return in the list reported by returnPressed).

#include "widgets/controls/studioframe.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QVBoxLayout;
class SearchBox;
class StudioLineEdit;
class StudioListBox;
class WidgetSeparator;

namespace QTx {
class ListBoxItem;
}

class TargetSelectionWidget : public StudioFrame
{
    Q_OBJECT

public:
    // `groups` is empty (no titles) or names the group of each value by
    // position; values beyond its end have no group.
    TargetSelectionWidget(bool framed, bool fitHeight, bool clickSelects, bool embedded, const QStringList &values,
                          const QStringList &groups, QWidget *parent = nullptr, const char *name = nullptr,
                          Qt::WindowFlags flags = {});

    // Lists the values of the typed text again; the first row containing
    // `current` (ignoring case) becomes the current row, else the first
    // value below a leading title.
    void refresh(const QString &current = QString());

    // The current row's value; empty on a title or without a current row.
    QString currentText() const;
    // The value last chosen.
    QString selection() const { return m_selection; }

    void setMaximumRows(int rows) { m_maximumRows = rows; }
    int maximumRows() const { return m_maximumRows; }
    SearchBox *searchBox() const { return m_searchBox; }
    StudioListBox *listBox() const { return m_listBox; }
    StudioLineEdit *lineEdit() const { return m_lineEdit; }
    WidgetSeparator *separator() const { return m_separator; }
    void setLayoutMargin(int margin);
    void setLayoutSpacing(int spacing);

    // Whether a row exists at `row` and is a group title.
    bool isTitle(int row) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void textChanged();
    void matchActivated(int index);
    void itemClicked(QTx::ListBoxItem *item);
    void itemDoubleClicked(QTx::ListBoxItem *item);
    void returnPressed(QTx::ListBoxItem *item);
    void syncItem(int index);
    void listBoxOnItem(QTx::ListBoxItem *item);
    bool close();

Q_SIGNALS:
    void selected(const QString &value);
    void doubleClicked(const QString &value);
    void returnPressed(const QString &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    using Choice = QPair<QString, QString>; // group, value

    void buildLayout(bool framed, bool fitHeight, bool embedded);
    void connectList(bool clickSelects, bool embedded);
    void fillRows();
    void chooseCurrent(const QString &current);
    void applyHeights();
    // Makes `index` (kept inside the list) current; over a title it walks on
    // in the direction of the move, and stays put when only titles follow.
    void moveCurrent(int index, bool up);
    void pageMove(bool up);
    void clearBadge();
    bool hasCloseButton() const;
    static bool isTitle(const QTx::ListBoxItem *item);
    // The value a row stands for: its text without the leading blank.
    static QString valueOf(const QTx::ListBoxItem *item);

    StudioLineEdit *m_lineEdit = nullptr;
    StudioListBox *m_listBox = nullptr;
    SearchBox *m_searchBox = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<Choice> m_choices;
    QString m_selection;
    bool m_fitHeight;
    bool m_clickSelects;
    bool m_embedded;
    int m_maximumRows = 20;
    WidgetSeparator *m_separator = nullptr;
};
