/*
 * Extends QComboBox by painting a text or badge over an empty list, choosing tool tips and sizing
 * the popup to its entries. Both constructors share init(); the editable one also installs a
 * StudioLineEdit, and m_studioLineEdit stays null otherwise. The first showPopup() measures the
 * entries and sets m_popupWidthSet, which holds until clear() resets it. The empty text and its
 * gradient are only stored by their setters and take effect in paintEvent().
 */
#include "widgets/inputs/studiocombobox.h"

#include "framework/guibuilder/guibuilder.h"
#include "widgets/kernel/badge.h"
#include "widgets/inputs/studiolineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace studiocombobox {

// Gradients with equal preset bits count as the same here, whatever else fill() holds. In
// paintEvent() a preset of 0 selects plain text instead of a badge.
int presetOf(const StudioLinearGradient &gradient)
{
    return gradient.fill() & StudioLinearGradient::PresetMask;
}

} // namespace studiocombobox

QString descriptionKey(const QString &name)
{
    // For example, "acceptor:flat" gives "acceptor.description"; a name without a colon is used
    // whole.
    return name.section(QLatin1Char(':'), 0, 0) + QStringLiteral(".description");
}

StudioComboBox::StudioComboBox(QWidget *parent, const char *name)
    : QComboBox(parent)
{
    init(name);
}

StudioComboBox::StudioComboBox(bool editable, QWidget *parent, const char *name)
    : QComboBox(parent)
{
    init(name);
    if (editable) {
        m_studioLineEdit = new StudioLineEdit(this);
        // The combo box owns the line edit from here on. Replacing it or calling
        // setEditable(false) deletes it, so neither may happen while m_studioLineEdit is in use.
        setLineEdit(m_studioLineEdit);
    }
    setAttribute(Qt::WA_MouseTracking, true);
    if (name && m_studioLineEdit)
        m_studioLineEdit->setHintText(
            GUIBuilder::string(descriptionKey(QString::fromLatin1(name))));
}

void StudioComboBox::init(const char *name)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The combo box does not take ownership of a delegate; the parent passed here is what deletes
    // it.
    setItemDelegate(new QStyledItemDelegate(this));
}

void StudioComboBox::setEmptyText(const QString &text)
{
    // This overload keeps the gradient set earlier, so a badge stays a badge with a new text.
    if (text == m_emptyText)
        return;
    m_emptyText = text;
    update();
}

void StudioComboBox::setEmptyText(const QString &text, const StudioLinearGradient &gradient)
{
    if (text == m_emptyText && studiocombobox::presetOf(gradient) == studiocombobox::presetOf(m_emptyTextGradient))
        return;
    m_emptyText = text;
    m_emptyTextGradient = gradient;
    update();
}

void StudioComboBox::assignEmptyText(const QString &text, const StudioLinearGradient &gradient)
{
    m_emptyText = text;
    m_emptyTextGradient = gradient;
    update();
}

void StudioComboBox::setToolTipDescription(const QString &text, bool showCutText)
{
    m_toolTipDescription = text;
    m_toolTipShowsCutText = showCutText;
}

void StudioComboBox::setHintAlwaysShown(bool shown)
{
    if (m_studioLineEdit)
        m_studioLineEdit->setHintAlwaysShown(shown);
}

void StudioComboBox::insertItem(const QPixmap &pixmap, const QString &text, int index)
{
    const QSize size = iconSize();
    if (pixmap.width() > size.width() || pixmap.height() > size.height())
        setIconSize(pixmap.size());
    // QComboBox puts an item with a negative index at the front, so -1 has to become count() to
    // append.
    QComboBox::insertItem(index < 0 ? count() : index, QIcon(pixmap), text);
}

void StudioComboBox::insertStringList(const QPixmap &pixmap, const QStringList &texts, int index)
{
    int position = index < 0 ? count() : index;
    // Counting the position up keeps the order of the texts: two texts inserted at 1 land at 1 and
    // 2.
    for (const QString &text : texts)
        QComboBox::insertItem(position++, QIcon(pixmap), text);
}

