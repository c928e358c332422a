#pragma once

// A list row that carries small editing widgets over its second column while
// it is the current row: a line edit, a flat tool button with a drop-down
// arrow or an ellipsis, and popups offering choices. This class creates,
// places, shows and removes the widgets and runs the popups; subclasses
// (property rows) decide what they edit and which widgets they show.
//
// The widgets are laid out outside painting: when the adornment is shown,
// when the view scrolls or resizes, a column is resized or a row opens or
// closes, and (queued) after a paint that found the row moved. Painting
// never moves a widget nor scrolls the view.

#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QToolButton>

class PropertyClass;
class TargetSelectionWidget;

class AdornedListViewItem : public QObject, public StudioListViewItem
{
    Q_OBJECT

public:
    AdornedListViewItem(QTx::ListView *view, QTreeWidgetItem *after);
    AdornedListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after);
    ~AdornedListViewItem() override;

    // Subclasses build their widgets with the add functions and then call
    // layoutAdornment(); the base shows nothing.
    virtual void showAdornment();
    // Deletes (later) the tool button and the line edit.
    virtual void removeAdornment();
    virtual void focusEditor();
    // Opens a popup list of `choices` below the row's second column with
    // entry `current` current; the chosen entry goes to setValue(QString).
    virtual void showChoiceList(const QStringList &choices, int current);
    // The same with a filterable chooser of the definition's choice values
    // (grouped by their display texts) with `current` selected.
    virtual void showChoiceSelector(PropertyClass *definition, const QString &current);
    virtual void addDropDownButton();
    virtual void addLineEdit();
    virtual void addEllipsisButton();
    virtual void addLineEditAndEllipsis();
    // Places the widgets over the second column, first scrolling the row
    // into view when it is out of sight. Never call it while painting.
    virtual void layoutAdornment();
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QToolButton *toolButton() const { return m_toolButton.data(); }
    StudioLineEdit *lineEdit() const { return m_lineEdit.data(); }
    StudioListBox *choiceList() const { return m_choiceList.data(); }
    TargetSelectionWidget *choiceSelector() const;
    bool mouseInsidePopup() const { return m_mouseInsidePopup; }
    bool swallowNextPress() const { return m_swallowNextPress; }

    // Where the widgets go for a row rectangle (viewport coordinates) and
    // the widths of the first two columns.
    static QRect toolButtonGeometry(const QRect &row, int column0, int column1);
    static QRect lineEditGeometry(const QRect &row, int column0, int column1, bool withButton);
    // The button images: black on transparent, 10 x 3 and 10 x 2 pixels.
    static QImage dropDownArrowImage();
    static QImage ellipsisImage();

public Q_SLOTS:
    // Take over the chosen value and open the full editor; nothing here.
    virtual void setValue();
    virtual void editProperty();

protected:
    // Closes the choice list, then the selector, and releases the button.
    void closePopups();
    // For cell painters: when the row moved away from its widgets, they
    // follow after the paint (never from inside it).
    void followRowAfterPaint();

private Q_SLOTS:
    // Follows the row without scrolling the view.
    void followRow();

private:
    QToolButton *makeToolButton(const QImage &image);
    void closePopup(QWidget *popup);
    void watchView(bool watch);
    // The row's rectangle in viewport coordinates; invalid while no part of
    // it can be shown (a closed parent or no view).
    QRect rowRect() const;
    void placeWidgets(const QRect &row);
    bool widgetsMisplaced() const;
    bool handlePopupEvent(QWidget *popup, QEvent *event);
    // Width and place below the row's second column, and the plain box.
    void placePopup(QFrame *popup) const;

    bool m_mouseInsidePopup = false;
    bool m_swallowNextPress = false;
    bool m_watchingView = false;
    bool m_followQueued = false;
    QPointer<QToolButton> m_toolButton;
    QPointer<StudioLineEdit> m_lineEdit;
    QPointer<StudioListBox> m_choiceList;
    QPointer<QWidget> m_choiceSelector;
};
