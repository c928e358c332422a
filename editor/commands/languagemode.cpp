#include "editor/commands/languagemode.h"

#include "settings/environment/environmentsettings.h"
#include "support/path.h"

int languageModeIndex(const Path &path)
{
    const QString suffix = path.suffix().toLower();
    if (suffix == QLatin1String("java"))
        return 1;
    if (suffix == QLatin1String("js"))
        return 5;
    if (suffix == QLatin1String("json"))
        return 6;
    if (isCOrCppFileExtension(suffix))
        return 2;
    if (suffix == QLatin1String("s") || suffix == QLatin1String("asm") || suffix == QLatin1String("inc"))
        return 3;
    if (suffix == QLatin1String("xml") || suffix == QLatin1String("kwp") || suffix == QLatin1String("qxproject"))
        return 4;
    return 0;
}
