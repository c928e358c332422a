#include "widgets/kernel/qtxhelpers.h"

#include <QByteArray>
#include <QMetaObject>
#include <QWidget>

#include <iterator>

int indexOfOwnProperty(const QMetaObject *metaObject, const char *name, bool allowInherited)
{
    if (!metaObject || !name)
        return -1;
    const int index = metaObject->indexOfProperty(name);
    if (!allowInherited && index < metaObject->propertyOffset())
        return -1;
    return index;
}

int indexOfOwnSlot(const QMetaObject *metaObject, const char *signature, bool allowInherited)
{
    if (!metaObject || !signature)
        return -1;
    const int index = metaObject->indexOfSlot(QMetaObject::normalizedSignature(signature).constData());
    if (!allowInherited && index < metaObject->methodOffset())
        return -1;
    return index;
}

Qt::WindowFlags maskedWindowFlags(const QWidget *widget, Qt::WindowFlags mask)
{
    return widget ? widget->windowFlags() & mask : Qt::WindowFlags();
}

void addWindowFlags(QWidget *widget, Qt::WindowFlags flags)
{
    if (widget)
        widget->setWindowFlags(widget->windowFlags() | flags);
}

void removeWindowFlags(QWidget *widget, Qt::WindowFlags flags)
{
    if (widget)
        widget->setWindowFlags(widget->windowFlags() & ~flags);
}

QPalette::ColorRole paletteRoleOfBackgroundMode(int mode)
{
    // Qt 3 background modes 3 to 18, in order.
    static constexpr QPalette::ColorRole roles[] = {
        QPalette::WindowText, QPalette::Button, QPalette::Light, QPalette::Midlight,
        QPalette::Dark, QPalette::Mid, QPalette::Text, QPalette::BrightText,
        QPalette::Base, QPalette::Window, QPalette::Shadow, QPalette::Highlight,
        QPalette::HighlightedText, QPalette::ButtonText, QPalette::Link, QPalette::LinkVisited,
    };
    constexpr int first = 3;
    if (mode < first || mode >= first + int(std::size(roles)))
        return QPalette::Window;
    return roles[mode - first];
}
