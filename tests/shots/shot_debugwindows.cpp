// The debug display windows for review: a variables window without rows
// showing its status text (debugwindows-status.png), the same window
// filled (debugwindows-filled.png), and its "display-popup" context menu
// opened by a context-menu event, with the window's own entry and the save
// and export entries (debugwindows-menu.png). Exits 1 when a probe fails.

#include "tests/shots/shotsheet.h"

#include "debugwindows/debugwindowhost.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/debugstatus.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The stopped target of a debug session.
class StoppedHost : public DebugWindowHost
{
public:
    int mainWindowState() const override { return DebugStatus::Stopped; }
    bool isTargetConnected() const override { return true; }
};

// A variables window: three columns, the status text in place of the rows
// while there are none.
class ShotVariablesWindow : public DisplayWindow
{
public:
    ShotVariablesWindow() : DisplayWindow(QStringLiteral("Locals"), QIcon(), "LocalsWindow", nullptr, "LocalsWindow", {}, true)
    {
        m_tree = new QTreeWidget(this);
        m_tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Type")});
        m_tree->setRootIsDecorated(true);
        boxLayout()->addWidget(m_tree);
        m_status = new QLabel(m_tree->viewport());
        m_status->setAlignment(Qt::AlignCenter);
        setEmptyText(QStringLiteral("No locals"));
    }

    bool filled = false;

    QString dockSite(const QString &) const override { return QStringLiteral("DockRightMiddle"); }
    void updateDisplay() override
    {
        showDebugStatus();
        m_tree->clear();
        // Status texts are seen only while the list has no rows.
        m_status->setVisible(!filled);
        if (!filled)
            return;
        auto *s = new QTreeWidgetItem(m_tree, {QStringLiteral("s"), QStringLiteral("{...}"), QStringLiteral("struct S")});
        new QTreeWidgetItem(s, {QStringLiteral("a"), QStringLiteral("11"), QStringLiteral("int")});
        new QTreeWidgetItem(s, {QStringLiteral("b"), QStringLiteral("-22"), QStringLiteral("short")});
        new QTreeWidgetItem(m_tree, {QStringLiteral("counter"), QStringLiteral("5"), QStringLiteral("int")});
        m_tree->expandAll();
    }
    bool canSaveToFile() override { return true; }
    void addContextMenuItems(QMenu *menu) override { menu->addAction(QStringLiteral("&Add Watch")); }
    void showStatusText(const QString &text) override
    {
        m_status->setText(text);
        m_status->resize(m_tree->viewport()->size());
    }
    QTreeWidget *tree() const { return m_tree; }

private:
    QTreeWidget *m_tree;
    QLabel *m_status;
};

// Whether some pixel of the rectangle is dark (text was drawn there).
bool hasDarkPixel(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    StoppedHost host;
    setDebugWindowHost(&host);

    bool ok = true;
    ShotVariablesWindow window;
    window.resize(360, 200);
    window.show();
    window.refresh();
    QApplication::processEvents();
    const QImage status = window.grab().toImage();
    ok = status.save(output + QStringLiteral("/debugwindows-status.png")) && ok;
    if (!hasDarkPixel(status, QRect(120, 90, 120, 40))) {
        std::fprintf(stderr, "probe failed: no status text in the middle of the list\n");
        ok = false;
    }

    window.filled = true;
    window.refresh();
    QApplication::processEvents();
    ok = window.grab().toImage().save(output + QStringLiteral("/debugwindows-filled.png")) && ok;

    QImage menuImage;
    QTimer::singleShot(100, &window, [&] {
        if (QWidget *menu = QApplication::activePopupWidget()) {
            menuImage = menu->grab().toImage();
            menu->close();
        }
    });
    const QPoint at(60, 60);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window.mapToGlobal(at));
    QApplication::sendEvent(&window, &event);
    if (menuImage.isNull()) {
        std::fprintf(stderr, "probe failed: the context menu did not open\n");
        ok = false;
    } else {
        ok = menuImage.save(output + QStringLiteral("/debugwindows-menu.png")) && ok;
    }
    setDebugWindowHost(nullptr);
    return ok ? 0 : 1;
}
