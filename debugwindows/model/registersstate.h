#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

// What a Registers window keeps for one debug project: the paths ("group",
// or "group/register") of its expanded rows, of the registers shown in each
// format other than hexadecimal, and of every register it shows, in tree
// order.
struct RegistersWindowState
{
    QString name;
    QStringList open;
    QStringList binary;
    QStringList octal;
    QStringList decimal;
    QStringList unsignedDecimal;
    QStringList character;
    QStringList shown;

    void clearLists();
    // The list of a display format (1, 2, 8, 10, 11); null for 16 and
    // others.
    QStringList *formatList(int format);
};

// The states of one window, the current one and whether the next rebuild
// adds the debugger's defaults. `start` and `switchTo` hold the rules of a
// session start and a change of debug project; the window records its tree
// when asked and rebuilds when told.
class RegistersStateList
{
public:
    const std::vector<std::unique_ptr<RegistersWindowState>> &states() const { return m_states; }
    RegistersWindowState *current() const { return m_current; }
    bool applyDefaults() const { return m_applyDefaults; }
    void setApplyDefaults(bool on) { m_applyDefaults = on; }

    // A session starts: without a current state a new one of the name is
    // made current (with defaults); a current state without a name takes
    // it.
    void start(const QString &name);
    // The debug project is `name`. False when the tree already shows its
    // state (nothing to do); otherwise the tree was recorded into the old
    // state (`record`, only when the tree has rows) and the state of the
    // name, found or made with defaults, is current.
    bool switchTo(const QString &name, bool treeHasRows,
                  const std::function<void(RegistersWindowState &)> &record);
    // The session is cleared: no states, defaults for the next one.
    void clear();
    // States read from a session: appended in order; the first becomes
    // current and defaults are off when there are any.
    void restore(std::vector<std::unique_ptr<RegistersWindowState>> states);

private:
    RegistersWindowState *append(const QString &name);

    std::vector<std::unique_ptr<RegistersWindowState>> m_states;
    RegistersWindowState *m_current = nullptr;
    bool m_applyDefaults = false;
};

// The window's session element: one "RegisterWindow" child per state with
// "name", "openNodes", "binaryNodes", "octalNodes", "decimalNodes",
// "unsignedNodes", "asciiNodes" and "visibleNodes", lists joined by ";".
namespace RegistersSessionCodec {

void write(QDomDocument &document, QDomElement &element, const RegistersStateList &states);
// The children in order as long as they are elements (tag names are not
// checked); absent attributes give an empty name or lists; empty list
// parts are skipped.
std::vector<std::unique_ptr<RegistersWindowState>> read(const QDomElement &element);

} // namespace RegistersSessionCodec
