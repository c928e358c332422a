#pragma once

// Implemented beside QWidget by option pages: the paged dialog fills a page
// once, just before it is first shown, and asks it before switching away
// or closing.
class WidgetInitializer
{
public:
    virtual ~WidgetInitializer() = default;

    // Fills the page; called once.
    virtual void initialize() = 0;
    // False keeps the user on the page (after a warning, say).
    virtual bool canLeave() { return true; }

    bool isInitialized() const { return m_initialized; }
    void setInitialized(bool initialized) { m_initialized = initialized; }

private:
    bool m_initialized = false;
};
