// The grids' shared resources and the operator's font and colours on their styles.
#include "ui/kit/GridResources.h"

#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "print/JapaneseFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

namespace {

// Whether the typeface is installed: one of the system's own typefaces through the
// families that stand in for it here, any other name by itself.
bool fontInstalled(const QString& AFontName)
{
    // Surrounding blanks are dropped first, and a name that is empty after trimming counts as not
    // installed.
    const QString name = AFontName.trimmed();
    if (name.isEmpty())
        return false;
    const QStringList installed = QFontDatabase::families();
    const QStringList candidates = jpfont::familiesFor(name);
    if (candidates.first() == name)
        return installed.contains(name);
    for (const QString& f : candidates)
        if (installed.contains(f))
            return true;
    return false;
}

} // namespace

void TGridResources::SetStylesFont(const QString& AFontName, int ASize, int AStyle)
{
    // Does nothing when there is no current font or the typeface is not installed, so every style
    // keeps the font it had.
    if (!SystemDef.NowFont || !fontInstalled(AFontName))
        return;
    QFont& f = *SystemDef.NowFont;
    // Sets the whole candidate list as families so Qt can fall back along it when the first is
    // missing.
    f.setFamilies(jpfont::familiesFor(AFontName));
    // A size of zero or below keeps the current point size.
    if (ASize > 0)
        f.setPointSize(ASize);
    // AStyle 0 is plain, 1 bold, 2 italic, 3 bold italic; any other value leaves bold and italic
    // as they were.
    switch (AStyle) {
    case 0: f.setBold(false), f.setItalic(false); break;
    case 1: f.setBold(true), f.setItalic(false); break;
    case 2: f.setBold(false), f.setItalic(true); break;
    case 3: f.setBold(true), f.setItalic(true); break;
    default: break;
    }
    // Every style gets the font, including those that had none assigned, so their text colour from
    // then on falls back to FontColor when TextColor is unset.
    for (TcxStyle* style : cxStyleRepository1.styles())
        style->Font = f;
}

void TGridResources::SetStyleColor(const QString& AStyleName, int AColor)
{
    // Every style with that exact name takes the colour; a name that matches none changes nothing.
    for (TcxStyle* style : cxStyleRepository1.styles())
        if (style->Name == AStyleName)
            style->Color = AColor;
}

int TGridResources::InactiveColor() const
{
    const QColor c = QGuiApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
    // Packs the colour as $BBGGRR: red 0x11, green 0x22, blue 0x33 gives 0x332211.
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

TGridResources& gridResources()
{
    // Built once, on the first call. The editor lengths and era items are copied from DM again on
    // every call, so they follow the open data set; without DM they keep the values from the last
    // copy.
    static TGridResources resources;
    if (DM) {
        const TDM::TCodeEditorLengths& l = DM->CodeEditorLengths;
        TEditRepository& r = resources.cxEditRepository1;
        r.cxEditRepo_Text_SCODE.Properties.MaxLength = l.Branch;
        r.cxEditRepo_Text_BCODE.Properties.MaxLength = l.Department;
        r.cxEditRepo_Text_KCODE.Properties.MaxLength = l.Account;
        r.cxEditRepo_Text_HCODE.Properties.MaxLength = l.SubAccount;
        r.cxEditRepo_Text_Syohyo.Properties.MaxLength = l.Voucher;
        r.cxEditRepo_Combo_Gengo.Properties.Items = DM->GengoChoiceItems;
    }
    return resources;
}
