#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Tells a web page whether one widget of the IDE is visible (made by the
// studio object's createWidgetObject). It sees the widget's events before
// the widget does and announces shows and hides; the widget is watched, not
// owned, and once it is gone the object answers not visible.
class JavaScriptWidgetObject : public QObject
{
    Q_OBJECT

public:
    JavaScriptWidgetObject(QWidget *widget, QObject *parent);

    Q_INVOKABLE bool isVisible() { return m_widget && m_widget->isVisible(); }

Q_SIGNALS:
    void visibilityChanged(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_widget;
};
