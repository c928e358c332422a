// The variable windows' makers, registered with the window set under their
// window names.

#include "debugwindows/autoswindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/variablewindow.h"
#include "debugwindows/watchwindow.h"
#include "icons/iconregistry.h"

#include <QIcon>

namespace {

// An icon the registry does not know gives an empty QIcon, so the window is still made, without an
// image.
QIcon variableWindowIcon()
{
    const QIcon *icon = iconForName(QStringLiteral("DebugQuickWatch"));
    return icon ? *icon : QIcon();
}

template <typename Window>
DebugWindowSet::Maker variableWindowMaker()
{
    // The window name goes in twice, as the name the window knows itself by and as its object
    // name. WatchWindow derives its kind from it.
    return [](QWidget *parent, const QString &title, const char *windowName) -> QWidget * {
        return new Window(title, variableWindowIcon(), windowName, parent, windowName);
    };
}

} // namespace

void registerVariableWindowMakers()
{
    DebugWindowSet::registerDockWindow<LocalsWindow>(QStringLiteral("LocalsWindow"), variableWindowMaker<LocalsWindow>());
    DebugWindowSet::registerDockWindow<GlobalsWindow>(QStringLiteral("GlobalsWindow"), variableWindowMaker<GlobalsWindow>());
    DebugWindowSet::registerDockWindow<AutosWindow>(QStringLiteral("AutosWindow"), variableWindowMaker<AutosWindow>());
    // The numbers 1 to 4 must match those tested in watchKindIndex(): a window registered under
    // another name would get kind 0.
    for (int i = 1; i <= 4; ++i)
        DebugWindowSet::registerDockWindow<WatchWindow>(QStringLiteral("Watch%1Window").arg(i), variableWindowMaker<WatchWindow>());
}
