#pragma once

#include "widgets/dialogs/studiofindincrementaldialog.h"

class TextLogWidget;

// The incremental find bar of a text log: searches the log that is its
// parent as its text changes and with its find next / previous keys.
class TextLogWidgetFindIncrementalDialog : public StudioFindIncrementalDialog
{
    Q_OBJECT

public:
    explicit TextLogWidgetFindIncrementalDialog(TextLogWidget *log);

    // Puts a text into the find field and selects it.
    void setFindText(const QString &text);
    // The option bits of the log's search from the find settings.
    static int optionsFromSettings();

public Q_SLOTS:
    void findNext() override;
    void findPrev() override;
    void textChanged() override;

private:
    TextLogWidget *m_log;
};
