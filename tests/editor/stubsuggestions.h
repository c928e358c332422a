#pragma once

// A suggestion popup of five rows for the keyboard tests: row N holds the
// suggestion "itemN", which types its label when applied to an editor.

#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/codeeditsuggestionrows.h"
#include "editor/core/codeedit.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace editortest {

class StubSuggestion : public CodeEditSuggestion
{
public:
    StubSuggestion(int row, bool callable) : m_label(QStringLiteral("item%1").arg(row)), m_callable(callable) {}
    QString label() const override { return m_label; }
    bool isCallable() const override { return m_callable; }
    int iconKind() const override { return 0; }
    void apply(CodeEdit *editor) override { editor->insertText(m_label); }

private:
    QString m_label;
    bool m_callable;
};

class StubPopup : public QWidget, public CodeEditSuggestionRows
{
public:
    // The suggestion of `callableRow` asks for signature help.
    explicit StubPopup(int callableRow = -1)
    {
        for (int row = 0; row < 5; ++row)
            m_rows.push_back(std::make_unique<StubSuggestion>(row, row == callableRow));
    }
    bool isSuggestionListVisible() const override { return true; }
    bool isSignatureTipVisible() const override { return tipShown; }
    int suggestionRowCount() const override { return int(m_rows.size()); }
    int currentSuggestionRow() const override { return current; }
    void setCurrentSuggestionRow(int row) override { current = row; }
    void suggestionCursorUp() override { current = std::max(0, current - 1); }
    CodeEditSuggestion *suggestionAt(int row) const override
    {
        return row >= 0 && row < suggestionRowCount() ? m_rows[std::size_t(row)].get() : nullptr;
    }

    int current = -1;
    bool tipShown = false;

private:
    std::vector<std::unique_ptr<StubSuggestion>> m_rows;
};

} // namespace editortest
