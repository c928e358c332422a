#include "widgets/itemviews/adornedlistviewitem.h"

#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/inputs/targetselectionwidget.h"

#include "project/propertyclass.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

QImage monochromeImage(int width, int height, const QList<QPoint> &black)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const QPoint &point : black)
        image.setPixelColor(point, Qt::black);
    return image;
}

bool isMouseButtonEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

} // namespace

AdornedListViewItem::AdornedListViewItem(QTx::ListView *view, QTreeWidgetItem *after)
    : QObject(nullptr), StudioListViewItem(view, after)
{
}

AdornedListViewItem::AdornedListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after)
    : QObject(nullptr), StudioListViewItem(parent, after)
{
}

AdornedListViewItem::~AdornedListViewItem()
{
    closePopups();
    removeAdornment();
}

void AdornedListViewItem::showAdornment()
{
}

void AdornedListViewItem::removeAdornment()
{
    if (m_toolButton) {
        m_toolButton->removeEventFilter(this);
        m_toolButton->hide();
        m_toolButton->deleteLater();
        m_toolButton = nullptr;
    }
    if (m_lineEdit) {
        m_lineEdit->hide();
        m_lineEdit->deleteLater();
        m_lineEdit = nullptr;
    }
    watchView(false);
}

void AdornedListViewItem::focusEditor()
{
    if (m_lineEdit)
        m_lineEdit->setFocus(Qt::OtherFocusReason);
}

void AdornedListViewItem::setValue()
{
}

void AdornedListViewItem::editProperty()
{
}

QImage AdornedListViewItem::dropDownArrowImage()
{
    QList<QPoint> black;
    for (int x = 2; x <= 7; ++x)
        black.append(QPoint(x, 0));
    for (int x = 3; x <= 6; ++x)
        black.append(QPoint(x, 1));
    black.append({QPoint(4, 2), QPoint(5, 2)});
    return monochromeImage(10, 3, black);
}

QImage AdornedListViewItem::ellipsisImage()
{
    QList<QPoint> black;
    for (int y = 0; y < 2; ++y) {
        for (int x : {0, 1, 4, 5, 8, 9})
            black.append(QPoint(x, y));
    }
    return monochromeImage(10, 2, black);
}

QToolButton *AdornedListViewItem::makeToolButton(const QImage &image)
{
    QWidget *parent = listView() ? listView()->viewport() : nullptr;
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("edit-toolbutton:flat"));
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setIconSize(image.size());
    button->setFixedSize(14, 14);
    button->hide();
    m_toolButton = button;
    watchView(true);
    return button;
}

void AdornedListViewItem::addDropDownButton()
{
    QToolButton *button = makeToolButton(dropDownArrowImage());
    button->installEventFilter(this);
    connect(button, &QToolButton::pressed, this, &AdornedListViewItem::editProperty);
}

void AdornedListViewItem::addEllipsisButton()
{
    QToolButton *button = makeToolButton(ellipsisImage());
    connect(button, &QToolButton::clicked, this, &AdornedListViewItem::editProperty);
}

void AdornedListViewItem::addLineEdit()
{
    QWidget *parent = listView() ? listView()->viewport() : nullptr;
    m_lineEdit = new StudioLineEdit(parent, "edit-lineedit:flat");
    m_lineEdit->setObjectName(QStringLiteral("edit-lineedit:flat"));
    m_lineEdit->setFocusPolicy(Qt::ClickFocus);
    m_lineEdit->hide();
    watchView(true);
}

void AdornedListViewItem::addLineEditAndEllipsis()
{
    QWidget *parent = listView() ? listView()->viewport() : nullptr;
    m_lineEdit = new StudioLineEdit(parent, "edit-lineedit:flat");
    m_lineEdit->setObjectName(QStringLiteral("edit-lineedit:flat"));
    m_lineEdit->hide();
    // The subclass provides the slot that takes the typed text.
    connect(m_lineEdit, SIGNAL(textChanged(QString)), this, SLOT(setValue(QString)));
    addEllipsisButton();
}

void AdornedListViewItem::watchView(bool watch)
{
    QTx::ListView *view = listView();
    if (!view || watch == m_watchingView)
        return;
    m_watchingView = watch;
    if (!watch) {
        view->verticalScrollBar()->disconnect(this);
        view->horizontalScrollBar()->disconnect(this);
        view->header()->disconnect(this);
        view->disconnect(this);
        return;
    }
    // Queued: the view has finished moving its rows when the widgets follow.
    const auto queued = Qt::QueuedConnection;
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &AdornedListViewItem::followRow, queued);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &AdornedListViewItem::followRow, queued);
    connect(view->header(), &QHeaderView::sectionResized, this, &AdornedListViewItem::followRow, queued);
    connect(view->header(), &QHeaderView::geometriesChanged, this, &AdornedListViewItem::followRow, queued);
    connect(view, &QTreeWidget::itemExpanded, this, &AdornedListViewItem::followRow, queued);
    connect(view, &QTreeWidget::itemCollapsed, this, &AdornedListViewItem::followRow, queued);
    connect(view, &QTreeWidget::currentItemChanged, this, &AdornedListViewItem::followRow, queued);
}

