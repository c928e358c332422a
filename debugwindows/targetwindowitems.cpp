#include "debugwindows/targetwindowitems.h"

#include "debugwindows/targetwindow.h"
#include "icons/iconregistry.h"
#include "target/targetinterface.h"

#include <QIcon>

TargetInterfaceListViewItem::TargetInterfaceListViewItem(QTx::ListView *view, QTreeWidgetItem *after,
                                                         TargetInterface *target, const QByteArray &typeName,
                                                         bool scan)
    : StudioListViewItem(view, after, target->name()),
      m_target(target),
      m_typeName(typeName),
      m_presentCount(scan ? target->presenceState() : 0)
{
    setRenameEnabled(true);
    updatePicture();
}

void TargetInterfaceListViewItem::setFavourite(bool favourite)
{
    m_favourite = favourite;
    updatePicture();
    setSortPriority(favourite ? -1 : 0);
}

void TargetInterfaceListViewItem::updatePicture()
{
    if (m_favourite) {
        setPixmap(0, *favoritesPixmap());
        return;
    }
    const QIcon *icon = iconForName(m_target->iconName(m_target->isConnected()));
    setPixmap(0, icon ? icon->pixmap(16, 16) : QPixmap());
}

QString TargetInterfaceListViewItem::badgeText(int column, int index) const
{
    if (column != 0 || index != 0)
        return QString();
    if (m_target->isConnected())
        return QStringLiteral("Connected");
    if (m_presentCount == 0)
        return QString();
    return m_presentCount < 2 ? QStringLiteral("Present") : QStringLiteral("%1 Present").arg(m_presentCount);
}

TargetInterfaceListViewItem *TargetInterfaceListViewItem::of(QTreeWidgetItem *row)
{
    return dynamic_cast<TargetInterfaceListViewItem *>(row);
}

TargetWindowPropertyValue::TargetWindowPropertyValue(PropertyValue *live)
    : PropertyValue(live->propertyClass()),
      m_live(live)
{
    setReadOnly(live->isReadOnly());
}

std::unique_ptr<PropertyValue> TargetWindowPropertyValue::clone() const
{
    return m_live->clone();
}

void TargetWindowPropertyValue::setPropertyValue(const QString &text)
{
    m_live->setPropertyValue(text);
    if (TargetWindow *window = TargetWindow::instance())
        window->save();
}

QString TargetWindowPropertyValue::propertyValue() const
{
    return m_live->propertyValue();
}
