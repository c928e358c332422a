// Popup menus for review: a context menu with commands and setting entries
// (a Boolean entry, a titled choice group, a titled slider), menus-settings.png;
// the same commands in a menu that keeps its key texts and in one that shows
// none, menus-keys.png; what the GUI builder makes of a definition: a menu bar
// with corner widgets, a popup menu with title rows, a tip, template entries
// and a setting slider whose title shows its value, and a ribbon panel with a
// stack and a group, menus-definition.png. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "icons/iconregistry.h"
#include "framework/guibuilder/guibuilder.h"
#include "tests/framework/guibuildertest.h"
#include "support/gui/guihost.h"
#include "widgets/menus/fluentribbon.h"
#include "framework/guibuilder/menutitle.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QPainter>
#include <QSlider>
#include <QWidgetAction>

#include <memory>
#include <vector>

namespace {

// Three sheets are composed here, and each of their functions creates its own set of these
// commands, whose actions belong to the owner widget and go with it. Menus are opened and grabbed
// through grabMenu(), settings are paired with their definitions by makeSetting(), and title rows
// are probed in the grabbed image. The definition sheet also writes an XML text to a temporary
// file and has the builder make a bar, a menu and a ribbon from it. A shared flag passed by
// reference collects failed checks, and nothing sets it back to true.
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
        // Takes the place of %1 in the menu text, which should then read "Find main.c...".
        find->setMenuTextArgument(QStringLiteral("main.c"));
    }

    // The same three actions may go into several menus; keyTexts() relies on that to compare two
    // menus over one set of commands.
    void addTo(QMenu *menu) const
    {
        for (StudioAction *command : {copy, paste, find})
            command->addTo(menu);
    }
};

// popup() returns at once, where exec() would wait for a choice. The event rounds let the menu lay
// itself out and paint before the grab. The menu is still open on return, so a caller that opens
// another one closes it first.
QImage grabMenu(QMenu &menu, QPoint at)
{
    menu.popup(at);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return menu.grab().toImage();
}

// The value is built on a plain pointer to the definition. Members are destroyed in reverse order,
// so the value goes first; keep the definition declared above it.
struct Setting
{
    std::unique_ptr<PropertyClass> definition;
    std::unique_ptr<EnvironmentPropertyValue> value;
};

Setting makeSetting(std::unique_ptr<PropertyClass> definition)
{
    Setting setting;
    setting.definition = std::move(definition);
    // Uses the definition only after it has been moved into the result. Moving a Setting hands
    // over the pointers but leaves both objects at their addresses, so the value's pointer stays
    // good after the return.
    setting.value = std::make_unique<EnvironmentPropertyValue>(setting.definition.get(), 1);
    return setting;
}

// The title rows lie on the menu's base colour.
void probeTitleRows(QMenu &menu, const QImage &image, bool &ok)
{
    const QColor base = menu.palette().color(QPalette::Base);
    for (QAction *action : menu.actions()) {
        // Plain commands give null here, and entries holding another widget fail the second cast,
        // so only title rows are probed.
        auto *entry = qobject_cast<QWidgetAction *>(action);
        if (entry && qobject_cast<MenuTitle *>(entry->defaultWidget())) {
            const QRect row = menu.actionGeometry(action);
            // actionGeometry() is in the menu's own coordinates, which are those of the grabbed
            // image. The point lies 4 pixels in at half height, close to the left edge so as to
            // keep clear of the title's text. probe() stands first, so each title row is checked
            // even after a failure.
            ok = probe(image, row.topLeft() + QPoint(4, row.height() / 2), base, "title row background") && ok;
        }
    }
}

