#pragma once

#include <QDialog>
#include <QStringList>

// The lines of the about text: the product's full name, its release, then
// (unless brief) the variant line of the start-up configuration and the
// platform, an empty line and the legal notices, then (unless brief) what
// the installation's two tool chains run (the version and folder of the
// system's arm-none-eabi GCC and of its LLVM, read from the installation's
// links to them), each after an empty line. Without a host macro table the
// start-up configuration is not consulted.
QStringList aboutLines(bool brief);

// The frameless, fixed-size about box: a white card with a black outline,
// the banner at the top left, a second image at the right, the about text in
// grey and an "OK" button (the default) in the bottom-right corner.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // Distances of the contents from the card's edges.
    static constexpr int Margin = 30;

protected:
    void paintEvent(QPaintEvent *event) override;
};
