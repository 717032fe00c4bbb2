// The drawing commands of the print document writer, line by line: one case per method and
// each edge case of the line format (escaping, fitting, backgrounds, multi-row texts, OCR
// characters and boxes, form fields, structured forms), and the copied text files and saved
// chart pictures.

#include "PrintTestEnv.h"

#include "platform/OsError.h"
#include "platform/ShiftJis.h"
#include "print/ChartPanels.h"
#include "print/ImageOut.h"
#include "print/PrintEngine.h"
#include "print/Tarvello.h"
#include "testkit/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>

#include <functional>
#include <stdexcept>

namespace {

using namespace printtest;

// M and K are the face and the colour that most expected lines carry.
const QString M = QStringLiteral(u"ＭＳ 明朝");
const QString K = QStringLiteral(u"黒");

// Each case pins the writer's today to a fixed date and lists only IPAGothic as installed, so
// every OCR face request falls back unless a case sets the list itself.
class TarvelloCommandsTest : public PrintTest {
protected:
    TarvelloCommandsTest()
    {
        setTarvelloToday([] { return QDate(2026, 5, 1); });
        // The installed fonts as the engine lists them: no OCR face unless a test says so.
        PrintEngine.FontLists.AllFonts = {QStringLiteral("IPAGothic")};
    }
    // An empty function clears the pinned date, so later tests get the real clock.
    ~TarvelloCommandsTest() override { setTarvelloToday({}); }

