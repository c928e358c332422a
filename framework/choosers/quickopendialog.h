#pragma once

// A small popup for opening files by typing: a strip of place buttons, a
// search field and a list over the places of a VirtualStore. Typing narrows
// the place's entries to those containing the text; choosing a folder
// enters it, choosing a file opens it through the main window and closes
// the popup. "$" goes to the macro folders, "~" home, Control+O hands over
// to the project-open dialog.

#include "framework/documents/virtualstore.h"
#include "widgets/controls/studioframe.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QToolButton;
class QVBoxLayout;
class QuickOpenDynamicTip;
class SearchBox;
class StudioAction;
class StudioLineEdit;
class StudioListBox;
class WidgetStrip;

namespace QTx {
class ListBoxItem;
}

class QuickOpenDialog : public StudioFrame
{
    Q_OBJECT

public:
    QuickOpenDialog(const VirtualStore::Location &location, QWidget *parent = nullptr, const char *name = nullptr,
                    Qt::WindowFlags flags = {});
    ~QuickOpenDialog() override;

    VirtualStore *store() const { return m_store; }
    StudioLineEdit *lineEdit() const { return m_lineEdit; }
    StudioListBox *listBox() const { return m_listBox; }
    SearchBox *searchBox() const { return m_searchBox; }
    WidgetStrip *strip() const { return m_strip; }
    QToolButton *backButton() const { return m_backButton; }
    QToolButton *forwardButton() const { return m_forwardButton; }
    StudioAction *upAction() const { return m_upAction; }
    // The button of a place kind, or null where the dialog offers none.
    StudioAction *placeAction(int kind) const;
    QString currentFilter() const { return m_currentFilter; }
    int baseHeight() const { return m_baseHeight; }

    // The entries whose lower-cased text contains `filter` (lower-case and
    // simplified), each with the one range where it occurs first; `current`
    // becomes the first of them that starts with the filter, else 0 (-1 for
    // none).
    static QList<MatchIterator::Match> narrowed(const QList<MatchIterator::Match> &entries, const QString &filter,
                                               int *current);

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void textChanged();
    void matchActivated(int index);
    void itemClicked(QTx::ListBoxItem *item);
    void syncItem(int index);
    void listBoxOnItem(QTx::ListBoxItem *item);
    bool close();
    void refreshVisuals();
    void actionSelected();
    void cdUp();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildStrip();
    void refilter();
    void clearField(bool blockLineEdit);
    void moveTo(int row);

    VirtualStore *m_store;
    StudioLineEdit *m_lineEdit = nullptr;
    StudioListBox *m_listBox = nullptr;
    SearchBox *m_searchBox = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QString m_currentFilter;
    WidgetStrip *m_strip = nullptr;
    QToolButton *m_forwardButton = nullptr;
    QToolButton *m_backButton = nullptr;
    std::array<StudioAction *, VirtualStore::None> m_placeActions{};
    StudioAction *m_upAction = nullptr;
    int m_baseHeight = 0;
    bool m_closing = false;
    std::unique_ptr<QuickOpenDynamicTip> m_toolTip;
};
