// Reading the variable-field definitions of a form file and finding fields by name.

#include "print/FormFields.h"

#include "common/EncodingDetection.h"
#include "common/RtlErrors.h"
#include "common/TextFile.h"
#include "platform/DriveTable.h"
#include "print/ImageOut.h"
#include "print/PrintDataFile.h"
#include "print/PrintEngine.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"

#include <QFileInfo>

#include <algorithm>

bool HensuuYomikomi(const QString& FormFile, int X0, int Y0)
{
    try {
        PrintEngine.FormPageMax = 0;
        for (TDataFieldBank& bank : PrintEngine.DataFields)
            bank.fill(TDataField{});
        const std::optional<QString> local = platform::toLocalPath(FormFile);
        if (FormFile.isEmpty() || !local || !QFileInfo(*local).isFile())
            return true;

        TextFile f;
        assignTextDetected(f, *local);
        f.Reset();
        std::array<int, kFormBanks> nextFree;
        nextFree.fill(1);
        while (!f.Eof()) {
            QString line = f.ReadLn();
            if (!line.endsWith(QLatin1Char(';')))
                line += QStringLiteral(";0;");
            TFieldCursor c(line);
            const QString kind = c.FirstField();
            const int b = PrintEngine.FormPageMax;
            if (kind == QLatin1String("E")) {
                // Five banks: a longer form is read up to its fifth page end and cycles over
                // those five pages.
                if (++PrintEngine.FormPageMax == kFormBanks) {
                    PrintEngine.FormPageMax = kFormBanks - 1;
                    break;
                }
            } else if (kind == QLatin1String("&") && nextFree[static_cast<size_t>(b)] < kFieldsPerBank + 1) {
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
                const int lines = c.NextInt();
                const int center = c.NextInt();
                const bool pitchRecord = name == QLatin1String("0") || name == QStringLiteral("行間");
                const int index = pitchRecord ? 0 : nextFree[static_cast<size_t>(b)]++;
                TDataField& rec = PrintEngine.DataFields[static_cast<size_t>(b)][static_cast<size_t>(index)];
                rec.Name = name;
                rec.X = rtl::checkedAdd(X0, x);
                rec.Y = rtl::checkedAdd(Y0, y);
                rec.FontName = fontName;
                rec.FontSize = fontSize == 0 ? 12 : fontSize;
                rec.FontStyle = option;
                rec.Color = color;
                rec.BrushColor = background;
                rec.iAlign = align;
                rec.X2 = width;
                rec.Lines = lines;
                rec.Center = center;
            }
        }
        f.Close();
        return true;
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("ImageOut.HensuuYomikomi:") + PrintErrorText(e));
        throw;
    }
}

int FindDataField(int Bank, const QString& Name)
{
    if (Bank < 0 || Bank >= kFormBanks)
        return 0;
    const QString name = Name.toUpper();
    const TDataFieldBank& bank = PrintEngine.DataFields[static_cast<size_t>(Bank)];
    for (int i = 1; i <= kFindableFields; ++i)
        if (bank[static_cast<size_t>(i)].Name == name)
            return i;
    return 0;
}

int FormBankOfPage(int N)
{
    const int banks = std::clamp(PrintEngine.FormPageMax, 0, kFormBanks - 1) + 1;
    return ((std::max(N, 1) - 1) % banks);
}
