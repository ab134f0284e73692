#include "app/DesignWithSettings.h"

#include "design/TForm1.h"
#include "document/FileAccess.h"

namespace toroid {

Design designWithSettings(const TForm1 &form, const sheet::CheckSettings &settings)
{
    Design design = designOf(form);
    design.checks = sheet::settingTexts(settings);
    return design;
}

SettingsOpening openDesignWithSettings(const QString &path, TForm1 &form)
{
    const DesignReading reading = readDesignFile(path, form);
    if (!reading.design)
        return {{false, openFailureText(path, reading.problem), {}, {}}, {}};
    sheet::CheckSettings settings;
    if (reading.design->checks) {
        const sheet::SettingsReading checks = sheet::settingsOfTexts(*reading.design->checks);
        // The problem quotes the file's own texts.
        if (!checks.settings)
            return {{false, openFailureText(path, shownInMessage(QString::fromStdString(checks.problem))), {},
                        {}},
                {}};
        settings = *checks.settings;
    }
    return {{true, QString(), openDesign(form, *reading.design), reading.design->checks}, settings};
}

} // namespace toroid
