#pragma once

// An editable combo box whose entries are a history list kept in one
// string-list environment setting (most recent first). The entries follow
// the setting: every change of it refills the box and makes the first entry
// current; with an empty setting the box shows the setting's default list.
// `addToHistory` puts the current text at the front of the stored list. The
// find fields of the editor and of the other find dialogs are boxes of this
// class. The value is not owned and must outlive the box.

#include "widgets/inputs/studiocombobox.h"

class EnvironmentPropertyValue;

class PropertyHistoryComboBox : public StudioComboBox
{
    Q_OBJECT

public:
    // keepEmptyEntries: empty items of the stored list become entries, and
    // an empty text goes into the history too.
    PropertyHistoryComboBox(EnvironmentPropertyValue *value, QWidget *parent = nullptr,
                            bool keepEmptyEntries = false, const char *name = nullptr);

    EnvironmentPropertyValue *propertyValue() const { return m_value; }
    bool keepEmptyEntries() const { return m_keepEmptyEntries; }

    // Puts the current text at the front of the stored list (an earlier copy
    // removed, at most 10 kept) and stores it; the box then refills.
    void addToHistory();

    // 150 pixels wide whatever the entries, so a long history does not widen
    // the dialog.
    QSize sizeHint() const override;

public Q_SLOTS:
    // Refills the entries from the setting.
    void propertyChanged();

private:
    EnvironmentPropertyValue *m_value;
    bool m_keepEmptyEntries;
};
