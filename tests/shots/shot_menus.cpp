// Popup menus for review: a context menu with commands and setting entries
// (a Boolean entry, a titled choice group, a titled slider), menus-settings.png;
// the same commands in a menu that keeps its key texts and in one that shows
// none, menus-keys.png. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "mainwindow/framework/guibuilder.h"
#include "mainwindow/framework/menutitle.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/studioaction.h"
#include "widgets/studiopopupmenu.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidgetAction>

#include <memory>
#include <vector>

namespace {

struct Commands
{
    QWidget owner;
    StudioAction *copy;
    StudioAction *paste;
    StudioAction *find;

    Commands()
    {
        copy = new StudioAction(QStringLiteral("Copy"), QStringLiteral("&Copy"),
                                QKeySequence(QStringLiteral("Ctrl+C")), &owner, "ShotCopy");
        paste = new StudioAction(QStringLiteral("Paste"), QStringLiteral("&Paste"),
                                 QKeySequence(QStringLiteral("Ctrl+V")), &owner, "ShotPaste");
        find = new StudioAction(QStringLiteral("Find"), QStringLiteral("&Find%1..."),
                                QKeySequence(QStringLiteral("Ctrl+F")), &owner, "ShotFind");
        find->setMenuTextArgument(QStringLiteral("main.c"));
    }

    void addTo(QMenu *menu) const
    {
        for (StudioAction *command : {copy, paste, find})
            command->addTo(menu);
    }
};

QImage grabMenu(QMenu &menu, QPoint at)
{
    menu.popup(at);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return menu.grab().toImage();
}

struct Setting
{
    std::unique_ptr<PropertyClass> definition;
    std::unique_ptr<EnvironmentPropertyValue> value;
};

Setting makeSetting(std::unique_ptr<PropertyClass> definition)
{
    Setting setting;
    setting.definition = std::move(definition);
    setting.value = std::make_unique<EnvironmentPropertyValue>(setting.definition.get(), 1);
    return setting;
}

QImage settingsMenu(bool &ok)
{
    const QString internal = QStringLiteral("(Internal)");
    Setting wrap = makeSetting(std::make_unique<PropertyClass>(
        QStringLiteral("Shot/Wrap Lines"), internal, QStringLiteral("Shot"), QStringLiteral("Wrap Lines"),
        QStringLiteral("Wrap long lines"), true, 0));
    Setting numbers = makeSetting(std::make_unique<PropertyClass>(
        QStringLiteral("Shot/Line Numbers"), internal, QStringLiteral("Shot"), QStringLiteral("Line Numbers"),
        QStringLiteral("Show line numbers"), false, 0));
    Setting threads = makeSetting(std::make_unique<PropertyClass>(
        QStringLiteral("Shot/Threads"), PropertyClass::IntegerRange, 1, 16, internal, QStringLiteral("Shot"),
        QStringLiteral("Threads"), QStringLiteral("Building threads"), 4, QString(), QString(), 0));

    Commands commands;
    GUIBuilder builder;
    StudioPopupMenu menu(nullptr, "ShotMenu");
    commands.addTo(&menu);
    menu.addSeparator();
    builder.addSettingToMenu(&menu, wrap.value.get(), QString());
    builder.addSettingToMenu(&menu, numbers.value.get(), QStringLiteral("Line Numbers"));
    builder.addSettingToMenu(&menu, threads.value.get(), QStringLiteral("Building Threads"));
    const QImage image = grabMenu(menu, QPoint(40, 40));

    // The title rows lie on the menu's base colour.
    const QColor base = menu.palette().color(QPalette::Base);
    for (QAction *action : menu.actions()) {
        auto *entry = qobject_cast<QWidgetAction *>(action);
        if (entry && qobject_cast<MenuTitle *>(entry->defaultWidget())) {
            const QRect row = menu.actionGeometry(action);
            ok = probe(image, row.topLeft() + QPoint(4, row.height() / 2), base, "title row background") && ok;
        }
    }
    return image;
}

QImage keyTexts(bool &ok)
{
    Commands commands;
    StudioPopupMenu keeping(nullptr, "ShotKeeping");
    StudioPopupMenu dropping(nullptr, "ShotDropping");
    dropping.setKeepShortcuts(false);
    commands.addTo(&keeping);
    commands.addTo(&dropping);
    const QImage left = grabMenu(keeping, QPoint(40, 40));
    keeping.close();
    const QImage right = grabMenu(dropping, QPoint(40, 40));
    dropping.close();
    // The commands keep their keys after the second menu showed none.
    ok = commands.copy->shortcut() == QKeySequence(QStringLiteral("Ctrl+C")) && ok;

    QImage sheet(left.width() + right.width() + 30, qMax(left.height(), right.height()) + 20,
                 QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&sheet);
    painter.drawImage(10, 10, left);
    painter.drawImage(20 + left.width(), 10, right);
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    bool ok = true;
    ok = settingsMenu(ok).save(output + QStringLiteral("/menus-settings.png")) && ok;
    ok = keyTexts(ok).save(output + QStringLiteral("/menus-keys.png")) && ok;
    return ok ? 0 : 1;
}
