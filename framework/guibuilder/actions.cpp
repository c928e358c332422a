/*
 * Builds the commands from the row table, finds them again by name or key, and carries their keys
 * to and from XML key schemes. The commands become children of the table's parent or of an action
 * group there, and most lookups walk the parent's direct children, so actions added by other code
 * take part as well. Keys travel in a map with up to two entries per command name, one for the
 * primary and one for the alternate key: loading fills the map, applyKeys() puts it on the
 * commands, and currentKeys() and saveKeyScheme() go the other way. The source-control names and
 * icons at the end are derived from bit codes.
 */
#include "framework/guibuilder/actions.h"

#include "icons/iconregistry.h"
#include "framework/guibuilder/actionrows.h"
#include "framework/guibuilder/propertyaction.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/studiomacros.h"
#include "support/atomicfile.h"
#include "support/diagnosticlog.h"
#include "support/inputfile.h"
#include "support/installation.h"
#include "widgets/actions/studioaction.h"

#include <QActionGroup>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// Guarded, so that current() answers null once the table is destroyed instead of a dangling
// pointer.
QPointer<Actions> &currentTable()
{
    static QPointer<Actions> table;
    return table;
}

// Images that the icon registry does not hold are drawn here once per name:
// a plate with the name's first letter (its last character when that is a
// digit, so that numbered commands differ), so that commands sharing a name
// share one image.
QIcon drawnCommandImage(const QString &name)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x50, 0x60, 0x78));
    painter.setBrush(QColor(0xdc, 0xe4, 0xf0));
    // The half-pixel offset puts the one-pixel outline on pixel centres, which keeps its straight
    // edges sharp under antialiasing.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    // "FileOpen" gives "F" and "EditSetArgument3" gives "3".
    QString initial = name.left(1);
    if (!name.isEmpty() && name.back().isDigit())
        initial = name.right(1);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, initial);
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

// Null and "" both give an empty icon here; the difference between them matters only to
// makeTableCommand(). The registry is asked once per name, and its image or the drawn one is then
// kept for the rest of the run.
QIcon commandImage(const char *name)
{
    if (!name || !*name)
        return QIcon();
    static QHash<QString, QIcon> images;
    const QString key = QString::fromLatin1(name);
    const auto found = images.constFind(key);
    if (found != images.constEnd())
        return *found;
    const QIcon *registered = iconForName(key);
    const QIcon image = registered ? *registered : drawnCommandImage(key);
    images.insert(key, image);
    return image;
}

// A null image picks the constructor without an icon, while "" passes an empty one. The owner
// becomes the command's parent, which may be an action group.
StudioAction *makeTableCommand(const actiontable::CommandRow &row, QObject *owner)
{
    using actiontable::CommandKind;
    const bool toggle = row.flags & actiontable::Checkable;
    switch (row.kind) {
    case CommandKind::Property: {
        // The setting is null when there are no environment settings; the action is still created,
        // so that the table has no gap. The Checkable flag plays no part for this kind.
        PropertyValue *setting = environmentSettings
            ? environmentSettings->setting(QString::fromLatin1(row.text)) : nullptr;
        if (row.image)
            return new PropertyAction(setting, commandImage(row.image), owner, row.name);
        return new PropertyAction(setting, owner, row.name);
    }
    case CommandKind::Deferred:
        if (row.image)
            return new DeferredStudioAction(commandImage(row.image), owner, row.name, toggle);
        return new DeferredStudioAction(owner, row.name, toggle);
    case CommandKind::Plain:
        break;
    }
    if (row.image)
        return new StudioAction(commandImage(row.image), owner, row.name, toggle);
    return new StudioAction(owner, row.name, toggle);
}

// Fires a command as if it were triggered. Straight to the signal:
// trigger() would toggle a checkable command.
void fireCommand(QAction *command)
{
    // The enabled state is not looked at here; both callers test it first.
    if (auto *studio = qobject_cast<StudioAction *>(command))
        Q_EMIT studio->activated();
    else
        Q_EMIT command->triggered(command->isChecked());
}

// --- Keys

QString portableText(const QKeySequence &key)
{
    // The portable form does not depend on platform or language, so a scheme written on one
    // machine reads back on another.
    return key.toString(QKeySequence::PortableText);
}

// Whether the chords of `shorter` begin `longer`.
bool beginsWith(const QKeySequence &longer, const QKeySequence &shorter)
{
    // An empty sequence begins every other one, so callers that mean "no key" have to sort it out
    // beforehand.
    if (shorter.count() > longer.count())
        return false;
    for (int i = 0; i < shorter.count(); ++i) {
        if (shorter[i] != longer[i])
            return false;
    }
    return true;
}

