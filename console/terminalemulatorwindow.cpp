/*
 * Runs a serial terminal in a dock window: the environment settings under "Terminal Emulator/" are
 * copied into the channel m_io, which the terminal widget, the control code buttons and the file
 * sender share. A changed setting arrives in settingChanged() and goes through applySettings(),
 * which closes and reopens an open port. Whether the port is open is read from m_io, and
 * updateActions() has to follow each opening or closing so that the commands agree with it. The
 * port can also be given up while the target interface is connected and taken back afterwards.
 */
#include "console/terminalemulatorwindow.h"

#include "console/consolehost.h"
#include "console/serialterminalwidgetioimplementation.h"
#include "console/terminalfilesender.h"
#include "console/terminalwidget.h"
#include "icons/images.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/objectnames.h"
#include "framework/guibuilder/propertyvalueaction.h"
#include "project/propertyclass.h"
#include "properties/simplepropertiesdialog.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/hexception.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/texttoolbutton.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/menus/qtxpopupmenu.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGridLayout>

namespace {

const QString caption = QStringLiteral("Terminal Emulator");

// The settings the properties list shows, in order.
const char *const listedSettings[] = {
    "Local Echo",
    "Backscroll Buffer Lines",
    "Maximum Input Block Size",
    "Line Feed On Carriage Return",
    "Communications/Port",
    "Communications/Baud Rate",
    "Communications/Stop Bits",
    "Communications/Data Bits",
    "Communications/Parity",
    "Communications/Flow Control",
    "Communications/DTR",
    "Communications/Port Used By Target Interface",
};

// The index is the control code itself, so the order must not change: entry 9 is "TAB", entry 13
// "CR" and entry 27 "ESC".
const char *const controlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",  "VT", "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS", "GS", "RS", "US",
};

// A missing setting reads as an empty text, which the serialsettings functions turn into their
// defaults, such as 9600 baud.
QString settingText(const char *key)
{
    const PropertyValue *value = terminalEmulatorSetting(QString::fromLatin1(key));
    return value ? value->stringValue() : QString();
}

bool settingBoolean(const char *key)
{
    const PropertyValue *value = terminalEmulatorSetting(QString::fromLatin1(key));
    return value && value->booleanValue();
}

int settingInteger(const char *key, int fallback)
{
    const PropertyValue *value = terminalEmulatorSetting(QString::fromLatin1(key));
    return value ? value->intValue() : fallback;
}

} // namespace

// Takes the key without its group: "Local Echo" looks up "Terminal Emulator/Local Echo". Callers
// in this window check the result for null.
PropertyValue *terminalEmulatorSetting(const QString &key)
{
    return environmentSetting(QStringLiteral("Terminal Emulator/") + key);
}

// The order matters: applySettings() uses m_terminal and ends in updateActions(), which uses the
// commands and m_sendMenu, so all of these must exist before it is called.
TerminalEmulatorWindow::TerminalEmulatorWindow(const QString &title, const QIcon &icon, const char *name,
                                               QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags)
    , m_io(std::make_unique<SerialTerminalWidgetIOImplementation>())
    , m_settings(std::make_unique<PropertyValueList>())
{
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key, const QString &, const QString &) { settingChanged(key); });
    connect(consoleHost(), &ConsoleHost::preConnect, this, &TerminalEmulatorWindow::preConnect);
    connect(consoleHost(), &ConsoleHost::onDisconnect, this, &TerminalEmulatorWindow::onDisconnect);
    // The list holds pointers to the environment's own values, not copies, so the properties
    // dialog edits the real settings. Settings that do not exist are left out.
    for (const char *key : listedSettings)
        if (PropertyValue *value = terminalEmulatorSetting(QString::fromLatin1(key)))
            m_settings->append(value);
    createCommands();
    WidgetStrip *strip = toolBar();
    m_connectAction->addTo(strip);
    m_disconnectAction->addTo(strip);
    strip->addSeparator();
    m_propertiesAction->addTo(strip);
    m_terminal = new TerminalWidget(this);
    boxLayout()->addWidget(m_terminal, 100);
    setFocusProxy(m_terminal);
    strip->setFocusProxy(m_terminal);
    createSendMenu();
    // The sender and the terminal get a plain pointer to the channel; m_io keeps the ownership.
    m_fileSender = new TerminalFileSender(m_io.get(), this);
    connect(m_fileSender, &TerminalFileSender::finished, this, &TerminalEmulatorWindow::fileSent);
    applySettings();
    m_terminal->setIOInterface(m_io.get());
    updateActions();
}

