// The variable-field definitions of a form file as the preview and the print job read them
// (HensuuYomikomi), at the offset the first eight bytes give (a FORM line's base point), and
// the look-ups the interpreter then makes: each field by its name in every bank, and the
// bank under each page.
#include "fuzz/PrintFuzzSupport.h"
#include "print/FormFields.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int intAt(const std::uint8_t* data)
{
    std::int32_t v = 0;
    std::memcpy(&v, data, sizeof v);
    // Mostly small offsets, as forms have them; now and then the extremes.
    return (v & 0x100) ? v : v % 3000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    printfuzz::setUp();
    if (size < 8)
        return 0;
    printfuzz::freshState();
    const int x0 = intAt(data);
    const int y0 = intAt(data + 4);
    const QString path = fuzz::writeScratch(QStringLiteral("FORM.TVF"), data + 8, size - 8);
    try {
        HensuuYomikomi(path, x0, y0);
    } catch (const std::exception&) {
        // Logged and raised again: the caller's page goes without the fields.
        return 0;
    }
    if (PrintEngine.FormPageMax < 0 || PrintEngine.FormPageMax >= kFormBanks)
        std::abort();
    for (int bank = 0; bank < kFormBanks; ++bank)
        for (int i = 1; i <= kFindableFields; ++i) {
            const QString& name = PrintEngine.DataFields[static_cast<size_t>(bank)][static_cast<size_t>(i)].Name;
            if (name.isEmpty())
                continue;
            // The first field of that name answers, never a later one (names are kept upper
            // case, so a name upper case already is always found).
            const int found = FindDataField(bank, name);
            if (found > i || (found == 0 && name.toUpper() == name))
                std::abort();
        }
    for (int page = 1; page <= 12; ++page) {
        const int bank = FormBankOfPage(page);
        if (bank < 0 || bank > PrintEngine.FormPageMax)
            std::abort();
    }
    return 0;
}