    // The command lines Draw writes into a fresh document.
    QStringList commands(const std::function<void(TTarvello&)>& Draw)
    {
        // A fresh document is opened with BeginDoc(false), which writes the header; the callback
        // adds commands, and EndDoc closes the file before it is read back as UTF-8.
        TTarvello t;
        t.DataFile = home.file(QStringLiteral("doc.TMP"));
        t.BeginDoc(false);
        Draw(t);
        t.EndDoc();
        QFile f(t.DataFile);
        f.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        // Splitting at CR LF leaves an empty last element, because the file ends with a line end.
        lines.removeLast(); // after the last CR LF
        // The first 26 lines are the header (two banners, [SETTING] and 23 key lines), so the
        // result holds only commands; this count must follow any change in the header's length.
        return lines.mid(26);
    }
};

// One case: a name printed on failure, the drawing calls, and the command lines they must produce.
struct LineCase {
    const char* name;
    std::function<void(TTarvello&)> draw;
    QStringList expected;
};

TEST_F(TarvelloCommandsTest, EachMethodWritesItsLine)
{
    const QString off = QStringLiteral("OFF");
    const LineCase cases[] = {
        {"Text escapes ; and upper-cases the alignment",
         [&](TTarvello& t) {
             // The plain text OFF is written as 1, ";" in the text becomes ":", and "left" is
             // written upper-cased.
             t.Text(100, 200, QStringLiteral("A;B"), M, 10, QStringLiteral("B"), K, off, QStringLiteral("left"), 0, 0);
         },
         {QStringLiteral("TEXT;100;200;A:B;ＭＳ 明朝;10;B;黒;1;LEFT;0;0;")}},
        {"Text Len 4 left pads at the right",
         [&](TTarvello& t) {
             // Len 4 pads "AB" to four places, and a left alignment puts the spaces after the
             // text.
             t.Text(1, 2, QStringLiteral("AB"), M, 9, QString(), K, off, QStringLiteral("LEFT"), 0, 4);
         },
         {QStringLiteral("TEXT;1;2;AB  ;ＭＳ 明朝;9;;黒;1;LEFT;0;0;")}},
        {"Text Len 4 RIGHT pads at the left",
         [&](TTarvello& t) {
             t.Text(1, 2, QStringLiteral("AB"), M, 9, QString(), K, off, QStringLiteral("RIGHT"), 0, 4);
         },
         {QStringLiteral("TEXT;1;2;  AB;ＭＳ 明朝;9;;黒;1;RIGHT;0;0;")}},
        {"Text given right fits from the left and writes RIGHT",
         [&](TTarvello& t) {
             // Padding goes on the left only for an exact upper-case RIGHT, so "right" is padded
             // like LEFT and upper-cased afterwards.
             t.Text(1, 2, QStringLiteral("AB"), M, 9, QString(), K, off, QStringLiteral("right"), 0, 4);
         },
         {QStringLiteral("TEXT;1;2;AB  ;ＭＳ 明朝;9;;黒;1;RIGHT;0;0;")}},
        {"NText upper-cases before fitting",
         [&](TTarvello& t) {
             // NText upper-cases the alignment first, so "right" is padded on the left like RIGHT.
             t.NText(1, 2, QStringLiteral("AB"), M, 9, QString(), K, off, QStringLiteral("right"), 4);
         },
         {QStringLiteral("TEXT;1;2;  AB;ＭＳ 明朝;9;;黒;1;RIGHT;0;0;")}},
        {"Text Len 3 keeps two full-width characters",
         [&](TTarvello& t) {
             t.Text(1, 2, QStringLiteral(u"あいう"), M, 9, QString(), K, off, QStringLiteral("LEFT"), 0, 3);
         },
         {QStringLiteral("TEXT;1;2;あい;ＭＳ 明朝;9;;黒;1;LEFT;0;0;")}},
        {"Text CENTER is not fitted",
         [&](TTarvello& t) {
             // A centred text is not fitted: "AB" stays two characters even with Len 4.
             t.Text(1, 2, QStringLiteral("AB"), M, 9, QString(), K, off, QStringLiteral("CENTER"), 0, 4);
         },
         {QStringLiteral("TEXT;1;2;AB;ＭＳ 明朝;9;;黒;1;CENTER;0;0;")}},
        {"Backgrounds ON and OFF are 1, others unchanged",
         [&](TTarvello& t) {
             // Only the exact words ON and OFF become 1; "on" and a colour name such as 赤 are
             // written unchanged.
             t.NText(1, 2, QStringLiteral("a"), M, 9, QString(), K, QStringLiteral("ON"), QString(), 0);
             t.NText(1, 2, QStringLiteral("a"), M, 9, QString(), K, QStringLiteral("on"), QString(), 0);
             t.NText(1, 2, QStringLiteral("a"), M, 9, QString(), K, QStringLiteral(u"赤"), QString(), 0);
         },
         {QStringLiteral("TEXT;1;2;a;ＭＳ 明朝;9;;黒;1;;0;0;"), QStringLiteral("TEXT;1;2;a;ＭＳ 明朝;9;;黒;on;;0;0;"),
          QStringLiteral("TEXT;1;2;a;ＭＳ 明朝;9;;黒;赤;;0;0;")}},
        {"A line break in a text cannot start a command line",
         [&](TTarvello& t) { t.NText(1, 2, QStringLiteral("A\r\nE;\nB\tC"), M, 9, QString(), K, off, QString(), 0); },
         {QStringLiteral("TEXT;1;2;A E: B\tC;ＭＳ 明朝;9;;黒;1;;0;0;")}},
        {"Line breaks in names, file names and messages become spaces",
         [&](TTarvello& t) {
             // These fields don't get the ";" to ":" escape, so "x;y", "E;" and "F E;" keep their
             // ";" and only the line breaks turn into spaces.
             t.Image(1, 2, 3, 4, QStringLiteral("a.BMP\r\nE"), 0);
             t.SetMessage(QStringLiteral("x;y\nE;"));
             t.NText(1, 2, QStringLiteral("a"), QStringLiteral("F\nE;"), 9, QString(), K, off, QString(), 0);
         },
         {QStringLiteral("IMAGE;1;2;3;4;a.BMP E;0;"), QStringLiteral("MESSAGE;x;y E;;"),
          QStringLiteral("TEXT;1;2;a;F E;;9;;黒;1;;0;0;")}},
        {"CText places by the centre of the first character",
         [&](TTarvello& t) { t.CText(1, 2, QStringLiteral("a"), M, 9, QString(), K, off, QStringLiteral("left"), 0); },
         {QStringLiteral("TEXT;1;2;a;ＭＳ 明朝;9;;黒;1;LEFT;0;1;")}},
        {"Text2 condensed in a box",
         [&](TTarvello& t) {
             // The condensed flag adds C to the style ("B" becomes "BC"), and the width 700 goes
             // into the width field.
             t.Text2(250, 405, QStringLiteral("名;前"), M, 9, QStringLiteral("B"), K, off, QStringLiteral("left"), 700,
                     false, true);
         },
         {QStringLiteral("TEXT;250;405;名:前;ＭＳ 明朝;9;BC;黒;1;LEFT;700;0;")}},
        {"Text2 evenly spread becomes UTEXT",
         [&](TTarvello& t) {
             // Even spreading with a width gives UTEXT with the spaces removed and LEFT alignment,
             // even though no alignment was given.
             t.Text2(1, 2, QStringLiteral("A B"), M, 9, QString(), K, off, QString(), 500, true, false);
         },
         {QStringLiteral("UTEXT;1;2;AB;ＭＳ 明朝;9;;黒;1;LEFT;500;0;")}},
        {"Text2 evenly spread without a width stays TEXT",
         [&](TTarvello& t) {
             // With width 0 the even-spread flag is ignored: TEXT, spaces kept and the alignment
             // left empty.
             t.Text2(1, 2, QStringLiteral("A B"), M, 9, QString(), K, off, QString(), 0, true, false);
         },
         {QStringLiteral("TEXT;1;2;A B;ＭＳ 明朝;9;;黒;1;;0;0;")}},
        {"MARUMOJI and MARUMOJI2",
         [&](TTarvello& t) {
             t.MARUMOJI(10, 20, 30, QStringLiteral("済;"), M, 8, QStringLiteral("B"), K);
             t.MARUMOJI2(10, 20, 30, QStringLiteral("済"), M, 8, QString(), K);
         },
         {QStringLiteral("MARUMOJI;10;20;30;済:;ＭＳ 明朝;8;B;黒;"),
          QStringLiteral("MARUMOJI2;10;20;30;済;ＭＳ 明朝;8;;黒;")}},
        {"Memo",
         [&](TTarvello& t) { t.Memo(1, 2, 3, 4, QStringLiteral("m;"), 2, M, 9, QString(), K, QStringLiteral("ON")); },
         {QStringLiteral("MEMO;1;2;3;4;m:;2;ＭＳ 明朝;9;;黒;1;")}},
        {"UText removes spaces unless KTRIM is OFF, with PosCenter",
         [&](TTarvello& t) {
             t.PosCenter = 1;
             t.UText(1, 2, 300, QStringLiteral(u"A B　C"), M, 9, QString(), K, off, QStringLiteral("ON"));
             t.UText(1, 2, 300, QStringLiteral(u"A B"), M, 9, QString(), K, off, off);
         },
         {QStringLiteral("UTEXT;1;2;ABC;ＭＳ 明朝;9;;黒;1;LEFT;300;1;"),
          QStringLiteral("UTEXT;1;2;A B;ＭＳ 明朝;9;;黒;1;LEFT;300;1;")}},
        {"VText",
         [&](TTarvello& t) { t.VText(1, 2, 400, QStringLiteral("縦"), M, 9, QString(), K, QStringLiteral("0")); },
         {QStringLiteral("VTEXT;1;2;縦;ＭＳ 明朝;9;;黒;0;0;400;0;")}},
        {"Line and ELINE",
         [&](TTarvello& t) {
             // The last argument picks the command: false writes LINE and true writes ELINE. The
             // colour "0" is written as given.
             t.Line(150, 300, 2000, 300, 4, 0, QStringLiteral("0"), false);
             t.Line(1, 2, 3, 4, 25, 2, K, true);
         },
         {QStringLiteral("LINE;150;300;2000;300;4;0;0;"), QStringLiteral("ELINE;1;2;3;4;25;2;黒;")}},
        {"SetBP, LineB and SLine",
         [&](TTarvello& t) {
             t.SetBP(1, 2, 3, 0, K);
             t.LineB(-5, 6);
             t.SLine(1, 2, 3, 4, 1, 0, K, M, 10);
         },
         {QStringLiteral("BP;1;2;3;0;黒;"), QStringLiteral("LINEB;-5;6;"),
          QStringLiteral("SLINE;1;2;3;4;1;0;黒;ＭＳ 明朝;10;")}},
        {"Box, RBox, FBox and Circle",
         [&](TTarvello& t) {
             // RBox writes RRECT and FBox writes FRECT, each with its own field order.
             t.Box(1, 2, 3, 4, 1, 0, K, QStringLiteral(u"白"), 1);
             t.RBox(1, 2, 3, 4, 5, 6, 1, 0, K, QStringLiteral(u"白"), 1);
             t.FBox(1, 2, 3, 4, QStringLiteral(u"薄網掛"), 1);
             t.Circle(1, 2, 3, 4, 1, 0, K, QStringLiteral(u"白"), 0);
         },
         {QStringLiteral("BOX;1;2;3;4;1;0;黒;白;1;"), QStringLiteral("RRECT;1;2;3;4;5;6;1;0;黒;白;1;"),
          QStringLiteral("FRECT;1;2;3;4;薄網掛;1;"), QStringLiteral("CIRCLE;1;2;3;4;1;0;黒;白;0;")}},
        {"Image and CHART keep ; in file names",
         [&](TTarvello& t) {
             // File names in IMAGE and CHART are not escaped. CHART puts the file name before the
             // coordinates.
             t.Image(1, 2, 3, 4, QStringLiteral("/x/a.BMP"), 1);
             t.CHART(1, 2, 3, 4, 7, QStringLiteral("g.tch"));
         },
         {QStringLiteral("IMAGE;1;2;3;4;/x/a.BMP;1;"), QStringLiteral("CHART;g.tch;1;2;3;4;7;")}},
        {"MARGIN, orientation and FORM",
         [&](TTarvello& t) {
             // pmLeft and pmTop choose LEFTMARGIN or TOPMARGIN, and a negative margin keeps its
             // sign.
             t.MARGIN(pmLeft, 50);
             t.MARGIN(pmTop, -20);
             t.PrintPortrait();
             t.PrintLandscape();
             // With its second argument false, FormatFileName writes a FORM line carrying its
             // third argument as TRUE or FALSE and the two offsets.
             t.FormatFileName(QStringLiteral("form.tvf"), false, true, 5, 6);
             t.FormatFileName(QStringLiteral("form.tvf"), false, false, 0, 0);
         },
         {QStringLiteral("LEFTMARGIN;50;"), QStringLiteral("TOPMARGIN;-20;"), QStringLiteral("ORIENTATION;0;"),
          QStringLiteral("ORIENTATION;1;"), QStringLiteral("FORM;form.tvf;TRUE;5;6;"),
          QStringLiteral("FORM;form.tvf;FALSE;0;0;")}},
        {"SetMessage, PgLabel and WriteText are not escaped",
         [&](TTarvello& t) {
             t.SetMessage(QStringLiteral("a;b"));
             // A label with a field name is written as an "&" line with its alignment upper-cased.
             // With no name it becomes a "*" line whose alignment stays empty.
             t.PgLabel(1, 2, 300, QStringLiteral("F;1"), QStringLiteral("right"), M, 9, QString(), K, off);
             t.PgLabel(1, 2, 300, QString(), QString(), M, 9, QString(), K, off);
             t.WriteText(QStringLiteral("LINE;1;2;3;4;1;0;0;"));
         },
         {QStringLiteral("MESSAGE;a;b;"), QStringLiteral("&;1;2;F;1;ＭＳ 明朝;9;;黒;1;RIGHT;300;0;"),
          QStringLiteral("*;1;2;;ＭＳ 明朝;9;;黒;1;;300;0;"), QStringLiteral("LINE;1;2;3;4;1;0;0;")}},
        {"MText cuts 25 characters into three pieces",
         [&](TTarvello& t) {
             // With 10 columns, 25 characters are cut into pieces of 10, 10 and 5, joined by tabs
             // into one TEXT line. The alignment becomes LEFT, and Y moves up by the size of the
             // fifth argument: 500 with -40 gives 460.
             t.MText(100, 500, 10, 3, -40, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), M, 9, QString(), K, off,
                     QStringLiteral("right"));
         },
         {QStringLiteral("TEXT;100;460;ABCDEFGHIJ\tKLMNOPQRST\tUVWXY;ＭＳ 明朝;9;;黒;1;LEFT;0;0;")}},
        {"MText drops pieces beyond RL, one piece keeps the alignment",
         [&](TTarvello& t) {
             // With a limit of 2, the third piece "UVWXY" is dropped, and the fifth argument 40
             // gives the same 460 as -40 did.
             t.MText(100, 500, 10, 2, 40, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), M, 9, QString(), K, off,
                     QString());
             // A text that fits in one piece keeps Y at 500 and its RIGHT alignment.
             t.MText(100, 500, 10, 2, 40, QStringLiteral("AB"), M, 9, QString(), K, off, QStringLiteral("right"));
         },
         {QStringLiteral("TEXT;100;460;ABCDEFGHIJ\tKLMNOPQRST;ＭＳ 明朝;9;;黒;1;LEFT;0;0;"),
          QStringLiteral("TEXT;100;500;AB;ＭＳ 明朝;9;;黒;1;RIGHT;0;0;")}},
        {"MText rows of lines, an empty line gives no piece, and no column count does not cut",
         [&](TTarvello& t) {
             // "AB;" is escaped to "AB:", the empty line between the two CR LFs adds no piece, and
             // "CDEFG" is cut at 3 into "CDE" and "FG". Three pieces move Y from 100 up to 90.
             t.MText(1, 100, 3, 9, 10, QStringLiteral("AB;\r\n\r\nCDEFG"), M, 9, QString(), K, off, QString());
             // A column count of 0 cuts nothing, so Y stays 100 and the alignment stays empty.
             t.MText(1, 100, 0, 9, 10, QStringLiteral("ABCDEFGHIJ"), M, 9, QString(), K, off, QString());
         },
         {QStringLiteral("TEXT;1;90;AB:\tCDE\tFG;ＭＳ 明朝;9;;黒;1;LEFT;0;0;"),
          QStringLiteral("TEXT;1;100;ABCDEFGHIJ;ＭＳ 明朝;9;;黒;1;;0;0;")}},
        {"MText2 condensed: lines not cut, each a row lower",
         [&](TTarvello& t) {
             // Each line becomes its own TEXT line and is not cut, even though it is longer than 2
             // columns. The first line sits at 100 - 10 = 90 and the next 40 lower at 130, and the
             // row limit of 2 drops "GH".
             t.MText2(1, 100, 2, 2, 10, QStringLiteral("ABCD\nEF\nGH"), M, 9, QString(), K, off, QString(), 40, 600,
                      true);
             // A single line keeps Y at 100 and its CENTER alignment.
             t.MText2(1, 100, 2, 2, 10, QStringLiteral("ABCD"), M, 9, QString(), K, off, QStringLiteral("center"), 40,
                      600, true);
         },
         {QStringLiteral("TEXT;1;90;ABCD;ＭＳ 明朝;9;C;黒;1;LEFT;600;0;"),
          QStringLiteral("TEXT;1;130;EF;ＭＳ 明朝;9;C;黒;1;LEFT;600;0;"),
          QStringLiteral("TEXT;1;100;ABCD;ＭＳ 明朝;9;C;黒;1;CENTER;600;0;")}},
        {"OCRTEXT leaves PRE places blank at the right",
         [&](TTarvello& t) { t.OCRTEXT(100, 50, 10, 0, 2, QStringLiteral("12345"), QStringLiteral("OCR-B"), 12); },
         {QStringLiteral("TEXT;80;50;3;ＭＳ ゴシック;12;;黒;1;LEFT;0;1;"),
          QStringLiteral("TEXT;70;50;2;ＭＳ ゴシック;12;;黒;1;LEFT;0;1;"),
          QStringLiteral("TEXT;60;50;1;ＭＳ ゴシック;12;;黒;1;LEFT;0;1;")}},
        {"OCRTEXT beyond CMAX steps half a pitch, rounding halves to even",
         [&](TTarvello& t) { t.OCRTEXT(100, 50.5, 10, 3, 0, QStringLiteral("12345"), QStringLiteral("Arial"), 12); },
         {QStringLiteral("TEXT;100;50;5;Arial;12;;黒;1;LEFT;0;1;"),
          QStringLiteral("TEXT;90;50;4;Arial;12;;黒;1;LEFT;0;1;"),
          QStringLiteral("TEXT;80;50;3;Arial;12;;黒;1;LEFT;0;1;"),
          QStringLiteral("TEXT;70;50;2;Arial;12;;黒;1;LEFT;0;1;"),
          QStringLiteral("TEXT;65;50;1;Arial;12;;黒;1;LEFT;0;1;")}},
        {"OCRBOX with a leading box",
         [&](TTarvello& t) { t.OCRBOX(100, 200, 4, 1, 50, 40, 45, 60, 30); },
         {QStringLiteral("BOX;100;200;160;250;1;0;OCRORANGE;白;1;"),
          QStringLiteral("BOX;165;200;205;250;1;0;OCRORANGE;白;1;"),
          QStringLiteral("FRECT;205;230;210;250;OCRORANGE;0;"),
          QStringLiteral("BOX;210;200;250;250;1;0;OCRORANGE;白;1;"),
          QStringLiteral("BOX;255;200;295;250;1;0;OCRORANGE;白;1;"),
          QStringLiteral("BOX;300;200;340;250;1;0;OCRORANGE;白;1;")}},
        {"SetText escapes",
         [&](TTarvello& t) { t.SetText(QStringLiteral("NAME"), QStringLiteral("a;b"), 12, QStringLiteral("B")); },
         {QStringLiteral("@;NAME;a:b;12;B;0;")}},
        {"SetMText rows by columns, shifted up",
         [&](TTarvello& t) {
             // The last field is negative whatever the sign passed: 30 and -30 both give -30, and
             // 0 stays 0.
             t.SetMText(QStringLiteral("F"), QStringLiteral(u"ABCあいEFGHIJ"), 4, 2, 30);
             // An empty text is written as a single space.
             t.SetMText(QStringLiteral("F"), QString(), 4, 2, -30);
             // With 0 columns nothing is cut: the two lines are joined by a tab.
             t.SetMText(QStringLiteral("F"), QStringLiteral("ABCDEF\nG"), 0, 5, 0);
         },
         {QStringLiteral("@;F;ABCあ\tいEF;0;;-30;"), QStringLiteral("@;F; ;0;;-30;"),
          QStringLiteral("@;F;ABCDEF\tG;0;;0;")}},
        {"SetMemo RowMax 2 of five rows, and -1",
         [&](TTarvello& t) {
             t.SetMemo(QStringLiteral("M"), QStringLiteral("1\n2\n3\n4\n5"), 10, 2);
             t.SetMemo(QStringLiteral("M"), QStringLiteral("1\n2\n3\n4\n5"), 10, -1);
             // Unlike SetMText, an empty memo writes an empty field, not a space.
             t.SetMemo(QStringLiteral("M"), QString(), 10, -1);
         },
         {QStringLiteral("@;M;1;0;;0;"), QStringLiteral("@;M;2;0;;0;"), QStringLiteral("@;M;3;0;;0;"),
          QStringLiteral("@;M;1\t2\t3\t4\t5;0;;0;"), QStringLiteral("@;M;;0;;0;")}},
        {"SetReal formats and fits to the right",
         [&](TTarvello& t) {
             // "#,##0" groups 1234567 as "1,234,567" (9 characters), and width 12 pads three
             // spaces on the left.
             t.SetReal(QStringLiteral("K"), 1234567, QStringLiteral("#,##0"), 12);
             // The section after ";" formats negatives, so -5.5 gives "(5.5)", and width 0 adds no
             // padding.
             t.SetReal(QStringLiteral("K"), -5.5, QStringLiteral("0.0;(0.0)"), 0);
         },
         {QStringLiteral("@;K;   1,234,567;0;;0;"), QStringLiteral("@;K;(5.5);0;;0;")}},
        {"SetDete formats a date, 0 is a space",
         [&](TTarvello& t) {
             // The day number 46023 is written as 2026/01/01, while 0 and negative numbers give a
             // single space.
             t.SetDete(QStringLiteral("D"), 46023, QStringLiteral("yyyy/mm/dd"));
             t.SetDete(QStringLiteral("D"), 0, QStringLiteral("yyyy/mm/dd"));
             t.SetDete(QStringLiteral("D"), -3, QStringLiteral("yyyy/mm/dd"));
         },
         {QStringLiteral("@;D;2026/01/01;0;;0;"), QStringLiteral("@;D; ;0;;0;"), QStringLiteral("@;D; ;0;;0;")}},
    };
    // Each case writes its own fresh document and prints its name when it fails.
    for (const LineCase& c : cases)
        EXPECT_EQ(commands(c.draw), c.expected) << c.name;
}

