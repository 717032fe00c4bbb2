#pragma once
// The operator file that the operators list's backup writes and its restore reads: one
// record per line, comma-separated, texts in double quotes (a quote inside written as two),
// the first field the line type: 1 level name, 2 menu right, 20 process right, 3 operator,
// 4 SYSDEF row. Read apart from the database, so that the restore changes nothing before
// the whole file has been read.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <variant>
#include <vector>

namespace operatorfile {

struct LevelName {
    int LevelNo = 0;
    QString Name;
};
struct MenuRight {
    int LevelNo = 0, PageNo = 0, MenuNo = 0;
};
struct ProcessRight {
    int LevelNo = 0;
    QString ProcId, Option;
};
struct Operator {
    int OpCode = 0;
    QString OpName;
    int JobLevel = 0;
    QString Pasword, DataPas;
    int Jimusho = 0, Okiniiri = 0, Kansa = 0;
};
// A SYSDEF row. Values[3..37] are the integer columns after FONTNAME in the file's order
// (FontSize .. Reserve5); Own marks the restoring operator's own row, which changes the
// running settings only.
struct Settings {
    int OpCode = 0;
    bool Own = false;
    QString FontName;
    std::array<int, 39> Values{};
    QString SSTR;
    int RowHeaderColor = 0;
};
using Row = std::variant<LevelName, MenuRight, ProcessRight, Operator, Settings>;

// The row-header colour of a settings line written before the column existed.
inline constexpr int kDefaultRowHeaderColor = 0xDBDBDB;

// The records of the file's bytes, their encoding taken from a byte-order mark (UTF-8
// without one). A record is one line, unless a text field of it holds a line break.
QStringList records(const QByteArray& ABytes);

// The rows the restore of group AGroupID by operator AOpCode (a code of the group) writes,
// in the file's order: the group's own operators but the restoring one, the settings rows
// of the group's operators, every level name and right; lines of other types are skipped.
// A field that must be a number and is none raises rtl::ConvertError; a settings line
// for group 0 raises rtl::InvalidOpError; ARowsBefore (when given) then holds the rows
// read before that line.
std::vector<Row> read(const QByteArray& ABytes, int AGroupID, int AOpCode, std::vector<Row>* ARowsBefore = nullptr);

// The lines the backup writes for each row; a text field is enclosed in double quotes, a
// quote inside written as two. An operator's line carries its group.
QString line(const LevelName& ARow);
QString line(const MenuRight& ARow);
QString line(const ProcessRight& ARow);
QString line(int AGroupID, const Operator& ARow);
QString line(const Settings& ARow);
// The file's bytes: UTF-8 with its byte-order mark, each line ended by CR LF.
QByteArray bytes(const QStringList& ALines);

} // namespace operatorfile