QImage settingsMenu(bool &ok)
{
    const QString internal = QStringLiteral("(Internal)");
    // The settings are declared before the menu and so outlive it, which matters because the
    // menu's entries are made from their values.
    Setting wrap = makeSetting(std::make_unique<PropertyClass>(
        QStringLiteral("Shot/Wrap Lines"), internal, QStringLiteral("Shot"), QStringLiteral("Wrap Lines"),
        QStringLiteral("Wrap long lines"), true, 0));
    Setting numbers = makeSetting(std::make_unique<PropertyClass>(
        QStringLiteral("Shot/Line Numbers"), internal, QStringLiteral("Shot"), QStringLiteral("Line Numbers"),
        QStringLiteral("Show line numbers"), false, 0));
    // A whole number from 1 to 16 that starts at 4.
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

    probeTitleRows(menu, image, ok);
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
    // Closed before the next one opens at the same place, so that two popups are never open
    // together.
    keeping.close();
    const QImage right = grabMenu(dropping, QPoint(40, 40));
    dropping.close();
    // The commands keep their keys after the second menu showed none.
    ok = commands.copy->shortcut() == QKeySequence(QStringLiteral("Ctrl+C")) && ok;

    // The extra 30 pixels of width are a margin of 10 left and right and a gap of 10 between the
    // menus; the extra 20 of height are the margins above and below.
    QImage sheet(left.width() + right.width() + 30, qMax(left.height(), right.height()) + 20,
                 QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&sheet);
    painter.drawImage(10, 10, left);
    painter.drawImage(20 + left.width(), 10, right);
    return sheet;
}

// The item names have to match the names given to the commands and to the registered search field.
// ShotBar refers to ShotFileMenu before that menu is defined, so the whole text is loaded before
// anything is built. The XML reader turns &amp; into &, the mark of a menu mnemonic. In a raw
// string \n stays a backslash and an n, and reaches the builder that way. The last template has
// neither name nor key.
const char *const shotDefinition = R"(<gui>
  <definemenu name="ShotBar">
    <menu name="ShotFileMenu"/>
    <menu caption="&amp;Edit"><item name="ShotCopy"/><item name="ShotPaste"/></menu>
    <item name="ShotSearchField"/>
    <space width="6"/>
    <item name="ShotRun"/>
    <item name="ShotStop"/>
  </definemenu>
  <definemenu name="ShotFileMenu" caption="&amp;File">
    <item name="ShotCopy"/>
    <item name="ShotFind"/>
    <title text="Templates"/>
    <tip text="Type the key and Tab in the editor"/>
    <template name="For loop"><key>for</key><expansion>for (|;;) {\n}</expansion></template>
    <template name="Fish &amp; chips"><key>fc</key><expansion>x</expansion></template>
    <template><expansion>while (1) {\n|\n}</expansion></template>
  </definemenu>
  <defineribbon name="ShotRibbon">
    <panel caption="Build">
      <stack><item name="ShotRun" label="yes" big="yes"/></stack>
      <stack><item name="ShotCopy" label="yes"/><group><item name="ShotStop"/><item name="ShotRun"/></group></stack>
    </panel>
  </defineribbon>
</gui>)";

