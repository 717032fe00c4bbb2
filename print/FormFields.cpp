// Reading the variable-field definitions of a form file and finding fields by name.

#include "print/FormFields.h"

#include "common/EncodingDetection.h"
#include "common/RtlErrors.h"
#include "common/TextFile.h"
#include "platform/DriveTable.h"
#include "print/ImageOut.h"
#include "print/PageServices.h"
#include "print/PrintDataFile.h"
#include "print/PrintEngine.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

// Reads the definitions of FormFile's first Pages pages (at most five) into Banks, reset
// first; answers the pages read. Errors are logged and raised again.
int readDefinitions(const QString& FormFile, int X0, int Y0, TDataFieldBanks& Banks, int Pages)
{
    // Any exception inside is logged under the HensuuYomikomi name and raised again.
    try {
        // Every bank is cleared before the file is checked, so an empty name or missing file
        // leaves all banks empty and answers 0.
        for (TDataFieldBank& bank : Banks)
            bank.fill(TDataField{});
        const std::optional<QString> local = platform::toLocalPath(FormFile);
        if (FormFile.isEmpty() || !local || !QFileInfo(*local).isFile())
            return 0;

        TextFile f;
        assignTextDetected(f, *local);
        f.Reset();
        int page = 0;
        // At least one page is read. Since page indexes Banks directly, Pages must not exceed the
        // number of banks.
        do {
            QStringList lines;
            ReadPrintPage(f, &lines);
            TDataFieldBank& bank = Banks[static_cast<size_t>(page)];
            int nextFree = 1;
            for (QString line : lines) {
                if (!line.endsWith(QLatin1Char(';')))
                    line += QStringLiteral(";0;");
                TFieldCursor c(line);
                // Only lines whose first field is "&" define fields. Once slots 1..kFieldsPerBank
                // are taken, further definitions on the page are dropped.
                if (c.FirstField() != QLatin1String("&") || nextFree > kFieldsPerBank)
                    continue;
                const int x = c.NextInt();
                const int y = c.NextInt();
                const QString name = c.NextField().toUpper();
                const QString fontName = c.NextField();
                const int fontSize = c.NextInt();
                const QString option = c.NextField().toUpper();
                const TColor color = ColorFromName(c.NextField(), QString());
                const TColor background = BackgroundFromText(c.NextField(), QString());
                const int align = AlignFromText(c.NextField());
                const int width = c.NextInt();
                const int rows = c.NextInt();
                const int center = c.NextInt();
                // A name of "0" or 行間 goes to slot 0, replacing any earlier one there. Other
                // fields take slots 1, 2, … in file order.
                const bool pitchRecord = name == QLatin1String("0") || name == QStringLiteral("行間");
                TDataField& rec = bank[static_cast<size_t>(pitchRecord ? 0 : nextFree++)];
                rec.Name = name;
                rec.X = rtl::checkedAdd(X0, x);
                rec.Y = rtl::checkedAdd(Y0, y);
                rec.FontName = fontName;
                // A font size of 0 becomes 12.
                rec.FontSize = fontSize == 0 ? 12 : fontSize;
                rec.FontStyle = option;
                rec.Color = color;
                rec.BrushColor = background;
                rec.iAlign = align;
                rec.X2 = width;
                rec.Lines = rows;
                rec.Center = center;
            }
            ++page;
        } while (page < Pages && PageFollows(f));
        f.Close();
        return page;
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("ImageOut.HensuuYomikomi:") + PrintErrorText(e));
        throw;
    }
}

int findIn(const TDataFieldBank& Bank, const QString& Name)
{
    const QString name = Name.toUpper();
    // Only slots 1..kFindableFields are searched, with names compared in upper case. Slot 0 is
    // never matched, so 0 can mean not found.
    for (int i = 1; i <= kFindableFields; ++i)
        if (Bank[static_cast<size_t>(i)].Name == name)
            return i;
    return 0;
}

} // namespace

bool HensuuYomikomi(const QString& FormFile, int X0, int Y0)
{
    // FormPageMax is reset and any sub-form dropped before reading, so a throwing read leaves
    // FormPageMax at 0.
    PrintEngine.FormPageMax = 0;
    EndSheetFields();
    // Five banks: a longer form is read up to its fifth page and cycles over those five.
    const int pages = readDefinitions(FormFile, X0, Y0, PrintEngine.DataFields, kFormBanks);
    // FormPageMax is the last bank index: a three-page form gives 2, and a missing file, answering
    // 0 pages, gives 0.
    PrintEngine.FormPageMax = std::max(pages - 1, 0);
    return true;
}

void ReadSubFormFields(const QString& FormFile, int X0, int Y0)
{
    // Only the sub-form's first page is drawn; its fields are the ones that apply.
    auto banks = std::make_unique<TDataFieldBanks>();
    readDefinitions(FormFile, X0, Y0, *banks, 1);
    // Only bank 0 is copied into SubFormFields; the other banks read here are discarded.
    PrintEngine.SubFormFields = (*banks)[0];
    PrintEngine.SubFormFieldsInUse = true;
}

void EndSheetFields()
{
    PrintEngine.SheetFormDrawn = false;
    PrintEngine.SubFormFieldsInUse = false;
    PrintEngine.SubFormFields.fill(TDataField{});
}

TDataFieldBank& SheetFieldBank(int Bank)
{
    // While sub-form fields are in use they stand in for every bank. Otherwise Bank is clamped, so
    // an out-of-range value falls to the first or last bank.
    if (PrintEngine.SubFormFieldsInUse)
        return PrintEngine.SubFormFields;
    return PrintEngine.DataFields[static_cast<size_t>(std::clamp(Bank, 0, kFormBanks - 1))];
}

int FindDataField(const TDataFieldBank& Bank, const QString& Name) { return findIn(Bank, Name); }

int FindDataField(int Bank, const QString& Name)
{
    // Unlike SheetFieldBank, an out-of-range bank here finds nothing and answers 0.
    if (Bank < 0 || Bank >= kFormBanks)
        return 0;
    return findIn(PrintEngine.DataFields[static_cast<size_t>(Bank)], Name);
}

int FormBankOfPage(int N)
{
    // Pages cycle over FormPageMax+1 banks. With FormPageMax 2, page 1 gives 0, page 3 gives 2 and
    // page 4 gives 0 again; numbers below 1 count as page 1.
    const int banks = std::clamp(PrintEngine.FormPageMax, 0, kFormBanks - 1) + 1;
    return ((std::max(N, 1) - 1) % banks);
}
