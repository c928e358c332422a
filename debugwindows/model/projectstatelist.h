#pragma once

#include <QString>

#include <memory>
#include <vector>

// The states a window keeps per debug project, in order of creation, and the
// current one. `start` and `switched` decide which state is current; they
// answer what the window has to do, so the rules stay free of widgets.
// State is any type with a `QString name`.
template <class State>
class ProjectStateList
{
public:
    // What `switched` asks of the window after it stored its settings.
    enum class Switch { Stay, Apply, Keep };

    const std::vector<std::unique_ptr<State>> &states() const { return m_states; }
    State *current() const { return m_current; }
    bool isEmpty() const { return m_states.empty(); }

    void clear()
    {
        m_current = nullptr;
        m_states.clear();
    }
    State *append(std::unique_ptr<State> state)
    {
        m_states.push_back(std::move(state));
        return m_states.back().get();
    }
    void setCurrent(State *state) { m_current = state; }

    // A debug session starts: without a current state one named `name` is
    // made current; a current state without a name takes it.
    void start(const QString &name)
    {
        if (!m_current) {
            auto state = std::make_unique<State>();
            state->name = name;
            m_current = append(std::move(state));
        } else if (m_current->name.isEmpty()) {
            m_current->name = name;
        }
    }

    // The debug project changes (the window stored its settings before):
    // the first state of that name becomes current. Stay when it already
    // was, Apply when another state was chosen, Keep when a new state was
    // made (the window keeps what it shows).
    Switch switched(const QString &name)
    {
        for (const auto &state : m_states) {
            if (state->name != name)
                continue;
            if (state.get() == m_current)
                return Switch::Stay;
            m_current = state.get();
            return Switch::Apply;
        }
        auto state = std::make_unique<State>();
        state->name = name;
        m_current = append(std::move(state));
        return Switch::Keep;
    }

private:
    std::vector<std::unique_ptr<State>> m_states;
    State *m_current = nullptr;
};
