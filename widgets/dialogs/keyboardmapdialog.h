#pragma once

// The keyboard map: every command of the command table with its menu
// location, one row per key and its description, and a report of all
// commands put on the clipboard as XML-like text.

#include "widgets/dialogs/studiodialog.h"

#include <QString>

class QPushButton;
class StudioListView;

class KeyboardMapDialog : public StudioDialog
{
    Q_OBJECT

public:
    explicit KeyboardMapDialog(QWidget *parent);

    StudioListView *listView() const { return m_listView; }
    QPushButton *reportButton() const { return m_reportButton; }
    QPushButton *closeButton() const { return m_closeButton; }

    // The report that generateReport() puts on the clipboard.
    static QString reportText();

public Q_SLOTS:
    // Replaces the clipboard's text with the report.
    void generateReport();

private:
    void fillList();

    StudioListView *m_listView = nullptr;
    QPushButton *m_reportButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
