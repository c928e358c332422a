/*
 * Collects the about text line by line and shows it in a fixed-size box without a frame.
 * aboutLines builds the list on its own, with helpers that ask the start-up configuration for the
 * variant and follow the installation's links for the tool chains, so it needs no dialog. The
 * constructor joins those lines into one label and places the label and button by hand, while
 * paintEvent draws the card and two images around them. Both use Margin and the sizes of the same
 * two pixmaps, so a change to one side's distances has to be matched on the other.
 */
#include "widgets/dialogs/aboutdialog.h"

#include "icons/images.h"
#include "settings/macros/startupconfiguration.h"
#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "support/installation.h"
#include "support/productidentity.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>

// Named: the library is compiled in unity batches.
namespace aboutdialog {

constexpr int fontPointSize = 10;
constexpr int widthInChars = 90;
constexpr int goldenShape = 2;

// Answers a null text without a macro table or a caption, so a version alone is not shown. A
// caption "Basic" with version "3.1" gives "Basic 3.1".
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

// A folder name that is a version number ("12.2.1").
bool isVersion(const QString &name)
{
    // Both anchors are needed, as the whole name must be a number: "16" and "12.2.1" match, "12."
    // and "v12" do not. Being static, the expression is built once.
    static const QRegularExpression version(QStringLiteral("^\\d+(\\.\\d+)*$"));
    return version.match(name).hasMatch();
}

// What the installation's compilers are: the links its gcc and llvm
// folders hold lead to the system's tools (Debian's), whose folders name
// their versions (.../gcc/arm-none-eabi/12.2.1/cc1, .../llvm-16/bin/clang).
// Read when the text is made, so that it names what a build runs now.
QString gccLine(const QString &installation)
{
    // canonicalFilePath follows symbolic links and answers an empty text for a file that does not
    // exist, so this one call both finds the real tool and tells whether it is there.
    const QString compiler = QFileInfo(installation + QStringLiteral("/gcc/arm-none-eabi/bin/cc1")).canonicalFilePath();
    if (compiler.isEmpty())
        return QStringLiteral("GCC/BINUTILS: no arm-none-eabi tool chain is installed (Debian's gcc-arm-none-eabi "
                              "and binutils-arm-none-eabi bring it)");
    // From ".../arm-none-eabi/12.2.1/cc1" this takes the folder ".../arm-none-eabi/12.2.1", whose
    // last part, "12.2.1", is the version.
    const QString folder = QFileInfo(compiler).absolutePath();
    const QString version = QFileInfo(folder).fileName();
    if (!isVersion(version))
        return QStringLiteral("GCC/BINUTILS: the arm-none-eabi tool chain in %1").arg(folder);
    return QStringLiteral("GCC/BINUTILS: GCC %1 and the binutils of the system's arm-none-eabi tool chain (%2)")
        .arg(version, folder);
}

QString clangLine(const QString &installation)
{
    const QString clang = QFileInfo(installation + QStringLiteral("/llvm/bin/clang")).canonicalFilePath();
    if (clang.isEmpty())
        return QStringLiteral("Clang/LLVM: no LLVM is installed (Debian's clang-16 brings it)");
    // Goes up two levels, from ".../llvm-16/bin/clang" to ".../llvm-16"; mid(5) below then cuts
    // off "llvm-" and leaves "16".
    const QString root = QFileInfo(QFileInfo(clang).absolutePath()).absolutePath();
    const QString name = QFileInfo(root).fileName();
    if (!name.startsWith(QLatin1String("llvm-")) || !isVersion(name.mid(5)))
        return QStringLiteral("Clang/LLVM: the LLVM in %1").arg(root);
    return QStringLiteral("Clang/LLVM: Clang and LLVM %1 of the system (%2)").arg(name.mid(5), root);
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
    // The notices are an array of pointers that ends with a null one, which stops the loop.
    for (const char *const *notice = productNotices(); *notice; ++notice)
        lines << QString::fromUtf8(*notice);
    if (!brief) {
        const QString installation = installDirectory().toString();
        lines << QString() << aboutdialog::gccLine(installation) << QString() << aboutdialog::clangLine(installation);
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
    // The button has to get its size first, since the position is worked out from its width and
    // height.
    ok->resize(ok->sizeHint());
    ok->move(w - ok->width() - Margin, h - ok->height() - Margin);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *label = new QLabel(this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: #808080; background-color: white; }"));
    label->setFrameStyle(QFrame::NoFrame);
    // The break tags make QLabel treat the text as rich text, so the lines are read as markup; an
    // empty line shows as a blank row.
    label->setText(aboutLines(false).join(QStringLiteral("<br/>")));
    const int bannerHeight = splashBannerPixmap()->height();
    // The text must stay clear of both the second image and the button, so the wider one counts.
    // The label ends at w - 40 - rightColumn and the image starts at w - 30 - its width, which
    // leaves at least 10 pixels between them.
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
    // The banner ends at Margin + its height, so this image starts 30 pixels below it.
    painter.drawPixmap(width() - lower.width() - Margin, banner.height() + 60, lower);
}