// True in either direction: "Ctrl+K" overlaps "Ctrl+K, Ctrl+C", because the shorter key is
// complete before the longer one can be typed to its end.
bool keysOverlap(const QKeySequence &a, const QKeySequence &b)
{
    return beginsWith(a, b) || beginsWith(b, a);
}

// Only a StudioAction has an alternate key; a plain action, or null, gives an empty one.
QKeySequence alternateKeyOf(const QAction *command)
{
    const auto *studio = qobject_cast<const StudioAction *>(command);
    return studio ? studio->alternateAccel() : QKeySequence();
}

// The command must not be null; the member of the same name checks that before calling.
void setPrimaryKey(QAction *command, const QKeySequence &key)
{
    if (auto *studio = qobject_cast<StudioAction *>(command))
        studio->setAccel(key);
    else
        command->setShortcut(key);
}

// The suffix lets one flat map hold both keys of a command: "FileOpen.primary" beside
// "FileOpen.secondary".
QString primaryEntry(const QString &name)
{
    return name + QStringLiteral(".primary");
}

QString secondaryEntry(const QString &name)
{
    return name + QStringLiteral(".secondary");
}

// For element text only: quotes are left alone, so it does not fit an attribute. Going character
// by character keeps the ampersands it writes from being escaped again.
QString xmlEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// An empty key gets no element, so when the line is read back that entry is simply missing from
// the map.
QString itemLine(const QString &name, const QKeySequence &primary, const QKeySequence &secondary)
{
    // A quote in a name would end the attribute early.
    QString line = QStringLiteral("    <item name=\"") + name.toHtmlEscaped() + QStringLiteral("\">");
    if (!primary.isEmpty())
        line += QStringLiteral("<key>") + xmlEscaped(portableText(primary)) + QStringLiteral("</key>");
    if (!secondary.isEmpty())
        line += QStringLiteral("<alt>") + xmlEscaped(portableText(secondary)) + QStringLiteral("</alt>");
    return line + QStringLiteral("</item>");
}

void logKeySchemeError(const QString &text)
{
    // The text goes in as an argument and not as the format, since a path may contain percent
    // signs.
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "%s", qPrintable(text));
}

// The text of the first element `tag` below `item`; null when it has none.
QString firstElementText(const QDomElement &item, const QString &tag, bool *found)
{
    // `found` tells a missing element from an empty one, as both give an empty text. It is written
    // in either case and must not be null.
    const QDomNodeList elements = item.elementsByTagName(tag);
    *found = !elements.isEmpty();
    return *found ? elements.item(0).toElement().text() : QString();
}

} // namespace

// --- The table

Actions::Actions(QObject *parent, Contents contents) : QObject(parent)
{
    // Without a parent there is nothing to own the commands, so none are built. The newest table
    // becomes the current one, whatever it contains.
    if (contents == Contents::AllCommands && parent)
        build();
    currentTable() = this;
}

// The commands and groups belong to the parent and outlive the table.
Actions::~Actions() = default;

Actions *Actions::current()
{
    return currentTable().data();
}

// Turns each row into a command. A row's position is its command id, so the rows must stay in the
// order of the Command values.
void Actions::build()
{
    using namespace actiontable;
    QObject *owner = parent();
    const std::span<const CommandRow> rows = commandRows();
    for (size_t id = 0; id < rows.size(); ++id) {
        const CommandRow &row = rows[id];
        QObject *commandParent = owner;
        // Each group is made when its first member turns up. A row with both group flags would go
        // to the outline group.
        if (row.flags & OutlineGroup) {
            if (!m_outlineGroup)
                m_outlineGroup = new QActionGroup(owner);
            commandParent = m_outlineGroup;
        } else if (row.flags & TextSizeGroup) {
            if (!m_textSizeGroup)
                m_textSizeGroup = new QActionGroup(owner);
            commandParent = m_textSizeGroup;
        }
        StudioAction *command = makeTableCommand(row, commandParent);
        m_commands[id] = command;
        // For a property toggle the text names the setting and must not end up in the menu.
        if (row.text && row.kind != CommandKind::Property)
            command->setMenuTextArgument(QString::fromLatin1(row.text));
        if (row.flags & FocusOwner)
            command->setFocusOwnerOnActivate();
        if ((row.flags & ArgumentSlot) && row.code >= 0 && row.code < int(m_setArgument.size()))
            m_setArgument[row.code] = command;
        if ((row.flags & SourceControlSlot) && row.code >= 0 && row.code < int(m_sourceControl.size()))
            m_sourceControl[row.code] = command;
    }
    // Only after the loop, because a pair may name a command from a later row.
    for (const ShiftPair &pair : shiftPairs())
        m_commands[pair.command]->setShiftAction(m_commands[pair.shiftCommand]);
    // Pairs the plain and the recursive form of each of the nine operations with its immediate
    // form: 0x00 (Commit) with 0x20, and 0x10 (Commit, recursive) with 0x30. The table needs a row
    // for each of these codes, since the slots are used without a check.
    for (int operation = 0; operation < 9; ++operation) {
        m_sourceControl[operation]->setShiftAction(m_sourceControl[operation + 0x20]);
        m_sourceControl[operation + 0x10]->setShiftAction(m_sourceControl[operation + 0x30]);
    }
}