QImage definitionSheet(bool &ok)
{
    Commands commands;
    auto *run = new StudioAction(QStringLiteral("Run"), *debugGoIcon(), QStringLiteral("&Run"),
                                 QKeySequence(QStringLiteral("F5")), &commands.owner, "ShotRun");
    // The pointer is not kept: the owner widget deletes the action, and the definition refers to
    // it by the name ShotStop.
    new StudioAction(QStringLiteral("Stop"), *debugPauseIcon(), QStringLiteral("&Stop"), QKeySequence(),
                     &commands.owner, "ShotStop");
    commands.copy->setIconSet(*configureIcon());
    // The bar takes the field into its corner and deletes it.
    auto *search = new QLineEdit(&commands.owner);
    search->setPlaceholderText(QStringLiteral("Search"));
    search->setFixedWidth(120);
    // Registered before the build, under the name the definition uses for the field.
    GUIBuilder::registerWidget(search, QStringLiteral("ShotSearchField"));

    QTemporaryDir directory;
    QFile file(directory.filePath(QStringLiteral("shot.xml")));
    // A null image is the sign of failure here: saving one returns false, so main() still exits
    // with 1.
    if (!file.open(QIODevice::WriteOnly) || file.write(shotDefinition) < 0)
        return QImage();
    // Closing writes out the buffered text before the builder opens the file by its name.
    file.close();
    GUIBuilder builder;
    ok = builder.loadDefinition(file.fileName()) && ok;

    QMenuBar bar;
    builder.build(&bar, QStringLiteral("ShotBar"));
    // No layout manages the bar, so it gets a fixed width and the height it asks for.
    bar.resize(460, bar.sizeHint().height());
    bar.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage barImage = bar.grab().toImage();

    // The file menu as built, with a titled slider added below.
    auto *fileMenu = qobject_cast<QMenu *>(bar.actions().value(0)->menu());
    Setting threads = makeSetting(std::make_unique<PropertyClass>(
        QStringLiteral("Shot/Threads"), PropertyClass::IntegerRange, 1, 16, QStringLiteral("(Internal)"),
        QStringLiteral("Shot"), QStringLiteral("Threads"), QStringLiteral("Building threads"), 4, QString(),
        QString(), 0));
    // Stays null when the bar's first entry has no menu; the check after the block then counts
    // that as a failure.
    QImage menuImage;
    if (fileMenu) {
        builder.addSettingToMenu(fileMenu, threads.value.get(), QStringLiteral("Building Threads"));
        for (QAction *action : fileMenu->actions()) {
            auto *entry = qobject_cast<QWidgetAction *>(action);
            // Only an entry whose widget contains a slider is touched. Moving it from 4 to 9 shows
            // whether the title follows the value, as the title was made while the value was still
            // 4.
            if (auto *strip = entry ? entry->defaultWidget()->findChild<QSlider *>() : nullptr)
                strip->setValue(9);
        }
        menuImage = grabMenu(*fileMenu, QPoint(40, 40));
        probeTitleRows(*fileMenu, menuImage, ok);
        fileMenu->close();
    }
    ok = !menuImage.isNull() && ok;

    FluentRibbon ribbon;
    guibuildertest::RibbonHost host(&ribbon);
    // The host is needed only while the ribbon is being built and is a local object, so it is
    // cleared straight afterwards.
    setGuiHost(&host);
    builder.build(&ribbon, QStringLiteral("ShotRibbon"));
    setGuiHost(nullptr);
    ribbon.addStretch();
    // The ribbon's own size hint, but at least 260 by 90 pixels.
    ribbon.resize(ribbon.sizeHint().expandedTo(QSize(260, 90)));
    ribbon.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage ribbonImage = ribbon.grab().toImage();
    Q_UNUSED(run);

    // The bar lies on top with the menu and the ribbon side by side below it, so the wider of the
    // two rows sets the width. The 10 is the gap between menu and ribbon, the 20 the outer
    // margins; in the height, 30 covers both margins and the gap between the rows.
    const int width = qMax(barImage.width(), menuImage.width() + ribbonImage.width() + 10) + 20;
    QImage sheet(width, barImage.height() + qMax(menuImage.height(), ribbonImage.height()) + 30,
                 QImage::Format_ARGB32);
    // A new QImage has undefined pixels; the grey shows wherever no picture is drawn.
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&sheet);
    painter.drawImage(10, 10, barImage);
    painter.drawImage(10, 20 + barImage.height(), menuImage);
    painter.drawImage(20 + menuImage.width(), 20 + barImage.height(), ribbonImage);
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    bool ok = true;
    // The order matters: the function may clear ok through its reference, and && reads ok only
    // after the left side has finished. With ok on the left, one failure would also skip the
    // remaining pictures.
    ok = settingsMenu(ok).save(output + QStringLiteral("/menus-settings.png")) && ok;
    ok = keyTexts(ok).save(output + QStringLiteral("/menus-keys.png")) && ok;
    ok = definitionSheet(ok).save(output + QStringLiteral("/menus-definition.png")) && ok;
    return ok ? 0 : 1;
}
