#include "widgets/dialogs/aboutdialog.h"

#include "icons/images.h"
#include "settings/macros/startupconfiguration.h"
#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "support/productidentity.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

// Named: the library is compiled in unity batches.
namespace aboutdialog {

constexpr int fontPointSize = 10;
constexpr int widthInChars = 90;
constexpr int goldenShape = 2;

QString variantLine()
{
    MacroTable *macros = guiHost()->macroTable();
    if (!macros)
        return QString();
    const StartupConfiguration &configuration = StartupConfiguration::instance(macros);
    QString caption = configuration.setting(QStringLiteral("variant-caption"));
    if (caption.isEmpty())
        return QString();
    const QString version = configuration.setting(QStringLiteral("variant-version"));
    if (!version.isEmpty())
        caption += QLatin1Char(' ') + version;
    return caption;
}

} // namespace aboutdialog

QStringList aboutLines(bool brief)
{
    QStringList lines;
    lines << QString::fromUtf8(productFullName());
    lines << QStringLiteral("Release ") + QString::fromUtf8(productFullVersionText());
    if (!brief) {
        const QString variant = aboutdialog::variantLine();
        if (!variant.isEmpty())
            lines << variant;
        lines << QStringLiteral("Linux x64");
    }
    lines << QString();
    for (const char *const *notice = productNotices(); *notice; ++notice)
        lines << QString::fromUtf8(*notice);
    if (!brief) {
        lines << QString()
              << QStringLiteral("GCC/BINUTILS: built using the GNU ARM Embedded Toolchain version 14.3.Rel1 "
                                "source distribution")
              << QString() << QStringLiteral("Clang/LLVM: built using the version 20.1.8 source distribution");
    }
    return lines;
}

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
{
    using namespace aboutdialog;
    setObjectName(QStringLiteral("AboutDialog"));
    setModal(true);
    QFont sized = font();
    sized.setPointSize(fontPointSize);
    setFont(sized);
    setFixedSize(sizeForChars(sized, widthInChars, goldenShape));
    const int w = width();
    const int h = height();

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    ok->resize(ok->sizeHint());
    ok->move(w - ok->width() - Margin, h - ok->height() - Margin);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *label = new QLabel(this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: #808080; background-color: white; }"));
    label->setFrameStyle(QFrame::NoFrame);
    label->setText(aboutLines(false).join(QStringLiteral("<br/>")));
    const int bannerHeight = splashBannerPixmap()->height();
    const int rightColumn = qMax(splashLowerPixmap()->width(), ok->width());
    label->setGeometry(Margin, bannerHeight + 40, w - 70 - rightColumn, h - bannerHeight - 70);
}

void AboutDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, width() - 2, height() - 2);
    const QPixmap &banner = *splashBannerPixmap();
    const QPixmap &lower = *splashLowerPixmap();
    painter.drawPixmap(Margin, Margin, banner);
    painter.drawPixmap(width() - lower.width() - Margin, banner.height() + 60, lower);
}