// LineCount is the number of pieces the last MText produced: 25 characters at 10 columns give 3, a
// limit of 2 gives 2, and an empty text gives 0. LineMaxCount keeps the largest, 3.
TEST_F(TarvelloCommandsTest, MultiRowCountersFollowTheRows)
{
    TTarvello t;
    t.DataFile = home.file(QStringLiteral("doc.TMP"));
    t.BeginDoc(false);
    t.MText(1, 2, 10, 3, 0, QString(25, QLatin1Char('A')), M, 9, QString(), K, QStringLiteral("OFF"), QString());
    EXPECT_EQ(t.LineCount(), 3);
    EXPECT_EQ(t.LineMaxCount, 3);
    t.MText(1, 2, 10, 2, 0, QString(25, QLatin1Char('A')), M, 9, QString(), K, QStringLiteral("OFF"), QString());
    EXPECT_EQ(t.LineCount(), 2);
    t.MText(1, 2, 10, 3, 0, QString(), M, 9, QString(), K, QStringLiteral("OFF"), QString());
    EXPECT_EQ(t.LineCount(), 0);
    EXPECT_EQ(t.LineMaxCount, 3);
    t.EndDoc();
}

// The null face passed to OCRTEXT asks for the OCR face, and the name written depends on what is
// installed. "OCR B" alone gives "OCR-B", only "ocrb" gives "OCRB", and no OCR family at all gives
// the Gothic face.
TEST_F(TarvelloCommandsTest, TheWriterWritesTheOcrFaceTheInterpreterFinds)
{
    // The installed fonts as the engine listed them: Debian's fonts-ocr-b is "OCR B".
    const struct {
        QStringList fonts;
        QString face;
    } cases[] = {
        {{QStringLiteral("IPAGothic"), QStringLiteral("OCR B")}, QStringLiteral("OCR-B")},
        {{QStringLiteral("ocrb")}, QStringLiteral("OCRB")},
        {{QStringLiteral("OCR B"), QStringLiteral("OCR-B")}, QStringLiteral("OCR-B")},
        {{QStringLiteral("IPAGothic")}, QStringLiteral(u"ＭＳ ゴシック")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fonts.join(QLatin1Char(',')).toStdString());
        PrintEngine.FontLists.AllFonts = c.fonts;
        const QStringList lines =
            commands([](TTarvello& t) { t.OCRTEXT(100, 50, 10, 0, 0, QStringLiteral("7"), QString(), 12); });
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0], QStringLiteral("TEXT;100;50;7;%1;12;;黒;1;LEFT;0;1;").arg(c.face));
        // MapFontName must agree with the line the writer wrote, so the writer and the interpreter
        // pick the same face.
        EXPECT_EQ(MapFontName(QStringLiteral("OCR-B")), c.face);
    }
}