// Members are destroyed before the base class deletes the child widgets, so m_io is gone while the
// terminal still exists. The destructor body is the last place where both are alive.
TerminalEmulatorWindow::~TerminalEmulatorWindow()
{
    // The terminal (a child) polls the channel until it goes: close first.
    m_terminal->close();
}

QString TerminalEmulatorWindow::dockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

void TerminalEmulatorWindow::createCommands()
{
    // The commands belong to the window's parent when it has one, so deleting this window alone
    // does not delete them.
    QObject *owner = parent() ? parent() : this;
    // The %1 is filled in by updateActions() with the port and its line settings.
    m_connectAction = new StudioAction(QStringLiteral("Connect Port"), *connectPortPixmap(),
                                       QStringLiteral("&Connect%1"), QKeySequence(), owner, "TerminalEmulatorConnect");
    m_connectAction->setStatusTip(QStringLiteral("Connects the terminal emulator to the communication port."));
    connect(m_connectAction, &QAction::triggered, this, &TerminalEmulatorWindow::connectPort);
    m_disconnectAction = new StudioAction(QStringLiteral("Disconnect Port"), *disconnectPortPixmap(),
                                          QStringLiteral("&Disconnect"), QKeySequence(), owner,
                                          "TerminalEmulatorDisconnect");
    m_disconnectAction->setStatusTip(
        QStringLiteral("Disconnects the terminal emulator from the communication port."));
    connect(m_disconnectAction, &QAction::triggered, this, &TerminalEmulatorWindow::disconnectPort);
    m_propertiesAction = new StudioAction(QStringLiteral("Properties"), *propertiesPixmap(),
                                          QStringLiteral("Pr&operties"), QKeySequence(), owner,
                                          "TerminalEmulatorProperties");
    m_propertiesAction->setStatusTip(QStringLiteral("Displays the terminal emulator properties"));
    connect(m_propertiesAction, &QAction::triggered, this, &TerminalEmulatorWindow::properties);
    createChoiceGroup("Communications/Baud Rate", QStringLiteral("TerminalEmulator%1Baud"),
                      QStringLiteral("Sets the terminal emulator to %1 baud"), false);
    createChoiceGroup("Communications/Parity", QStringLiteral("TerminalEmulator%1Parity"),
                      QStringLiteral("Sets the terminal emulator to %1 parity"), true);
    createChoiceGroup("Communications/Data Bits", QStringLiteral("TerminalEmulator%1DataBits"),
                      QStringLiteral("Sets the terminal emulator to %1 data bits"), false);
    createChoiceGroup("Communications/Stop Bits", QStringLiteral("TerminalEmulator%1StopBits"),
                      QStringLiteral("Sets the terminal emulator to %1 stop bits"), false);
}

// Makes one checkable command per choice of the setting. With parityNames, "None" becomes "No" in
// the object name and "no" in the status tip: "TerminalEmulatorNoParity", "Sets the terminal
// emulator to no parity". The command itself still gets the choice "None", because that is the
// text the setting knows.
void TerminalEmulatorWindow::createChoiceGroup(const char *key, const QString &objectName, const QString &statusTip,
                                               bool parityNames)
{
    PropertyValue *value = terminalEmulatorSetting(QString::fromLatin1(key));
    QObject *owner = parent() ? parent() : this;
    auto *group = new QActionGroup(owner);
    group->setExclusive(true);
    // Without the setting or its class there are no choices to offer, and the group stays empty.
    if (!value || !value->propertyClass())
        return;
    for (const QString &choice : value->propertyClass()->choices()) {
        const QString word = parityNames && choice == QLatin1String("None") ? QStringLiteral("No") : choice;
        auto *action = new PropertyValueAction(value, choice, choice, choice, QKeySequence(), owner,
                                               objectName.arg(word).toLatin1().constData());
        action->setCheckable(true);
        action->setStatusTip(statusTip.arg(parityNames ? word.toLower() : word));
        group->addAction(action);
    }
}

void TerminalEmulatorWindow::createSendMenu()
{
    m_sendMenu = new StudioPopupMenu(this, "TerminalEmulatorSendMenu");
    registerObjectName(m_sendMenu);
    auto *panel = new QWidget(m_sendMenu);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Columns 0, 1, 3, 4 hold eight codes each; column 2 stays empty.
    const int columns[4] = {0, 1, 3, 4};
    // Codes run down the columns: code 13 goes to row 5 of the second column, and code 27 to row 3
    // of the fourth, which is grid column 4. The loop must go up from 0 without gaps because
    // addSendButton() numbers the buttons in the order they are made.
    for (int code = 0; code < 32; ++code)
        addSendButton(panel, QString::fromLatin1(controlNames[code]), code % 8, columns[code / 8]);
    m_sendMenu->addAction(new QTx::SingleWidgetAction(panel, m_sendMenu));
}