// An id outside the table gives null.
StudioAction *Actions::command(Command id) const
{
    return id >= 0 && id < CommandCount ? m_commands[id] : nullptr;
}

StudioAction *Actions::setArgumentCommand(int digit) const
{
    return digit >= 0 && digit < int(m_setArgument.size()) ? m_setArgument[digit] : nullptr;
}

// The code is an operation plus flag bits: 0x11 is Update (1) with the recursive bit (0x10).
StudioAction *Actions::sourceControlCommand(int code) const
{
    return code >= 0 && code < int(m_sourceControl.size()) ? m_sourceControl[code] : nullptr;
}

// Collected afresh on each call, so commands added to or removed from the parent are taken into
// account. The result is a copy, which lets callers change keys or fire commands while they walk
// it.
QList<QAction *> Actions::commands() const
{
    QList<QAction *> found;
    if (!parent())
        return found;
    for (QObject *child : parent()->children()) {
        if (auto *action = qobject_cast<QAction *>(child))
            found.append(action);
    }
    return found;
}

// An unknown name and a disabled command are both ignored without a report.
void Actions::activateAction(const QString &name)
{
    QAction *command = findCommand(name);
    if (command && command->isEnabled())
        fireCommand(command);
}

// --- Keys

bool Actions::activateByKey(const QKeySequence &key)
{
    // Compares whole primary keys; alternates are not tried. A disabled holder is passed over, so
    // an enabled one further on can still answer to the same key.
    for (QAction *command : commands()) {
        if (command->isEnabled() && command->shortcut() == key) {
            fireCommand(command);
            return true;
        }
    }
    return false;
}

QStringList Actions::commandNames() const
{
    QStringList names;
    for (QAction *command : commands()) {
        if (!command->objectName().isEmpty())
            names.append(command->objectName());
    }
    return names;
}

// A command without a status tip still gets its name and the separator.
QStringList Actions::commandDescriptions(QChar separator) const
{
    QStringList descriptions;
    for (QAction *command : commands()) {
        if (!command->objectName().isEmpty())
            descriptions.append(command->objectName() + separator + command->statusTip());
    }
    return descriptions;
}

QAction *Actions::findCommand(const QString &name) const
{
    // Unnamed commands (a window's own drop-downs) are no named commands.
    if (name.isEmpty())
        return nullptr;
    // A remembered command is used only if it still exists, still has the same parent and still
    // bears the name; otherwise the search below replaces it.
    const auto known = m_foundByName.constFind(name);
    if (known != m_foundByName.cend()) {
        QAction *command = known.value().data();
        if (command && command->parent() == parent() && command->objectName() == name)
            return command;
    }
    for (QAction *command : commands()) {
        if (command->objectName() == name) {
            m_foundByName.insert(name, command);
            return command;
        }
    }
    // Drops an outdated entry, so that the cache does not keep names that no longer lead anywhere.
    m_foundByName.remove(name);
    return nullptr;
}

// Unlike activateByKey() this also finds disabled commands.
QAction *Actions::findCommandByKey(const QKeySequence &key) const
{
    for (QAction *command : commands()) {
        if (command->shortcut() == key)
            return command;
    }
    return nullptr;
}

// `alternative` chooses which of the two keys is compared. Without `exact`, overlapping keys count
// too: "Ctrl+K" then also finds a command on "Ctrl+K, Ctrl+C".
QList<QAction *> Actions::commandsWithKey(const QKeySequence &key, bool exact, bool alternative) const
{
    QList<QAction *> found;
    // No key is a prefix of every key; it stands for none here.
    if (key.isEmpty())
        return found;
    for (QAction *command : commands()) {
        // With `alternative` the result holds StudioActions only; assignKey() relies on this for
        // its static cast.
        if (alternative && !qobject_cast<StudioAction *>(command))
            continue;
        const QKeySequence held = alternative ? alternateKeyOf(command) : command->shortcut();
        if (held.isEmpty())
            continue;
        if (exact ? held == key : keysOverlap(held, key))
            found.append(command);
    }
    return found;
}

