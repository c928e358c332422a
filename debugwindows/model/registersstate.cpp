/*
 * Keeps one set of row paths per debug project for a Registers window and moves these sets to and
 * from the session XML. Session start, project change and restore decide which state is current
 * and whether the next rebuild adds defaults. The states live on the heap, so the current pointer
 * stays valid while the vector grows. Writing and reading walk the same attribute table, which
 * keeps names and lists matched.
 */
#include "debugwindows/model/registersstate.h"

#include <QDomDocument>
#include <QDomElement>

// The name stays, because switchTo finds a state by it.
void RegistersWindowState::clearLists()
{
    open.clear();
    binary.clear();
    octal.clear();
    decimal.clear();
    unsignedDecimal.clear();
    character.clear();
    shown.clear();
}

QStringList *RegistersWindowState::formatList(int format)
{
    switch (format) {
    case 1: return &character;
    case 2: return &binary;
    case 8: return &octal;
    case 10: return &decimal;
    case 11: return &unsignedDecimal;
    default: return nullptr;
    }
}

RegistersWindowState *RegistersStateList::append(const QString &name)
{
    auto state = std::make_unique<RegistersWindowState>();
    state->name = name;
    m_states.push_back(std::move(state));
    return m_states.back().get();
}

// A current state that already has a name keeps it, even when the given name differs.
void RegistersStateList::start(const QString &name)
{
    if (!m_current) {
        m_current = append(name);
        m_applyDefaults = true;
    } else if (m_current->name.isEmpty()) {
        m_current->name = name;
    }
}

bool RegistersStateList::switchTo(const QString &name, bool treeHasRows,
                                  const std::function<void(RegistersWindowState &)> &record)
{
    RegistersWindowState *found = nullptr;
    for (const auto &state : m_states)
        if (state->name == name) {
            found = state.get();
            break;
        }
    // Without rows the same state still counts as a switch, so the caller is told to rebuild.
    if (found && found == m_current && treeHasRows)
        return false;
    // Recorded before the current state changes, since the rows belong to the old one. A tree
    // without rows is skipped: emptying the lists for it would lose the paths they hold.
    if (treeHasRows && m_current) {
        m_current->clearLists();
        record(*m_current);
    }
    if (found) {
        m_current = found;
    } else {
        m_current = append(name);
        m_applyDefaults = true;
    }
    return true;
}

void RegistersStateList::clear()
{
    // Left alone, the pointer would dangle and start would take it for a current state.
    m_current = nullptr;
    m_states.clear();
    m_applyDefaults = true;
}

void RegistersStateList::restore(std::vector<std::unique_ptr<RegistersWindowState>> states)
{
    for (auto &state : states)
        m_states.push_back(std::move(state));
    // With nothing restored and nothing held before, the current state and the defaults flag stay
    // as they were.
    if (!m_states.empty()) {
        m_applyDefaults = false;
        m_current = m_states.front().get();
    }
}

namespace RegistersSessionCodec {

namespace {

struct ListAttribute
{
    const char *name;
    QStringList RegistersWindowState::*list;
};

// In the order the attributes are written.
const ListAttribute listAttributes[] = {
    {"openNodes", &RegistersWindowState::open},
    {"binaryNodes", &RegistersWindowState::binary},
    {"octalNodes", &RegistersWindowState::octal},
    {"decimalNodes", &RegistersWindowState::decimal},
    {"unsignedNodes", &RegistersWindowState::unsignedDecimal},
    {"asciiNodes", &RegistersWindowState::character},
    {"visibleNodes", &RegistersWindowState::shown},
};

} // namespace

void write(QDomDocument &document, QDomElement &element, const RegistersStateList &states)
{
    for (const auto &state : states.states()) {
        QDomElement child = document.createElement(QStringLiteral("RegisterWindow"));
        child.setAttribute(QStringLiteral("name"), state->name);
        for (const ListAttribute &attribute : listAttributes)
            child.setAttribute(QLatin1String(attribute.name), ((*state).*attribute.list).join(u';'));
        element.appendChild(child);
    }
}

std::vector<std::unique_ptr<RegistersWindowState>> read(const QDomElement &element)
{
    std::vector<std::unique_ptr<RegistersWindowState>> states;
    for (QDomNode node = element.firstChild(); node.isElement(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        auto state = std::make_unique<RegistersWindowState>();
        state->name = child.attribute(QStringLiteral("name"));
        // An empty list is written as an empty text, which a plain split would turn into one empty
        // path.
        for (const ListAttribute &attribute : listAttributes)
            (*state).*attribute.list =
                child.attribute(QLatin1String(attribute.name)).split(u';', Qt::SkipEmptyParts);
        states.push_back(std::move(state));
    }
    return states;
}

} // namespace RegistersSessionCodec
