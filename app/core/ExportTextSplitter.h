#pragma once

// The export unit's own text splitter.

#include <QChar>
#include <QString>
#include <QStringList>

// The export unit's own text splitter. It carries the same name as the shared splitter of
// the data-set model (data/MojiBunkatu.h) but is a class of its own that splits
// differently: the delimited split is not strict (a space or control character outside
// double quotes also ends an item). The unit that declares it, ComDataExp, becomes a
// namespace here, so that the two classes of one name can live in one program.
namespace ComDataExp {

class TMojiBunkatu {
public:
    TMojiBunkatu() = default; // delimiter ","

    // The writer of the write-only property Delimiter.
    void setDelimiter(QChar AValue) { FDelimiter = AValue; }
    int ItemCount() const { return FItemCount; }

    void Clear();
    // The delimited split: spaces and control characters around an item are skipped; an
    // item that begins with a double quote runs to its closing quote (two quotes inside
    // stand for one, delimiters inside do not split); any other item ends at the delimiter
    // or at the first space or control character; a delimiter that ends the text adds an
    // empty item. No item at all (empty text, only spaces) gives one empty item.
    void Execute(const QString& AText);
    // The split into pieces of ALength UTF-16 units; a piece whose last unit would be the
    // first half of a two-unit character is one unit shorter. An empty text gives one
    // empty piece. ALength below 2 cannot hold a two-unit character and raises
    // std::invalid_argument.
    void Execute(const QString& AText, int ALength);

    // Item AIndex (from 0) of the last split; empty outside the items.
    QString ItemGetter(int AIndex) const;
    QString Item(int AIndex) const { return ItemGetter(AIndex); }

private:
    QChar FDelimiter = QLatin1Char(',');
    QStringList FMojiArray;
    int FItemCount = 0;
};

} // namespace ComDataExp