// 13 boxes 40 wide at a pitch of 50 and no leading box get marks in the 10-unit gaps after boxes
// 1, 4, 7 and 10. The first mark spans x 40 to 50 and y 30 to 50.
TEST_F(TarvelloCommandsTest, OcrBoxOfThirteenMarksAfterTheFirstFourthSeventhAndTenth)
{
    const QStringList lines = commands([](TTarvello& t) { t.OCRBOX(0, 0, 13, 0, 50, 40, 50, 0, 30); });
    QStringList kinds;
    for (const QString& l : lines)
        kinds << l.section(QLatin1Char(';'), 0, 0);
    EXPECT_EQ(kinds.count(QStringLiteral("BOX")), 13);
    EXPECT_EQ(kinds.count(QStringLiteral("FRECT")), 4);
    EXPECT_EQ(kinds.indexOf(QStringLiteral("FRECT")), 1);
    EXPECT_EQ(lines.at(1), QStringLiteral("FRECT;40;30;50;50;OCRORANGE;0;"));
    EXPECT_EQ(kinds.mid(0, 7).join(QLatin1Char(' ')), QStringLiteral("BOX FRECT BOX BOX BOX FRECT BOX"));
}

TEST_F(TarvelloCommandsTest, StructuredFormsByKind)
{
    // Every field shares the same box, so differences in the output come only from the kind, text,
    // UW and the flags a field sets.
    const auto field = [](const char* kind, const QString& text, int uw = 0) {
        TPDATA d;
        d.KIND = QString::fromLatin1(kind);
        d.X1 = 100;
        d.Y1 = 200;
        d.X2 = 300;
        d.Y2 = 400;
        d.UW = uw;
        d.TEXT = text;
        return d;
    };
    QList<TPDATA> form;
    form << field("NTXT", QStringLiteral("名"));
    TPDATA skipped = field("NTXT", QStringLiteral("x"));
    skipped.PRNOFF = 1;
    form << skipped;
    form << field("NTXT", QString()); // empty text: nothing
    form << field("KIN", QStringLiteral("0"));
    form << field("KIN", QStringLiteral("1234567"));
    TPDATA zero = field("KIN", QStringLiteral("55"));
    zero.PRNOFF = 2;
    form << zero;
    TPDATA decimals = field("KIN", QStringLiteral("1234.5"), 2);
    decimals.MAXLEN = 10;
    form << decimals;
    TPDATA styled = field("CTXT", QStringLiteral("c"));
    styled.FONT = QStringLiteral("Arial");
    styled.SIZE = 12;
    styled.COLOR = QStringLiteral(u"赤");
    styled.Align = 2;
    form << styled;
    form << field("UTXT", QStringLiteral("a b"), 300) << field("UTXTS", QStringLiteral("a b"), 300);
    form << field("LINE", QString(), 4) << field("BOX", QString(), 2) << field("FRECT", QString());
    form << field("CIRCLE", QString(), 1) << field("BMPAND", QStringLiteral("p.BMP"))
         << field("UNKNOWN", QStringLiteral("u"));
    form << field("NTXT_C", QStringLiteral("長い名前"), 700);

    // In this call 10 becomes the default font size and 5 the shift down (200 to 205, 400 to 405),
    // with X unchanged. An entry with PRNOFF 1, an empty NTXT text and the UNKNOWN kind write
    // nothing, while PRNOFF 2 on an amount writes an empty RIGHT text.
    const QStringList lines = commands([&](TTarvello& t) { t.STRUCTOUT(form, false, 10, 5, 99, false); });
    // Amounts are grouped and right-aligned: 1234567 gives "1,234,567" and 1234.5 gives "1,234.5".
    // The Align value 2 and NTXT's 0 are written as raw numbers, UTXT drops spaces while UTXTS
    // keeps them, and UW becomes the line or frame thickness or the text width.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("TEXT;100;205;名;ＭＳ 明朝;10;;黒;1;0;0;0;"),
                         QStringLiteral("TEXT;100;205;;ＭＳ 明朝;10;;黒;1;RIGHT;0;0;"),
                         QStringLiteral("TEXT;100;205;1,234,567;ＭＳ 明朝;10;;黒;1;RIGHT;0;0;"),
                         QStringLiteral("TEXT;100;205;;ＭＳ 明朝;10;;黒;1;RIGHT;0;0;"),
                         QStringLiteral("TEXT;100;205;1,234.5;ＭＳ 明朝;10;;黒;1;RIGHT;0;0;"),
                         QStringLiteral("TEXT;100;205;c;Arial;12;;赤;1;2;0;1;"),
                         QStringLiteral("UTEXT;100;205;ab;ＭＳ 明朝;10;;黒;1;LEFT;300;0;"),
                         QStringLiteral("UTEXT;100;205;a b;ＭＳ 明朝;10;;黒;1;LEFT;300;0;"),
                         QStringLiteral("LINE;100;205;300;405;4;0;黒;"),
                         QStringLiteral("BOX;100;205;300;405;2;0;黒;白;1;"),
                         QStringLiteral("FRECT;100;205;300;405;黒;0;"),
                         QStringLiteral("CIRCLE;100;205;300;405;1;0;黒;白;1;"),
                         QStringLiteral("IMAGE;100;205;300;405;p.BMP;1;"),
                         QStringLiteral("TEXT;100;205;長い名前;ＭＳ 明朝;10;C;黒;1;0;700;0;"),
                     }));

    // Zeros printed, centred amounts.
    QList<TPDATA> amounts{field("KIN", QStringLiteral("0")), field("KIN", QStringLiteral("x"))};
    // With the zero flag true, "0" and the non-numeric "x" both print as 0, and PosCenter sets the
    // last field to 1.
    const QStringList zeros = commands([&](TTarvello& t) {
        t.PosCenter = 1;
        t.STRUCTOUT(amounts, true, 10, 0, 0, false);
    });
    EXPECT_EQ(zeros, (QStringList{QStringLiteral("TEXT;100;200;0;ＭＳ 明朝;10;;黒;1;RIGHT;0;1;"),
                                  QStringLiteral("TEXT;100;200;0;ＭＳ 明朝;10;;黒;1;RIGHT;0;1;")}));
}

