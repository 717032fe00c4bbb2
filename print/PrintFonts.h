#pragma once

// The faces print data files name, mapped to installed fonts through the face table the
// screens use, with the print library's own rules: an empty face is "ＭＳ 明朝", and "OCR-B"
// or "OCRB" is the first OCR-B face installed, else "ＭＳ ゴシック". Also the interpreter's
// font-name lists, one per character set.

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// The OCR-B face among installed Families (compared without regard to case), as print data
// files name it: "OCR-B" when that family is there, else "OCRB", else "OCR-B" for the family
// "OCR B" that Debian's fonts-ocr-b installs (the canvas finds it under that name); empty
// when none is. The writer and the interpreter choose the OCR face by this one rule.
QString InstalledOcrFace(const QStringList& Families);

// The installed families to try for a face of a print data file, best first.
QStringList PrintFontFamilies(const QString& FaceName);
// A font of that face at a point size.
QFont PrintFont(const QString& FaceName, int PointSize);

// The font-name lists: ShiftJisFonts, SymbolFonts, EastEuropeFonts, OemFonts and AllFonts.
struct TPrintFontLists {
    QStringList ShiftJisFonts;
    QStringList SymbolFonts;
    QStringList EastEuropeFonts;
    QStringList OemFonts;
    QStringList AllFonts;
};

// Where the families of a writing system come from (Any: every family); the installed fonts
// unless a test says otherwise.
using FontFamilySource = std::function<QStringList(QFontDatabase::WritingSystem)>;

// Fills the lists from the source: each name cut to 32 characters, a name equal (without
// regard to case) to the last one added to its list is skipped. No font is of the OEM
// character set here, so that list stays empty.
TPrintFontLists LoadFontLists(const FontFamilySource& Source = {});