QRect AdornedListViewItem::rowRect() const
{
    QTx::ListView *view = listView();
    if (!view)
        return QRect();
    for (const QTreeWidgetItem *up = QTreeWidgetItem::parent(); up; up = up->parent()) {
        if (!up->isExpanded() || up->isHidden())
            return QRect();
    }
    if (isHidden())
        return QRect();
    return view->visualItemRect(this);
}

QRect AdornedListViewItem::toolButtonGeometry(const QRect &row, int column0, int column1)
{
    const int h = row.bottom() - row.top();
    const int x = column0 + 2 + (column1 + 1) - (h + 2) - 2;
    return QRect(x, row.top() - 1, h + 2, h + 2);
}

QRect AdornedListViewItem::lineEditGeometry(const QRect &row, int column0, int column1, bool withButton)
{
    const int h = row.bottom() - row.top();
    const int width = column1 + 1 - (withButton ? h + 2 : 0);
    return QRect(column0 + 2, row.top(), width, h);
}

void AdornedListViewItem::placeWidgets(const QRect &row)
{
    QTx::ListView *view = listView();
    const int column0 = view->header()->sectionSize(0);
    const int column1 = view->header()->count() > 1 ? view->header()->sectionSize(1) : 0;
    if (m_toolButton) {
        const QRect place = toolButtonGeometry(row, column0, column1);
        m_toolButton->setFixedSize(place.size());
        m_toolButton->move(place.topLeft());
        m_toolButton->show();
        m_toolButton->raise();
    }
    if (m_lineEdit) {
        const QRect place = lineEditGeometry(row, column0, column1, m_toolButton);
        m_lineEdit->setFixedSize(place.size());
        m_lineEdit->move(place.topLeft());
        m_lineEdit->show();
    }
}

void AdornedListViewItem::layoutAdornment()
{
    QTx::ListView *view = listView();
    if ((!m_lineEdit && !m_toolButton) || !view || !view->isVisible())
        return;
    QRect row = rowRect();
    if (!row.isValid() || !view->viewport()->rect().intersects(row)) {
        view->scrollToItem(this);
        row = rowRect();
    }
    if (row.isValid())
        placeWidgets(row);
}

void AdornedListViewItem::followRow()
{
    m_followQueued = false;
    QTx::ListView *view = listView();
    if ((!m_lineEdit && !m_toolButton) || !view || !view->isVisible())
        return;
    const QRect row = rowRect();
    if (row.isValid()) {
        placeWidgets(row);
        return;
    }
    if (m_toolButton)
        m_toolButton->hide();
    if (m_lineEdit)
        m_lineEdit->hide();
}

bool AdornedListViewItem::widgetsMisplaced() const
{
    QTx::ListView *view = listView();
    const QRect row = rowRect();
    if (!row.isValid())
        return false;
    const int column0 = view->header()->sectionSize(0);
    const int column1 = view->header()->count() > 1 ? view->header()->sectionSize(1) : 0;
    if (m_toolButton && m_toolButton->geometry() != toolButtonGeometry(row, column0, column1))
        return true;
    return m_lineEdit && m_lineEdit->geometry() != lineEditGeometry(row, column0, column1, m_toolButton);
}

void AdornedListViewItem::followRowAfterPaint()
{
    // Moving child widgets from a paint event would paint again from
    // inside this one: a row that moved has its widgets follow afterwards.
    if (!m_followQueued && (m_lineEdit || m_toolButton) && widgetsMisplaced()) {
        m_followQueued = true;
        QMetaObject::invokeMethod(this, &AdornedListViewItem::followRow, Qt::QueuedConnection);
    }
}

void AdornedListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width,
                                    int alignment)
{
    followRowAfterPaint();
    StudioListViewItem::paintCell(painter, palette, column, width, alignment);
}

void AdornedListViewItem::showChoiceList(const QStringList &choices, int current)
{
    QTx::ListView *view = listView();
    if (!view)
        return;
    closePopups();
    m_mouseInsidePopup = false;
    auto *list = new StudioListBox(view, nullptr, Qt::Popup);
    m_choiceList = list;
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    list->insertStringList(choices);
    list->setCurrentItem(current);

    placePopup(list);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setMouseTracking(true);
    list->viewport()->setMouseTracking(true);
    const int rows = qBound(1, int(choices.size()), 12);
    const int rowHeight = qMax(1, list->sizeHintForRow(0));
    list->resize(list->width(), rows * rowHeight + 2 * list->frameWidth());
    connect(list, qOverload<const QString &>(&QTx::ListBox::selected), this, [this] {
        setValue();
        closePopups();
    });
    list->show();
    list->setFocus(Qt::PopupFocusReason);
}

