#include "fuzz/converterfuzz.h"

#include "converter/commandline.h"
#include "converter/conversion.h"
#include "converter/converteroptions.h"
#include "converter/importcontext.h"
#include "converter/myprojectsystem.h"
#include "converter/startup.h"
#include "project/solutionfile.h"
#include "support/hexception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Kind
{
    const char *command;
    const char *mainFile;      // relative to the run's directory
    const char *companionFile; // likewise; null when there is none
    const char *input;         // what the command is given
};

const Kind kinds[] = {
    {"uvision2kwp", "fuzz.uvprojx", nullptr, "fuzz.uvprojx"},
    {"uvision2kwp", "fuzz.uvmpw", "p.uvprojx", "fuzz.uvmpw"},
    {"eclipse2kwp", "ws/p/.project", "ws/p/.cproject", "ws"},
    {"iar2kwp", "fuzz.eww", "p.ewp", "fuzz.eww"},
};

// What wsconvert's start-up makes once per process: the framework services
// (their user data below a temporary directory) and the project system.
struct Converter
{
    Converter()
    {
        qputenv("TESSARY_ROOT_USER_DIR", QFile::encodeName(home.filePath(QStringLiteral("root"))));
        startup.formUserData(false, QString());
        projectSystem = std::make_unique<MyProjectSystem>(startup.macroTable(), options.projectTemplatesPath);
    }

    QTemporaryDir home;
    ConverterOptions options;
    ConverterStartup startup;
    std::unique_ptr<MyProjectSystem> projectSystem;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int fuzzConverterInput(const std::uint8_t *data, std::size_t size)
{
    static Converter converter;
    if (size == 0)
        return 0;
    const Kind &kind = kinds[data[0] % (sizeof kinds / sizeof kinds[0])];
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype split = rest.indexOf('\0');

    QTemporaryDir run;
    const QString directory = run.path();
    if (!writeFile(directory + QLatin1Char('/') + QLatin1String(kind.mainFile), split < 0 ? rest : rest.left(split)))
        return 0;
    if (kind.companionFile && split >= 0
        && !writeFile(directory + QLatin1Char('/') + QLatin1String(kind.companionFile), rest.mid(split + 1)))
        return 0;

    try {
        const QStringList arguments{QStringLiteral("wsconvert"), QLatin1String(kind.command),
                                    QStringLiteral("-executable-template"), QStringLiteral("EXE"),
                                    QStringLiteral("-library-template"), QStringLiteral("LIB"),
                                    QLatin1String(kind.input)};
        // Every input starts from the options the command line gives it.
        ConverterOptions options;
        ImportContext context{directory, QString()};
        convertInputs(parseCommandLine(arguments, options), options, context, converter.projectSystem.get());
    } catch (const HException &) {
        // Every SolutionLoadError too: it is an HException.
    }
    // A failed conversion leaves its solution with the project system.
    converter.projectSystem->closeSolution();
    return 0;
}