void TerminalEmulatorWindow::addSendButton(QWidget *parent, const QString &text, int row, int column)
{
    // The id is also the byte that sendByte() writes when this button is clicked.
    auto *button = new TextToolButton(m_nextButtonId++, parent);
    button->setFixedSize(40, 20);
    button->setToolTip(QStringLiteral("Send ") + text);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setBackgroundRole(QPalette::Base);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, &TerminalEmulatorWindow::sendByte);
    // The cast relies on the caller having given `parent` a QGridLayout, as createSendMenu() does.
    static_cast<QGridLayout *>(parent->layout())->addWidget(button, row, column);
}

// Brings the channel and the terminal in line with the settings; it can be called again at any
// time after construction. The channel reads its fields while opening, so an open port is closed
// first and opened again once they are set. This happens for display settings such as "Local Echo"
// too.
void TerminalEmulatorWindow::applySettings()
{
    const bool wasOpen = m_terminal->isOpen();
    if (wasOpen) {
        m_terminal->close();
        updateActions();
    }
    m_io->baudRate = serialsettings::baudRate(settingText("Communications/Baud Rate"));
    m_io->parity = serialsettings::parity(settingText("Communications/Parity"));
    m_io->stopBits = serialsettings::stopBits(settingText("Communications/Stop Bits"));
    m_io->dataBits = serialsettings::dataBits(settingText("Communications/Data Bits"));
    m_io->flowControl = serialsettings::flowControl(settingText("Communications/Flow Control"));
    m_io->dtr = settingBoolean("Communications/DTR");
    // Must come after the fields above, which the new link is built from. If the port cannot be
    // opened again, connectPort() reports it and the port stays closed.
    if (wasOpen)
        connectPort();
    // The second arguments, 0 here and 4096 below, apply when the setting does not exist.
    m_terminal->setMaximumLines(settingInteger("Backscroll Buffer Lines", 0));
    m_terminal->setMaximumInputBlockSize(settingInteger("Maximum Input Block Size", 4096));
    m_terminal->setLocalEcho(settingBoolean("Local Echo"));
    m_terminal->setLineFeedOnCarriageReturn(settingBoolean("Line Feed On Carriage Return"));
    m_terminal->setHighlightLinks(settingBoolean("Highlight Links"));
    updateActions();
}

// The prefix covers the whole group, so settings that are not in listedSettings, such as
// "Highlight Links", take effect as well.
void TerminalEmulatorWindow::settingChanged(const QString &key)
{
    if (key.startsWith(QLatin1String("Terminal Emulator")))
        applySettings();
}

// Derives the enabled states from the channel and the texts from the settings. The texts are
// rebuilt on each call because the port name and line settings may have changed while the port was
// closed.
void TerminalEmulatorWindow::updateActions()
{
    const bool connected = m_io->isOpen();
    m_connectAction->setEnabled(!connected);
    m_disconnectAction->setEnabled(connected);
    m_sendMenu->setEnabled(connected);
    const QString port = settingText("Communications/Port");
    // The command puts a blank between "&Connect" and its argument.
    const QString line = QStringLiteral("%1 (%2,%3,%4,%5)")
                             .arg(port, settingText("Communications/Baud Rate"),
                                  settingText("Communications/Parity").left(1),
                                  settingText("Communications/Data Bits"), settingText("Communications/Stop Bits"));
    m_connectAction->setMenuTextArgument(line);
    m_connectAction->setToolTip(QStringLiteral("Connect ") + line);
    m_disconnectAction->setToolTip(QStringLiteral("Disconnect ") + port);
}

void TerminalEmulatorWindow::showConnectFailed(const QString &detail)
{
    StudioMessageBox::message(StudioMessageBox::Critical, this, caption, QStringLiteral("Connect failed"), detail,
                              StudioDialog::Ok);
}

// Failure arrives in two ways, as false from the terminal or as an HException from the link, and
// both end in a message. updateActions() runs after either one, so the commands show the real
// state.
void TerminalEmulatorWindow::connectPort()
{
    // The port name is read here and not in applySettings(), so each attempt uses the current
    // setting.
    m_io->port = settingText("Communications/Port");
    try {
        if (!m_terminal->open())
            showConnectFailed(QStringLiteral("Cannot connect to port '%1'.").arg(m_io->port));
    } catch (const HException &error) {
        // The channel stores its link before it finishes setting it up. Without this, an exception
        // after that point would leave isOpen() true for a port that failed to connect.
        m_io->close();
        showConnectFailed(error.text() + QLatin1Char('.'));
    }
    updateActions();
}