void AdornedListViewItem::placePopup(QFrame *popup) const
{
    QTx::ListView *view = listView();
    const QRect row = view->visualItemRect(this);
    const int width = (view->header()->count() > 1 ? view->header()->sectionSize(1) : 0) + 1;
    // Right below the row's second column (the viewport lies below the
    // header when it is shown).
    const QPoint place =
        view->viewport()->mapToGlobal(QPoint(row.left() + view->header()->sectionSize(0), row.bottom()));
    popup->setGeometry(place.x(), place.y(), width, popup->height());
    popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    popup->setLineWidth(1);
}

TargetSelectionWidget *AdornedListViewItem::choiceSelector() const
{
    return static_cast<TargetSelectionWidget *>(m_choiceSelector.data());
}

void AdornedListViewItem::showChoiceSelector(PropertyClass *definition, const QString &current)
{
    QTx::ListView *view = listView();
    if (!view || !definition)
        return;
    closePopups();
    m_mouseInsidePopup = false;
    auto *selector = new TargetSelectionWidget(true, true, true, false, definition->choices(),
                                               definition->choiceDisplayTexts(), view, nullptr, Qt::Popup);
    m_choiceSelector = selector;
    selector->installEventFilter(this);
    placePopup(selector);
    selector->ensurePolished();
    selector->refresh(current);
    connect(selector, &TargetSelectionWidget::selected, this, [this] {
        setValue();
        closePopups();
    });
    selector->show();
    selector->setFocus(Qt::PopupFocusReason);
}

void AdornedListViewItem::closePopup(QWidget *popup)
{
    if (!popup)
        return;
    popup->removeEventFilter(this);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(popup))
        area->viewport()->removeEventFilter(this);
    popup->hide();
    popup->deleteLater();
    if (m_toolButton)
        m_toolButton->setDown(false);
}

void AdornedListViewItem::closePopups()
{
    QWidget *list = m_choiceList.data();
    m_choiceList = nullptr;
    closePopup(list);
    QWidget *selector = m_choiceSelector.data();
    m_choiceSelector = nullptr;
    closePopup(selector);
}

bool AdornedListViewItem::eventFilter(QObject *watched, QEvent *event)
{
    if (m_toolButton && watched == m_toolButton) {
        if (event->type() == QEvent::MouseButtonPress && m_swallowNextPress) {
            m_swallowNextPress = false;
            return true;
        }
        return false;
    }
    QWidget *popup = nullptr;
    if (m_choiceList && (watched == m_choiceList || watched == m_choiceList->viewport()))
        popup = static_cast<QWidget *>(watched);
    else if (m_choiceSelector && watched == m_choiceSelector)
        popup = m_choiceSelector;
    if (!popup)
        return false;
    return handlePopupEvent(popup, event);
}

bool AdornedListViewItem::handlePopupEvent(QWidget *popup, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        closePopups();
        return true;
    }
    if (!isMouseButtonEvent(type) && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pos = mouse->position().toPoint();
    const bool inside = popup->rect().contains(pos);

    if (isMouseButtonEvent(type)) {
        if (inside)
            return false;
        // The click that closes the popup over its own button must not open
        // it again.
        m_swallowNextPress = m_toolButton && QApplication::widgetAt(mouse->globalPosition().toPoint()) == m_toolButton;
        closePopups();
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (!inside) {
            if (m_mouseInsidePopup)
                closePopups();
            return false;
        }
        // A release over an entry chooses it, whether the button went down
        // there or elsewhere (press, drag, release): the list takes a press
        // and a double click at the spot as a choice.
        const Qt::MouseButtons buttons = mouse->buttons() | mouse->button();
        QMouseEvent press(QEvent::MouseButtonPress, mouse->position(), mouse->globalPosition(), mouse->button(),
                          buttons, mouse->modifiers());
        QMouseEvent twice(QEvent::MouseButtonDblClick, mouse->position(), mouse->globalPosition(), mouse->button(),
                          buttons, mouse->modifiers());
        QPointer<QWidget> target = popup;
        QCoreApplication::sendEvent(popup, &press);
        if (target)
            QCoreApplication::sendEvent(target, &twice);
        return true;
    }
    // Mouse move.
    if (!m_mouseInsidePopup) {
        if (inside)
            m_mouseInsidePopup = true;
        return false;
    }
    if (m_choiceList && mouse->buttons() == Qt::NoButton) {
        QWidget *listViewport = m_choiceList->viewport();
        const QPoint local = listViewport->mapFromGlobal(mouse->globalPosition().toPoint());
        if (listViewport->rect().contains(local)) {
            // The current entry follows the pointer as if dragged.
            QMouseEvent dragged(QEvent::MouseMove, mouse->position(), mouse->globalPosition(), Qt::NoButton,
                                Qt::LeftButton, mouse->modifiers());
            QCoreApplication::sendEvent(popup, &dragged);
            return true;
        }
    }
    return false;
}
