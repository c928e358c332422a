#pragma once

#include <QDialog>
#include <QRadioButton>

#include <memory>
#include <vector>

struct Installation;

// One installation offered by the chooser.
class StudioChooserRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    StudioChooserRadioButton(const QString &text, Installation *installation, QWidget *parent);

    Installation *installation() const { return m_installation; }

private:
    Installation *m_installation;
};

// The choice among several installed versions for a product code. The
// choice is remembered per code in the settings ("<company>/Lumora
// Launcher/Last Selected/<code>/Product" and ".../Version", major.minor)
// and checked again the next time.
class StudioChooserDialog : public QDialog
{
    Q_OBJECT

public:
    StudioChooserDialog(const std::vector<std::unique_ptr<Installation>> &installations, int code,
                        QWidget *parent = nullptr);

    // The installation chosen; null when none.
    Installation *selected() const { return m_selected; }
    // The settings key of the remembered choice ("Product" or "Version").
    static QString lastSelectedKey(int code, const char *part);

public Q_SLOTS:
    void onOk();
    void onCancel();
    void buttonClicked();

private:
    Installation *m_selected = nullptr;
    int m_code;
};