// With its second argument true, FormatFileName copies a text file's lines into the document. A
// file without a mark is read as Shift JIS, and a UTF-8 BOM makes it read as UTF-8 with the BOM
// dropped. Lone LF breaks split lines, a final line without a line end is still copied, and every
// copied line ends in CR LF.
TEST_F(TarvelloCommandsTest, TextFilesAreCopiedByTheirMarkElseAsShiftJis)
{
    const QString sjis = home.file(QStringLiteral("a.txt"));
    testkit::writeBytes(sjis, platform::toCp932(QStringLiteral(u"TEXT;1;2;帳票;;9;;黒;1;;0;0;\r\nE;\r\n")));
    const QString utf8 = home.file(QStringLiteral("b.txt"));
    testkit::writeBytes(utf8, QByteArray("\xEF\xBB\xBF") + QStringLiteral(u"LINE;1;2;3;4;1;0;赤;\nE;").toUtf8());
    const QStringList lines = commands([&](TTarvello& t) {
        t.FormatFileName(sjis, true, false, 0, 0);
        t.FormatFileName(utf8, true, false, 0, 0);
    });
    EXPECT_EQ(lines, (QStringList{QStringLiteral("TEXT;1;2;帳票;;9;;黒;1;;0;0;"), QStringLiteral("E;"),
                                  QStringLiteral("LINE;1;2;3;4;1;0;赤;"), QStringLiteral("E;")}));

    TTarvello t;
    t.DataFile = home.file(QStringLiteral("doc.TMP"));
    t.BeginDoc(false);
    // A missing file throws OsError, and EndDoc is still called so the document gets closed.
    EXPECT_THROW(t.FormatFileName(home.file(QStringLiteral("none.txt")), true, false, 0, 0), platform::OsError);
    t.EndDoc();
}

