// Tool bars for review: a widget strip of command buttons (normal, checked,
// disabled, badge buttons), a ribbon with a stack and a group, search boxes
// in each button mode, and combo boxes with an empty text and an empty-text
// badge, in toolbars.png. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "framework/docking/widgetstrip.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

// Lays out strips, ribbon, search boxes and combo boxes under captions in one window, saves a grab
// of it and then probes three points of the picture. The command helper gives its actions flat,
// single-colour icons, so a probe knows exactly which colour to expect on a button. Widgets made
// with new are parented to the window or to something inside it and are freed along with it.
// Positions are read only after the window has been shown and events have run, because the layouts
// settle then.
QIcon colourIcon(const QColor &colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Makes an action owned by owner. The ampersand in front of the menu text turns its first letter
// into the mnemonic. The name matters beyond this function, since main later finds the button of
// "Build" by it.
StudioAction *command(QObject *owner, const QString &text, const char *name, const QColor &colour, bool toggle)
{
    auto *action = new StudioAction(text, QStringLiteral("&") + text, QKeySequence(), owner, name, toggle);
    // A default QColor() is invalid, which is how the "Text only" command asks for no icon.
    if (colour.isValid())
        action->setIconSet(colourIcon(colour));
    return action;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(labelFont());
    return label;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The first argument is the output folder; without one the pictures go to the current
    // directory.
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Saving an image does not create folders. mkpath() also succeeds when the folder is already
    // there.
    QDir().mkpath(output);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tool bars"));
    auto *layout = new QVBoxLayout(&window);

    // A strip of command buttons.
    layout->addWidget(caption(QStringLiteral("Widget strip: normal, checked, disabled, text only, badges"), &window));
    auto *strip = new WidgetStrip(&window);
    command(&window, QStringLiteral("Build"), "Build", QColor(0x20, 0x90, 0x30), false)->addTo(strip);
    StudioAction *checked = command(&window, QStringLiteral("Pin"), "Pin", QColor(0x20, 0x60, 0xD0), true);
    checked->addTo(strip);
    // Switched on after the button was added to the strip, so the picture also shows whether a
    // button follows later changes of its action. The disabled command below works the same way.
    checked->setOn(true);
    StudioAction *disabled = command(&window, QStringLiteral("Stop"), "Stop", QColor(0xD0, 0x30, 0x30), false);
    disabled->addTo(strip);
    disabled->setEnabled(false);
    command(&window, QStringLiteral("Text only"), "TextOnly", QColor(), false)->addTo(strip);
    auto *badge = new StudioToolButton(StudioLinearGradient(StudioLinearGradient::Gray),
                                       StudioLinearGradient(StudioLinearGradient::Blue), QStringLiteral("Tab"), strip);
    strip->rowLayout()->addWidget(badge);
    auto *checkedBadge = new StudioToolButton(StudioLinearGradient(StudioLinearGradient::Gray),
                                              StudioLinearGradient(StudioLinearGradient::Blue),
                                              QStringLiteral("Checked tab"), strip);
    // Must come before setChecked(), which a button that is not checkable ignores.
    checkedBadge->setCheckable(true);
    checkedBadge->setChecked(true);
    strip->rowLayout()->addWidget(checkedBadge);
    // The stretch takes up the spare width, so the buttons stay together on the left.
    strip->rowLayout()->addStretch(1);
    layout->addWidget(strip);

    // A ribbon: one panel with a stack of small buttons and a group, one
    // with a big button.
    layout->addWidget(caption(QStringLiteral("Ribbon: a stack, a group, a big button"), &window));
    auto *ribbon = new FluentRibbon(&window);
    auto *edit = new FluentPanel(QStringLiteral("Edit"), ribbon);
    // Commands go into whatever container the panel opened last: Cut and Copy land in this stack,
    // Left and Right in the group opened after them. Moving an addTo() across these calls moves
    // the button.
    edit->newStack();
    command(&window, QStringLiteral("Cut"), "Cut", QColor(0xE0, 0x80, 0x20), false)->addTo(edit);
    command(&window, QStringLiteral("Copy"), "Copy", QColor(0x80, 0x40, 0xC0), false)->addTo(edit);
    edit->newGroup();
    command(&window, QStringLiteral("Left"), "Left", QColor(0x40, 0x40, 0x40), false)->addTo(edit);
    command(&window, QStringLiteral("Right"), "Right", QColor(0x90, 0x90, 0x90), false)->addTo(edit);
    auto *run = new FluentPanel(QStringLiteral("Run"), ribbon);
    // The button is created directly rather than through addTo(), because its pointer is needed
    // for the probe at the end.
    QToolButton *big =
        command(&window, QStringLiteral("Go"), "Go", QColor(0x20, 0x90, 0x30), false)->createToolButton(run, true);
    run->setFrameColor(QColor(0x20, 0x60, 0xD0));
    ribbon->addStretch();
    layout->addWidget(ribbon);

    // Search boxes.
    layout->addWidget(caption(QStringLiteral("Search boxes: modes 0 to 4, trace filter, forward/back"), &window));
    std::vector<SearchBox *> boxes;
    // The upper bound is included, so there are five boxes, and each hint names the mode it shows.
    for (int mode = 0; mode <= 4; ++mode) {
        auto *box = new SearchBox(&window, nullptr, mode);
        box->setHintText(QStringLiteral("Mode %1").arg(mode));
        // Only this box gets typed text, which replaces its hint; the others stay empty so that
        // the hint remains visible.
        if (mode == 2)
            box->lineEdit()->setText(QStringLiteral("typed text"));
        layout->addWidget(box);
        boxes.push_back(box);
    }
    auto *filter = new TraceFilterBox(&window);
    filter->lineEdit()->setHintText(QStringLiteral("Filter symbols"));
    layout->addWidget(filter);
    auto *arrows = new ForwardBackBox(&window);
    arrows->setHintText(QStringLiteral("Find"));
    arrows->setBadge(QStringLiteral("3 of 9"), StudioLinearGradient(StudioLinearGradient::Green));
    layout->addWidget(arrows);

    // Combo boxes.
    layout->addWidget(caption(QStringLiteral("Combo boxes: empty text, empty badge, items"), &window));
    auto *emptyText = new StudioComboBox(&window);
    // No items are added to this box or the next, since the empty text is meant for a box without
    // entries.
    emptyText->setEmptyText(QStringLiteral("No Configurations"));
    layout->addWidget(emptyText);
    auto *emptyBadge = new StudioComboBox(&window);
    emptyBadge->setEmptyText(QStringLiteral("No Targets"), StudioLinearGradient(StudioLinearGradient::Orange));
    layout->addWidget(emptyBadge);
    auto *items = new StudioComboBox(true, &window);
    // The 32-pixel colour icon is asked for at 16 pixels, so the swatch is scaled down to the size
    // of a list entry.
    items->insertItem(QPixmap(colourIcon(QColor(0x20, 0x60, 0xD0)).pixmap(16, 16)), QStringLiteral("Debug"));
    items->insertItem(QPixmap(colourIcon(QColor(0x20, 0x90, 0x30)).pixmap(16, 16)), QStringLiteral("Release"));
    layout->addWidget(items);

    window.resize(520, 620);
    window.show();
    // Without this the geometry used by the probes could still be the one from before the layout
    // ran.
    QApplication::processEvents();

    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/toolbars.png"));
    bool ok = true;
    // The object name is made of a prefix and the command's name, "Build". A button that is not
    // found fails the check instead of being dereferenced.
    QToolButton *buildButton = strip->findChild<QToolButton *>(QStringLiteral("ToolButton-Build"));
    ok &= buildButton != nullptr;
    if (buildButton) {
        const QPoint centre = buildButton->geometry().center();
        // geometry() is relative to the button's parent, so mapping from the strip is right only
        // while the button is a direct child of it. The same goes for the big button and its panel
        // below.
        ok &= probe(image, strip->mapTo(&window, centre), QColor(0x20, 0x90, 0x30), "strip button icon");
    }
    // Six pixels above the centre, so a centre at y 40 is probed at 34, to hit the icon of the big
    // button.
    const QPoint bigCentre = run->mapTo(&window, big->geometry().center() - QPoint(0, 6));
    ok &= probe(image, bigCentre, QColor(0x20, 0x90, 0x30), "big ribbon button icon");
    // The point is on the panel's left edge, ten pixels down, where the frame colour set above
    // must show. Like the other probes it runs even if an earlier one failed, so one run reports
    // all mismatches.
    ok &= probe(image, run->mapTo(&window, QPoint(0, 10)), QColor(0x20, 0x60, 0xD0), "panel frame colour");
    return ok ? 0 : 1;
}