void StudioComboBox::insertItem(const BookmarkChoice &choice, int mode)
{
    switch (mode) {
    case 2:
        insertItem(choice.pixmap, choice.text, -1);
        break;
    case 1:
        QComboBox::insertItem(count(), QIcon(), choice.text);
        break;
    case 0:
        insertItem(choice.pixmap, QString(), -1);
        break;
    default:
        break;
    }
}

void StudioComboBox::clear()
{
    // QComboBox::clear() is not virtual, so a call through a QComboBox pointer empties the list
    // but keeps the measured width.
    QComboBox::clear();
    m_popupWidthSet = false;
}

void StudioComboBox::showPopup()
{
    // Entries added after the first popup do not widen it until clear() has been called.
    if (!m_popupWidthSet) {
        const QFontMetrics metrics(view()->font());
        int widest = 0;
        bool anyIcon = false;
        for (int row = 0; row < count(); ++row) {
            widest = qMax(widest, metrics.horizontalAdvance(itemText(row)));
            anyIcon = anyIcon || !itemIcon(row).isNull();
        }
        if (count() > maxVisibleItems())
            widest += QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (anyIcon)
            widest += iconSize().width() + 6;
        // With a widest text of 120, a 16-pixel icon and no scroll bar, the entries need 142
        // pixels; in a box 100 wide the view gets at least 150. This must come before the base
        // call, which lays out the popup.
        view()->setMinimumWidth(qMax(widest, width()) + 8);
        m_popupWidthSet = true;
    }
    QComboBox::showPopup();
}

QString StudioComboBox::toolTipText() const
{
    if (!m_toolTipShowsCutText)
        return m_toolTipDescription;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int available = field.width();
    // The icon and a gap of 6 share the field with the text: a field of 100 with a 16-pixel icon
    // leaves 78, so a text 80 wide counts as cut and one 78 wide does not.
    if (currentIndex() >= 0 && !itemIcon(currentIndex()).isNull())
        available -= iconSize().width() + 6;
    return fontMetrics().horizontalAdvance(currentText()) > available ? currentText() : m_toolTipDescription;
}

bool StudioComboBox::event(QEvent *event)
{
    // The test is for null, so cut text is shown only once a description that is not null has been
    // set.
    if (event->type() != QEvent::ToolTip || m_toolTipDescription.isNull())
        return QComboBox::event(event);
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), toolTipText(), this);
    return true;
}

void StudioComboBox::keyPressEvent(QKeyEvent *event)
{
    // A fully selected text loses its selection before the base class handles Return; a partial
    // selection is left alone.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && lineEdit()
        && lineEdit()->selectedText() == lineEdit()->text())
        lineEdit()->deselect();
    QComboBox::keyPressEvent(event);
}

void StudioComboBox::paintEvent(QPaintEvent *event)
{
    // The base class paints first, as the empty text would otherwise be covered by the box.
    QComboBox::paintEvent(event);
    if (count() > 0 || m_emptyText.isEmpty())
        return;
    const QRect area(4, 2, width() - 23, height() - 4);
    QPainter painter(this);
    if (studiocombobox::presetOf(m_emptyTextGradient) != 0) {
        const QPixmap badge = badgePixmap(m_emptyTextGradient, m_emptyText, font(), 15, 0, 7);
        // Uses logical pixels, so on a display with ratio 2 a pixmap of 80 by 30 is centred as 40
        // by 15. In a box 120 wide the area is 97 wide from x 4, its middle is 52, and that badge
        // starts at x 32.
        const QSize badgeSize = badge.deviceIndependentSize().toSize();
        painter.drawPixmap(area.left() + area.width() / 2 - badgeSize.width() / 2,
                           area.top() + area.height() / 2 - badgeSize.height() / 2, badge);
        return;
    }
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_emptyText);
}