// A chart panel that draws a rectangle, saves it as a QPicture and remembers the file name, or
// throws when fail is set.
class SavingChart : public IChartPanel {
public:
    bool fail = false;
    QString savedTo;
    void PaintTo(QPainter& Canvas, const QRect& Rect) override { Canvas.drawRect(Rect); }
    void SavePicture(const QString& FileName) override
    {
        if (fail)
            throw std::runtime_error("chart failed");
        QPicture picture;
        QPainter p(&picture);
        PaintTo(p, QRect(0, 0, 100, 50));
        p.end();
        picture.save(FileName);
        savedTo = FileName;
    }
};

// The picture is named after the chart file's base name with a .WMF extension and saved beside the
// data file. The IMAGE line joins the folder and that name with a backslash, while the file itself
// is written with "/".
TEST_F(TarvelloCommandsTest, ChartEnhSavesThePictureBesideTheDataFile)
{
    SavingChart chart;
    const QStringList lines =
        commands([&](TTarvello& t) { t.CHARTEnh(chart, 1, 2, 3, 4, QStringLiteral("/x/売上.tch")); });
    const QString expected = home.path() + QStringLiteral("\\売上.WMF");
    EXPECT_EQ(lines, QStringList{QStringLiteral("IMAGE;1;2;3;4;") + expected + QStringLiteral(";0;")});
    EXPECT_EQ(chart.savedTo, home.file(QStringLiteral("売上.WMF")));
    QPicture back;
    EXPECT_TRUE(back.load(chart.savedTo));

    // When saving the picture throws, CHARTEnh passes the exception on and writes no command line.
    chart.fail = true;
    TTarvello t;
    t.DataFile = home.file(QStringLiteral("doc2.TMP"));
    t.BeginDoc(false);
    EXPECT_THROW(t.CHARTEnh(chart, 1, 2, 3, 4, QStringLiteral("g")), std::runtime_error);
    t.EndDoc();
    QFile f(t.DataFile);
    f.open(QIODevice::ReadOnly);
    // 26 line ends are exactly the header's, so nothing was written after it.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).count(QStringLiteral("\r\n")), 26); // the header only
}

} // namespace