// Replaces whatever the map held. Empty keys are left out, so a missing entry means "no key".
void Actions::currentKeys(KeyMap &map) const
{
    map.clear();
    for (QAction *command : commands()) {
        const QString name = command->objectName();
        if (name.isEmpty())
            continue;
        if (!command->shortcut().isEmpty())
            map.insert(primaryEntry(name), command->shortcut());
        const QKeySequence alternate = alternateKeyOf(command);
        if (!alternate.isEmpty())
            map.insert(secondaryEntry(name), alternate);
    }
}

// Replaces rather than merges: a named command that is missing from the map loses both its keys.
// Unnamed commands keep theirs.
void Actions::applyKeys(const KeyMap &map)
{
    for (QAction *command : commands()) {
        const QString name = command->objectName();
        if (name.isEmpty())
            continue;
        setPrimaryKey(command, map.value(primaryEntry(name)));
        if (auto *studio = qobject_cast<StudioAction *>(command))
            studio->setAlternateAccel(map.value(secondaryEntry(name)));
    }
}

// Writes only what belongs to an existing named command; map entries for other names are dropped.
// Returns false after logging the error if the file cannot be written.
bool Actions::saveKeyScheme(const QString &path, const KeyMap &map) const
{
    QStringList items;
    for (QAction *command : commands()) {
        const QString name = command->objectName();
        if (name.isEmpty())
            continue;
        const QKeySequence primary = map.value(primaryEntry(name));
        const QKeySequence secondary =
            qobject_cast<StudioAction *>(command) ? map.value(secondaryEntry(name)) : QKeySequence();
        if (!primary.isEmpty() || !secondary.isEmpty())
            items.append(itemLine(name, primary, secondary));
    }
    // Sorted, so that the file does not depend on the order in which the commands were created.
    items.sort();
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<keyboard>"),
                      QStringLiteral("  <keyscheme name=\"Default\">")};
    lines += items;
    lines += QStringList{QStringLiteral("  </keyscheme>"), QStringLiteral("</keyboard>")};

    QString error;
    if (!writeFileAtomically(path, lines.join(QLatin1Char('\n')).toUtf8(), &error)) {
        logKeySchemeError(QStringLiteral("cannot save the key scheme %1: %2").arg(path, error));
        return false;
    }
    return true;
}

// Adds to the map without clearing it: names in the file replace their entries, the others stay.
// The file is read and parsed before anything is inserted, so a failure leaves the map as it was.
bool Actions::loadKeyScheme(const QString &path, KeyMap &map)
{
    // Through the input gate: a scheme file may be a pipe or a device.
    QByteArray bytes;
    // The answer is an error text; empty means the file was read.
    if (!readRegularFile(path, bytes).isEmpty())
        return false;
    QDomDocument document;
    if (!document.setContent(bytes))
        return false;
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("item"));
    for (int i = 0; i < items.count(); ++i) {
        const QDomElement item = items.item(i).toElement();
        const QString name = item.attribute(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        bool found = false;
        const QString primary = firstElementText(item, QStringLiteral("key"), &found);
        // An empty key element still inserts an empty sequence, which overrides a key already in
        // the map. An absent element leaves that entry alone.
        if (found)
            map.insert(primaryEntry(name), QKeySequence::fromString(primary, QKeySequence::PortableText));
        const QString secondary = firstElementText(item, QStringLiteral("alt"), &found);
        if (found)
            map.insert(secondaryEntry(name), QKeySequence::fromString(secondary, QKeySequence::PortableText));
    }
    return true;
}

QString Actions::keyConflicts() const
{
    // Holds only keys that met no conflict. If A, B and C all use Ctrl+S, the report says that B
    // and C each conflict with A, but not that C conflicts with B.
    QMap<QKeySequence, QString> holders;
    QStringList report;
    const auto check = [&](const QString &name, const QKeySequence &key) {
        bool conflicted = false;
        // Runs on after a hit, since one short key can clash with several longer ones: "Ctrl+K"
        // with both "Ctrl+K, Ctrl+C" and "Ctrl+K, Ctrl+U" gives two lines.
        for (auto held = holders.constBegin(); held != holders.constEnd(); ++held) {
            if (!keysOverlap(key, held.key()))
                continue;
            conflicted = true;
            QString keys = portableText(key);
            // Keys that merely overlap are both shown, equal ones once.
            if (portableText(held.key()) != keys)
                keys += QStringLiteral(" and ") + portableText(held.key());
            report.append(QStringLiteral("%1 conflicts with %2 (%3)").arg(name, held.value(), keys));
        }
        if (!conflicted)
            holders.insert(key, name);
    };
    for (QAction *command : commands()) {
        const QString name = command->objectName();
        if (name.isEmpty())
            continue;
        if (!command->shortcut().isEmpty())
            check(name, command->shortcut());
        // Checked against the same holders, so an alternate that overlaps its own command's
        // primary key is reported as well.
        const QKeySequence alternate = alternateKeyOf(command);
        if (!alternate.isEmpty())
            check(name, alternate);
    }
    return report.join(QLatin1Char('\n'));
}

