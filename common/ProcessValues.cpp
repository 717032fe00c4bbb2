// The process-wide values of the shared module, their start values and their reset.
#include "common/ProcessValues.h"

#include "common/ProgramSeams.h"

std::uint8_t AppModeKbn = 0;
TBrAppType AppConType = bratSA;
std::uint8_t SbcKind = 0;
std::uint8_t EditionKbn = 0;
bool AppTerminating = false;
int FbPort = 3051;
QString FbCharSet = QStringLiteral("UTF8");
QString DataVersionText;
rtl::FormatSettings FixedFormatSettings;

void pcInitSharedModule()
{
    // The copy is taken only after the reset, so FixedFormatSettings holds the fixed formats and
    // not settings that were changed later.
    rtl::resetFormatSettings();
    FixedFormatSettings = rtl::formatSettings();
    FbPort = 3051;
    FbCharSet = QStringLiteral("UTF8");
}

void resetProcessValues()
{
    AppModeKbn = 0;
    AppConType = bratSA;
    SbcKind = 0;
    EditionKbn = 0;
    AppTerminating = false;
    DataVersionText.clear();
    // The seams are taken out before pcInitSharedModule restores the format settings, the port and
    // the character set.
    installProgramSeams({});
    pcInitSharedModule();
}
