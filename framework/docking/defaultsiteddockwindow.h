#pragma once

#include <QString>

// A dock window whose site is the one its class gives for a window of its
// title, also before any is made: `Window` has a static
// defaultDockSite(title, perspective), and the window's dockSite() answers
// it. `Base` is StudioDockWindow or a class derived from it.
template <typename Window, typename Base>
class DefaultSitedDockWindow : public Base
{
public:
    using Base::Base;

    QString dockSite(const QString &perspective) const override
    {
        return Window::defaultDockSite(this->windowTitle(), perspective);
    }
};