void TerminalEmulatorWindow::disconnectPort()
{
    // The sender works on the same channel, so it is stopped while the link still exists; writes
    // to a closed channel only answer -1.
    m_fileSender->stop();
    m_terminal->close();
    updateActions();
}

void TerminalEmulatorWindow::preConnect()
{
    // Has to be worked out before disconnectPort(), which makes isOpen() false. A port that was
    // already closed gives false here, so onDisconnect() does not open one the user had left
    // closed.
    m_reconnectAfterTarget = settingBoolean("Communications/Port Used By Target Interface") && m_terminal->isOpen();
    if (m_reconnectAfterTarget) {
        disconnectPort();
    }
}

void TerminalEmulatorWindow::onDisconnect()
{
    // The flag stays until the next preConnect.
    if (m_reconnectAfterTarget)
        connectPort();
}

void TerminalEmulatorWindow::properties()
{
    // The dialog is placed over the main window, or over this widget's own top-level window when
    // there is none.
    QWidget *owner = guiHost()->mainWindow();
    SimplePropertiesDialog dialog(QStringLiteral("Set terminal emulator properties"), owner ? owner : window(),
                                  m_settings.get());
    dialog.setCaption(QStringLiteral("Terminal Emulator Properties"));
    // Edits go into the settings at once and come back through
    // settingChanged.
    dialog.exec();
}

// Works only as a slot of the buttons: called directly, sender() is no button and nothing is
// written. The byte goes straight to the channel, not through the terminal widget.
void TerminalEmulatorWindow::sendByte()
{
    if (auto *button = qobject_cast<TextToolButton *>(sender()))
        m_io->writeByte(button->id());
}

void TerminalEmulatorWindow::sendFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QString());
    // The path is empty when the user cancels the dialog.
    if (!path.isEmpty())
        sendFileAt(path);
}

// Reports a transfer that cannot start, with the sender's own text. One that breaks off later is
// reported by fileSent().
void TerminalEmulatorWindow::sendFileAt(const QString &path)
{
    if (!m_fileSender->start(path))
        StudioMessageBox::message(StudioMessageBox::Critical, this, caption, QStringLiteral("Send failed"),
                                  m_fileSender->errorString(), StudioDialog::Ok);
}

void TerminalEmulatorWindow::stopSending()
{
    m_fileSender->stop();
}

// A complete transfer ends without a message. Otherwise the counts show how far it got, for
// example "512 of 2048 bytes sent".
void TerminalEmulatorWindow::fileSent(bool complete)
{
    if (complete)
        return;
    StudioMessageBox::message(StudioMessageBox::Critical, this, caption, QStringLiteral("Send failed"),
                              QStringLiteral("%1 of %2 bytes sent").arg(m_fileSender->sent()).arg(m_fileSender->total()),
                              StudioDialog::Ok);
}

// Built afresh for each use, so its entries match the port and transfer state of that moment. The
// caller deletes the menu; m_sendMenu and the window's commands are only shown in it and live on.
StudioPopupMenu *TerminalEmulatorWindow::createContextMenu()
{
    auto *menu = new StudioPopupMenu(this);
    const bool connected = m_io->isOpen();
    menu->addAction(m_connectAction);
    menu->addAction(m_disconnectAction);
    menu->addSeparator();
    m_terminal->addContextMenuItems(menu);
    menu->addSeparator();
    QAction *control = menu->addMenu(m_sendMenu);
    control->setText(QStringLiteral("Send &Control"));
    control->setEnabled(connected);
    QAction *file = menu->addAction(QStringLiteral("Send &File"), this, &TerminalEmulatorWindow::sendFile);
    // One file at a time: the entry is disabled during a transfer, and "Stop Sending" is added
    // below it.
    file->setEnabled(connected && !m_fileSender->isSending());
    if (m_fileSender->isSending())
        menu->addAction(QStringLiteral("Stop Sending"), this, &TerminalEmulatorWindow::stopSending);
    menu->addSeparator();
    menu->addAction(m_propertiesAction);
    // The menu's own entries show no keys. The commands it shows (the
    // window's and the IDE's Copy, Paste, Select All) are shared with menus,
    // tool bars and the key scheme: their keys stay.
    for (QAction *action : menu->actions())
        if (action->parent() == menu)
            action->setShortcut(QKeySequence());
    return menu;
}

void TerminalEmulatorWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // exec() returns once the menu has closed, and the pointer then deletes it. Left to its
    // parent, each right click would keep another menu until the window goes.
    std::unique_ptr<StudioPopupMenu> menu(createContextMenu());
    menu->exec(event->globalPos());
}
