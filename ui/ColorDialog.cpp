// The colour dialog.
#include "ui/ColorDialog.h"

#include "ui/kit/GridStyles.h"

#include <QColorDialog>

QColor TColorDialog::fnColorOf(int ATColor) { return fnColorFromTColor(ATColor); }

int TColorDialog::fnTColorOf(const QColor& AColor)
{
    // Red goes into the low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16);
}

std::array<QColor, 16> TColorDialog::fnCustomColors(const QStringList& ALines)
{
    std::array<QColor, 16> out;
    out.fill(QColor(Qt::white));
    for (const QString& line : ALines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        // The name must be exactly "Color" plus one letter, in any case. A to P pick slots 0 to
        // 15, so "colorb" fills slot 1 and "ColorQ" is skipped.
        if (name.size() != 6 || !name.startsWith(QLatin1String("Color"), Qt::CaseInsensitive))
            continue;
        const int slot = name.at(5).toUpper().unicode() - u'A';
        if (slot < 0 || slot >= 16)
            continue;
        bool ok = false;
        const uint value = line.mid(eq + 1).trimmed().toUInt(&ok, 16);
        // An unparsable value or one above 0xFFFFFF leaves the slot white, and a later line for
        // the same slot replaces an earlier one.
        if (ok && value <= 0xFFFFFF)
            out[static_cast<std::size_t>(slot)] = fnColorOf(static_cast<int>(value));
    }
    return out;
}

QStringList TColorDialog::fnCustomColorsText(const std::array<QColor, 16>& AColors)
{
    QStringList out;
    for (int i = 0; i < 16; ++i)
        out << QStringLiteral("Color%1=%2")
                   .arg(QChar(u'A' + i),
                        QStringLiteral("%1")
                            .arg(fnTColorOf(AColors[static_cast<std::size_t>(i)]), 6, 16, QLatin1Char('0'))
                            .toUpper());
    return out;
}

bool TColorDialog::Execute(QWidget* AOwner)
{
    const std::array<QColor, 16> custom = fnCustomColors(CustomColors);
    // QColorDialog keeps its custom colours as static, process-wide settings, so they are loaded
    // before exec and read back afterwards rather than kept on the dialog object.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, custom[static_cast<std::size_t>(i)]);
    QColorDialog dialog(fnColorOf(Color), AOwner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    std::array<QColor, 16> after;
    for (int i = 0; i < 16; ++i)
        after[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
    CustomColors = fnCustomColorsText(after);
    if (ok)
        Color = fnTColorOf(dialog.selectedColor());
    return ok;
}
