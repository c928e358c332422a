#pragma once

// The Progress page of the package manager: two bars with a title and a
// status line each; the second one serves installations that run beside
// the downloads and starts hidden.

#include <QWidget>

class QLabel;
class StudioProgressBar;

class PackageManagerProgressBarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PackageManagerProgressBarWidget(QWidget *parent = nullptr);

    // Repaints at once: the user-interface thread may be busy afterwards.
    void setTitle(const QString &text);
    void setStatus(const QString &text);
    QString title() const;
    QString status() const;
    StudioProgressBar *progressBar() const { return m_bar; }

private:
    QLabel *m_title = nullptr;
    StudioProgressBar *m_bar = nullptr;
    QLabel *m_status = nullptr;
};

class PackageManagerProgressWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PackageManagerProgressWidget(QWidget *parent = nullptr);

    PackageManagerProgressBarWidget *firstBar() const { return m_first; }
    PackageManagerProgressBarWidget *secondBar() const { return m_second; }

private:
    PackageManagerProgressBarWidget *m_first = nullptr;
    PackageManagerProgressBarWidget *m_second = nullptr;
};
