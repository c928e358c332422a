// The splash screen for review, with a long status message. Writes
// splash.png to the directory given. Exits 1 when a pixel probe fails.

#include "framework/startup/splash.h"
#include "tests/shots/shotsheet.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPoint>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);

    Splash splash(nullptr, 0, QString());
    splash.setMessage(QStringLiteral("Creating Memory Usage (Flash and RAM by section, symbol and object file)..."));
    const QImage image = splash.grab().toImage();
    bool ok = image.save(output + QStringLiteral("/splash.png"), "PNG");
    ok = probe(image, QPoint(0, 0), Qt::black, "outline, top left") && ok;
    ok = probe(image, QPoint(image.width() - 1, image.height() - 1), Qt::black, "outline, bottom right") && ok;
    ok = probe(image, QPoint(10, image.height() / 2), Qt::white, "inside") && ok;
    return ok ? 0 : 1;
}
