#pragma once

// The clipboard ring window: the texts last cut or copied in the code
// editors, newest at the top, one button each; the checked button is the
// ring's current entry. A click pastes an entry, its menu pastes or
// deletes it. The texts and rules are the ClipboardRingModel's: they reach
// the settings only while "Environment/Clipboard Ring/Save" is on.

#include "editor/companions/memoryclipboardring.h"
#include "editor/companions/model/clipboardringmodel.h"
#include "editor/core/clipboardring.h"
#include "framework/docking/studiodockwindow.h"

#include <QList>

class ClipboardScrollView;
class ClipboardToolButton;
class QButtonGroup;
class QVBoxLayout;

class ClipboardRingWindow : public StudioDockWindow, public ClipboardRing
{
    Q_OBJECT

public:
    ClipboardRingWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                        const char *objectName = "ClipboardRingWindow", Qt::WindowFlags flags = {});
    ~ClipboardRingWindow() override;

    QString defaultDockSite() const { return QStringLiteral("DockRightMiddle"); }
    QString dockSite(const QString &perspective) const override;

    QString currentText() const override { return m_model.currentText(); }
    QString joinedText() const override { return m_model.joinedText(); }
    void cycle() override;

    // The ring's buttons, oldest first.
    const QList<ClipboardToolButton *> &buttons() const { return m_buttons; }
    const ClipboardRingModel &model() const { return m_model; }
    QWidget *buttonArea() const { return m_area; }

Q_SIGNALS:
    void pasteText(const QString &text);

public Q_SLOTS:
    void addClipboardItem(const QString &text) override;
    void clearRing();
    void fragmentClicked();
    void fragmentDelete();
    void fragmentPaste();

private:
    ClipboardToolButton *makeButton(const QString &text);
    void removeButton(int index);
    void showChecked();
    void settingChanged(const QString &key);

    EnvironmentClipboardRingSettings m_settings;
    ClipboardRingModel m_model;
    ClipboardScrollView *m_scrollView = nullptr;
    QWidget *m_area = nullptr;
    QButtonGroup *m_group = nullptr;
    QVBoxLayout *m_buttonLayout = nullptr;
    QList<ClipboardToolButton *> m_buttons;
};
