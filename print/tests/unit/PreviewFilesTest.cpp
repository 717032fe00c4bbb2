// The preview files apart from the window: the header settings an opened file brings back,
// the rewriting of a document's lines for a save with the copies it asks for, and lines that
// read back the same after they are written.

#include "PrintTestEnv.h"

#include "common/EncodingDetection.h"
#include "print/PreviewFiles.h"
#include "print/PrintDataFile.h"
#include "print/PrintError.h"

namespace {

using printtest::PrintTest;

// Builds a print data header with non-default values in most fields, among them a negative top
// margin and two colours, and returns it as the lines a print file opens with.
QStringList headerLines(const QString& FormFile)
{
    TPrintDataHeader h;
    h.Path = QStringLiteral("/tmp");
    h.Date = QDate(2026, 3, 4);
    h.FormFile = FormFile;
    h.PaperSize = 12;
    h.OutputPaper = 13;
    h.Orientation = 1;
    h.TopMargin = -5;
    h.LeftMargin = 7;
    h.NetColor1 = 0xC0C0C0;
    h.UserColor2 = 0x123456;
    h.FormPrint = true;
    return PrintDataHeaderLines(h);
}

TEST(PreviewFileHeader, SettingsOfAPrintFileAndNoneOfAnyOther)
{
    // The form path comes back trimmed of its spaces, and the header compares equal to expected,
    // which sets neither Path nor Date although both were written.
    const std::optional<TPreviewFileHeader> h = ReadPreviewFileHeader(headerLines(QStringLiteral(" /f/form.tvf ")));
    ASSERT_TRUE(h.has_value());
    TPreviewFileHeader expected;
    expected.FormFile = QStringLiteral("/f/form.tvf");
    expected.PaperSize = 12;
    expected.OutputPaper = 13;
    expected.Orientation = 1;
    expected.TopMargin = -5;
    expected.LeftMargin = 7;
    expected.NetColor1 = 0xC0C0C0;
    expected.UserColor2 = 0x123456;
    expected.FormPrint = true;
    EXPECT_EQ(*h, expected);

    // Only the mark is required; what is missing or unreadable takes its default.
    const std::optional<TPreviewFileHeader> bare =
        ReadPreviewFileHeader({QStringLiteral("*TARVELLO*"), QStringLiteral("*PAPERSIZE=A4")});
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(*bare, TPreviewFileHeader{});

    // No lines, a plain record, a lower-case mark and a mark behind a blank first line all give no
    // header, so the mark must be the first line and match in case.
    for (const QStringList& lines :
         {QStringList{}, QStringList{QStringLiteral("TEXT;1;2;x;")}, QStringList{QStringLiteral("*tarvello*")},
          QStringList{QString(), QStringLiteral("*TARVELLO*")}})
        EXPECT_FALSE(ReadPreviewFileHeader(lines).has_value()) << qPrintable(lines.join(QLatin1Char('|')));
}

TEST(PreviewFileSave, LinesNameTheCopiesBesideTheSavedFile)
{
    // The key picks which kind of line is rewritten; hasForm and hasChart say whether a form copy
    // and a chart picture exist; copies holds each expected source and destination, with an empty
    // source for the chart.
    struct Case {
        const char* what;
        QString key;
        bool hasForm, hasChart;
        QStringList lines, expected;
        QList<TPreviewFileCopy> copies;
    };
    const QString dir = QStringLiteral("/out");
    // With folder /out and base r, only the first *FORMFILE= line becomes /out/r.tvf, or empty
    // when there is no form. Sub-forms become r_FORMAT-1.tvf, r_FORMAT-2.tvf in order, with their
    // paths trimmed and unquoted in the copies, number fields that are empty or unreadable set to
    // 0, and the flag kept. Pictures get an r_ prefix and mode 0. Only the first chart turns into
    // an IMAGE line for r_CHART.WMF. Command words come out in upper case.
    const QList<Case> cases = {
        {"the form line names the form copy",
         QStringLiteral("*FORMFILE="),
         true,
         false,
         {QStringLiteral("*FORMFILE=/a/f.tvf"), QStringLiteral("*FORMFILE=/b")},
         {QStringLiteral("*FORMFILE=/out/r.tvf"), QStringLiteral("*FORMFILE=/b")},
         {}},
        {"without a form the line names none",
         QStringLiteral("*FORMFILE="),
         false,
         false,
         {QStringLiteral("*FORMFILE=/a/f.tvf")},
         {QStringLiteral("*FORMFILE=")},
         {}},
        {"sub-forms are numbered in order",
         QStringLiteral("FORM;"),
         false,
         false,
         {QStringLiteral("FORM;/a/s.tvf;TRUE;10;x;"), QStringLiteral("TEXT;1;"), QStringLiteral("FORM; /a/t.tvf ;;;;")},
         {QStringLiteral("FORM;/out/r_FORMAT-1.tvf;TRUE;10;0;"), QStringLiteral("TEXT;1;"),
          QStringLiteral("FORM;/out/r_FORMAT-2.tvf;;0;0;")},
         {{QStringLiteral("/a/s.tvf"), QStringLiteral("/out/r_FORMAT-1.tvf")},
          {QStringLiteral("/a/t.tvf"), QStringLiteral("/out/r_FORMAT-2.tvf")}}},
        // A placeholder in the flag once took the place of the numbers after it.
        {"a placeholder in a sub-form's flag stays as it is",
         QStringLiteral("FORM;"),
         false,
         false,
         {QStringLiteral("FORM;/a/s.tvf;%1%2;3;4;")},
         {QStringLiteral("FORM;/out/r_FORMAT-1.tvf;%1%2;3;4;")},
         {{QStringLiteral("/a/s.tvf"), QStringLiteral("/out/r_FORMAT-1.tvf")}}},
        {"a picture keeps its name and loses its mode",
         QStringLiteral("IMAGE;"),
         false,
         false,
         {QStringLiteral("IMAGE;1;2;3;4;/p/logo.BMP;1;")},
         {QStringLiteral("IMAGE;1;2;3;4;/out/r_logo.BMP;0;")},
         {{QStringLiteral("/p/logo.BMP"), QStringLiteral("/out/r_logo.BMP")}}},
        {"the first chart becomes its picture",
         QStringLiteral("CHART;"),
         false,
         true,
         {QStringLiteral("CHART;c.wmf;5;6;7;8;2;"), QStringLiteral("CHART;d.wmf;1;1;1;1;1;")},
         {QStringLiteral("IMAGE;5;6;7;8;/out/r_CHART.WMF;0;"), QStringLiteral("CHART;d.wmf;1;1;1;1;1;")},
         {{QString(), QStringLiteral("/out/r_CHART.WMF")}}},
        {"lower-case command words are rewritten like upper-case ones, fields read without quotes",
         QStringLiteral("FORM;"),
         false,
         false,
         {QStringLiteral("form;\"/a/s.tvf\";true;\"10\";20;"), QStringLiteral("Form;/a/t.tvf;;;;")},
         {QStringLiteral("FORM;/out/r_FORMAT-1.tvf;true;10;20;"), QStringLiteral("FORM;/out/r_FORMAT-2.tvf;;0;0;")},
         {{QStringLiteral("/a/s.tvf"), QStringLiteral("/out/r_FORMAT-1.tvf")},
          {QStringLiteral("/a/t.tvf"), QStringLiteral("/out/r_FORMAT-2.tvf")}}},
        {"a lower-case picture line",
         QStringLiteral("IMAGE;"),
         false,
         false,
         {QStringLiteral("image;1;2;3;4;/p/logo.BMP;1;")},
         {QStringLiteral("IMAGE;1;2;3;4;/out/r_logo.BMP;0;")},
         {{QStringLiteral("/p/logo.BMP"), QStringLiteral("/out/r_logo.BMP")}}},
        {"a lower-case chart line",
         QStringLiteral("CHART;"),
         false,
         true,
         {QStringLiteral("chart;c.wmf;5;6;7;8;2;")},
         {QStringLiteral("IMAGE;5;6;7;8;/out/r_CHART.WMF;0;")},
         {{QString(), QStringLiteral("/out/r_CHART.WMF")}}},
        {"without a chart the chart lines stay",
         QStringLiteral("CHART;"),
         false,
         false,
         {QStringLiteral("CHART;c.wmf;5;6;7;8;2;")},
         {QStringLiteral("CHART;c.wmf;5;6;7;8;2;")},
         {}},
    };
    for (const Case& c : cases) {
        QStringList lines = c.lines;
        // RewriteSavedLines edits the lines in place and returns the files to copy, so both are
        // checked.
        const QList<TPreviewFileCopy> copies =
            RewriteSavedLines(lines, c.key, dir, QStringLiteral("r"), c.hasForm, c.hasChart);
        EXPECT_EQ(lines, c.expected) << c.what;
        EXPECT_EQ(copies, c.copies) << c.what;
    }
}

TEST(PreviewFileSave, AFolderOrNameALineCannotHoldIsRefused)
{
    // A semicolon in the folder or the name, or a quote in the folder, cannot sit inside a field
    // of a line, so every key must throw EPrintError carrying kPreviewSavePathText.
    for (const auto& [folder, base] : {std::pair{"/o;ut", "r"}, std::pair{"/out", "r;1"}, std::pair{"/\"out\"", "r"}}) {
        SCOPED_TRACE(folder);
        for (const char* key : {"FORM;", "IMAGE;", "CHART;"}) {
            QStringList lines = {QStringLiteral("FORM;/a/s.tvf;TRUE;1;2;"), QStringLiteral("IMAGE;1;2;3;4;/p/l.bmp;0;"),
                                 QStringLiteral("CHART;c.wmf;5;6;7;8;2;")};
            const QStringList before = lines;
            try {
                RewriteSavedLines(lines, QLatin1String(key), QString::fromUtf8(folder), QString::fromUtf8(base), false,
                                  true);
                ADD_FAILURE() << key << " was rewritten";
            } catch (const EPrintError& e) {
                EXPECT_EQ(e.text(), kPreviewSavePathText);
            }
            // After the throw the lines still equal the copy taken before the call.
            EXPECT_EQ(lines, before) << key;
        }
    }
}

class PreviewFileLines : public PrintTest {};

TEST_F(PreviewFileLines, WrittenLinesReadBackTheSame)
{
    const QString path = home.file(QStringLiteral("saved.tvl"));
    // The cases include no lines, one empty line and trailing empty lines, which must survive the
    // round trip in number as well as in content.
    for (const QStringList& lines :
         {headerLines(QStringLiteral("/f/form.tvf")) + QStringList{QStringLiteral("TEXT;1;2;日本語;;10;;黒;1;;0;0;")},
          QStringList{}, QStringList{QString()}, QStringList{QStringLiteral("a"), QString(), QString()}}) {
        SavePrintFileLines(path, lines);
        EXPECT_EQ(LoadPrintFileLines(path), lines) << qPrintable(lines.join(QLatin1Char('|')));
    }
    // Saving into a folder that does not exist throws.
    EXPECT_THROW(SavePrintFileLines(home.file(QStringLiteral("missing/x.tvl")), {}), std::exception);
}

TEST_F(PreviewFileLines, UnicodeThatLooksLikeShiftJisIsSavedSoThatItReadsBackTheSame)
{
    // A file of stray bytes reads as UTF-8 with replacement characters, whose UTF-8 bytes in
    // turn look like Shift_JIS double-byte characters.
    static const char kStray[] = "T\xCF\xA7"
                                 "ET100;200;D1;;\xF7I\x03\x00\x90**************y************\x13\xB9\xB9\xB9\xB9\xB9"
                                 "\xB9\xB9\xB9\xB9;\x0D*********1;;\xF7I\x03\x00\x90**************y************"
                                 "\x13\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9;\x0D***********\x13\x00\x00\x00**\x0D\x0A"
                                 "***\x13\x00\x00\x00**\x0D\x0A"
                                 "\x81*[CETTING]\x0D\x0A"
                                 "\x09"
                                 "E;q\x0A";
    const QString source = home.file(QStringLiteral("stray.tvl"));
    // The length passed here, sizeof minus the terminating zero, bounds the bytes, so the zero
    // bytes inside the literal are written too.
    testkit::writeBytes(source, QByteArray(kStray, sizeof kStray - 1));
    const QStringList lines = LoadPrintFileLines(source);
    QByteArray plain;
    for (const QString& l : lines)
        plain += (l + QStringLiteral("\r\n")).toUtf8();
    // The premise of the test: the plain UTF-8 form of the loaded lines, judged by its first
    // kFileHeadLength bytes, is detected as code page 932, so if saved without a mark it would be
    // read back as Shift_JIS.
    ASSERT_EQ(detectBytesCodePage(plain.left(kFileHeadLength)), 932);

    // For such text PrintFileBytes puts the UTF-8 byte order mark before the CR LF joined lines,
    // and loading the saved file yields the same lines.
    EXPECT_EQ(PrintFileBytes(lines), QByteArray("\xEF\xBB\xBF") + plain);
    const QString path = home.file(QStringLiteral("saved.tvl"));
    SavePrintFileLines(path, lines);
    EXPECT_EQ(LoadPrintFileLines(path), lines);
    // Any other text is saved as it always was.
    EXPECT_EQ(PrintFileBytes({QStringLiteral(u"TEXT;1;2;日本語;"), QString()}),
              QStringLiteral(u"TEXT;1;2;日本語;\r\n\r\n").toUtf8());
}

} // namespace
