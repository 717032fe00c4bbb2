#include "ui/KanaReading.h"

#include <QHash>

namespace kana {

namespace {

// Full-width katakana and kana punctuation and their half-width forms.
const QHash<QChar, QString>& halfWidthTable()
{
    static const QHash<QChar, QString> table = [] {
        const QString full = QStringLiteral(
            "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトド"
            "ナニヌネノハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロワヲンヴ"
            "ー、。「」・゛゜");
        const QStringList half = QStringLiteral(
            "ｧ ｱ ｨ ｲ ｩ ｳ ｪ ｴ ｫ ｵ ｶ ｶﾞ ｷ ｷﾞ ｸ ｸﾞ ｹ ｹﾞ ｺ ｺﾞ ｻ ｻﾞ ｼ ｼﾞ ｽ ｽﾞ ｾ ｾﾞ ｿ ｿﾞ ﾀ ﾀﾞ ﾁ ﾁﾞ ｯ ﾂ ﾂﾞ ﾃ ﾃﾞ ﾄ ﾄﾞ "
            "ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾊﾞ ﾊﾟ ﾋ ﾋﾞ ﾋﾟ ﾌ ﾌﾞ ﾌﾟ ﾍ ﾍﾞ ﾍﾟ ﾎ ﾎﾞ ﾎﾟ ﾏ ﾐ ﾑ ﾒ ﾓ ｬ ﾔ ｭ ﾕ ｮ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ ｦ ﾝ ｳﾞ "
            "ｰ ､ ｡ ｢ ｣ ･ ﾞ ﾟ").split(QLatin1Char(' '));
        QHash<QChar, QString> t;
        for (int i = 0; i < full.size() && i < half.size(); ++i)
            t.insert(full.at(i), half.at(i));
        return t;
    }();
    return table;
}

} // namespace

QString ToKatakana(const QString& AText)
{
    QString out = AText;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x3041 && u <= 0x3096)
            c = QChar(char16_t(u + 0x60));
        else if (u == 0x309D || u == 0x309E)
            c = QChar(char16_t(u + 0x60));
    }
    return out;
}

QString ToHalfWidth(const QString& AText)
{
    const auto& table = halfWidthTable();
    QString out;
    out.reserve(AText.size());
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) {
            out += QChar(char16_t(u - 0xFEE0));
        } else if (u == 0x3000) {
            out += QLatin1Char(' ');
        } else if (auto it = table.constFind(c); it != table.constEnd()) {
            out += *it;
        } else {
            out += c;
        }
    }
    return out;
}

QString Reading(const QString& AText) { return ToHalfWidth(ToKatakana(AText)); }

bool IsKanaText(const QString& AText)
{
    if (AText.isEmpty())
        return false;
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        const bool kanaChar = (u >= 0x3041 && u <= 0x309F) || (u >= 0x30A0 && u <= 0x30FF)
                              || (u >= 0xFF65 && u <= 0xFF9F);
        if (!kanaChar)
            return false;
    }
    return true;
}

} // namespace kana