void Actions::setPrimaryKey(QAction *command, const QKeySequence &key)
{
    // The leading colons reach the helper at file level; without them the method would call
    // itself.
    if (command)
        ::setPrimaryKey(command, key);
}

QKeySequence Actions::alternateKey(const QAction *command)
{
    return alternateKeyOf(command);
}

// Takes the key away from every command whose primary or alternate key overlaps it, then gives it
// to `command`. The command may itself be among the holders, so its key is set last. An empty key
// takes nothing from others and just clears the command's primary key.
void Actions::assignKey(QAction *command, const QKeySequence &key)
{
    if (!command)
        return;
    for (QAction *holder : commandsWithKey(key, false, false))
        setPrimaryKey(holder, QKeySequence());
    for (QAction *holder : commandsWithKey(key, false, true))
        static_cast<StudioAction *>(holder)->setAlternateAccel(QKeySequence());
    setPrimaryKey(command, key);
}

// The defaults are loaded before anything is changed: if they cannot be read, the user's file and
// the present keys stay. After that, named commands without a default end up with no key.
bool Actions::resetKeys(const QString &installationFile, const QString &userFile)
{
    KeyMap defaults;
    if (!loadKeyScheme(installationFile, defaults))
        return false;
    QFile::remove(userFile);
    applyKeys(defaults);
    return true;
}

bool Actions::resetKeys()
{
    return resetKeys(installationKeySchemePath(), userKeySchemePath());
}

QString Actions::installationKeySchemePath()
{
    return installDirectory().toString() + QStringLiteral("/bin/keyboard.xml");
}

QString Actions::userKeySchemePath()
{
    return userDataDirectory() + QStringLiteral("/keyboard.xml");
}

// --- Source-control names

namespace {

// The part of a source-control command that does not depend on its flag bits.
struct SourceControlOperation
{
    const char *word;
    const char *image; // "" for an empty icon
};

// The position is the operation's code, from 0 for Commit to 8 for Get, so entries must not be
// reordered. The pairing loop in Actions::build() counts on nine of them.
const SourceControlOperation sourceControlOperations[] = {
    {"Commit", "SourceControlCheckIn"},
    {"Update", "SourceControlGetLatestVersion"},
    {"Revert", "SourceControlUndoCheckOut"},
    {"Lock", ""},
    {"Unlock", ""},
    {"Add", "SourceControlAddToSourceControl"},
    {"Remove", "SourceControlRemoveFromSourceControl"},
    {"Resolved", "SourceControlResolved"},
    {"Get", ""},
};

// Both bits lie above the highest operation code, 8, so they can be added to a code and masked off
// again.
constexpr int sourceControlRecursive = 0x10;
constexpr int sourceControlImmediate = 0x20;

// 0x31 without the flag bits is 1, Update. 0x09 is past the end of the table and gives null, as
// does a negative code.
const SourceControlOperation *sourceControlOperation(int code)
{
    const int operation = code & ~(sourceControlRecursive | sourceControlImmediate);
    return operation >= 0 && operation < int(std::size(sourceControlOperations))
        ? &sourceControlOperations[operation] : nullptr;
}

} // namespace

// The immediate part comes before the recursive one: 0x31 gives
// "SourceControlUpdateImmediateRecursive". An unknown operation leaves out the word but keeps the
// flag parts.
QString sourceControlActionName(int code)
{
    QString name = QStringLiteral("SourceControl");
    if (const SourceControlOperation *operation = sourceControlOperation(code))
        name += QLatin1String(operation->word);
    if (code & sourceControlImmediate)
        name += QStringLiteral("Immediate");
    if (code & sourceControlRecursive)
        name += QStringLiteral("Recursive");
    return name;
}

// The flag bits do not change the icon. Operations without an image and unknown codes both give an
// empty one.
QIcon sourceControlActionIcon(int code)
{
    const SourceControlOperation *operation = sourceControlOperation(code);
    return operation ? commandImage(operation->image) : QIcon();
}
