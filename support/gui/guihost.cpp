#include "support/gui/guihost.h"

namespace {

// Answers for a process without a main window (tests, early start-up).
class StandInGuiHost final : public GuiHost
{
public:
    QWidget *mainWindow() const override { return nullptr; }
    QIcon mainWindowIcon() const override { return QIcon(); }
    MacroTable *macroTable() const override { return nullptr; }
    ProjectSystem *projectSystem() const override { return nullptr; }
    ProjectElement *activeProject() const override { return nullptr; }
    void closeActiveMenu() override {}
    void openLink(const QString &) override {}
};

GuiHost *installedGuiHost = nullptr;

GuiHost *standInGuiHost()
{
    // Made on first use and never freed: signals connected to it stay valid
    // until the process ends, and no QObject outlives the application object
    // in a static destructor.
    static GuiHost *const standIn = new StandInGuiHost;
    return standIn;
}

} // namespace

GuiHost::GuiHost(QObject *parent)
    : QObject(parent)
{
}

GuiHost::~GuiHost()
{
    if (installedGuiHost == this)
        installedGuiHost = nullptr;
}

GuiHost *guiHost()
{
    return installedGuiHost ? installedGuiHost : standInGuiHost();
}

void setGuiHost(GuiHost *host)
{
    installedGuiHost = host;
}
