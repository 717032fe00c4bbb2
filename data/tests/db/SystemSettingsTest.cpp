// The operator's settings: SYSDEF, his SYSREG keys and the office rows, first log-on,
// write and read back after a restart, the narrower writes and the deletes.
#include "SettingsFixture.h"

namespace {

// Expected message prefixes for a failed read and a failed write; the tests compare only the first
// kGetFailed.size() or kPutFailed.size() characters, because the reported text carries details
// after this prefix, such as the table name.
const QString kGetFailed = QStringLiteral(u"システム情報の取得に失敗しました。\rアプリケーションを終了します。");
const QString kPutFailed =
    QStringLiteral(u"システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。");

// The settings that one run writes and the next reads, as "name=value" lines.
QStringList snapshot()
{
    const TSystemDef& d = SystemDef;
    QStringList s;
    // Each setting becomes one "name=value" line through QVariant::toString. Several lines share a
    // name ("color", "int", "flag", "reg"), so the check depends on order: two runs match only if
    // every value sits at the same position.
    auto add = [&](const char* n, const QVariant& v) { s << QLatin1String(n) + QLatin1Char('=') + v.toString(); };
    add("IBPATHDAT", d.IBPATHDAT);
    add("PrinterName", d.PrinterName);
    // The window geometry is packed into one line, so a single lost coordinate changes the line.
    // For example, 10, 20, 800 and 600 give "App=10,20,800,600".
    add("App", QStringLiteral("%1,%2,%3,%4").arg(d.AppLeft).arg(d.AppTop).arg(d.AppWidth).arg(d.AppHeight));
    add("LastMenu", d.LastMenu);
    add("Font", QStringLiteral("%1,%2,%3,%4,%5")
                    .arg(d.FontName)
                    .arg(d.FontSize)
                    .arg(d.FontStyle)
                    .arg(d.FontCharSet)
                    .arg(d.FontHeight));
    add("Grid", QStringLiteral("%1,%2,%3,%4").arg(d.GridResize).arg(d.ShowHint).arg(d.GridMaxRow).arg(d.GridRsiz));
    for (int c : {d.ClientColor,    d.ClientColor1,   d.ClientColor2,        d.ClientColor3,        d.ForeColor,
                  d.BorderColor,    d.ActiveColor,    d.ThruBorderColor,     d.ColHeaderColor,      d.FixedTopColor,
                  d.RowHeaderColor, d.FixedLeftColor, d.TotalColor,          d.NetColor1,           d.NetColor2,
                  d.LineColor1,     d.LineColor2,     d.ColHeaderGradColor1, d.ColHeaderGradColor2, d.PanelColor,
                  d.PanelBackColor})
        add("color", c);
    for (int v :
         {d.PreviewZOOM,   d.MenuPrintSw,   d.HojWait,      d.DicSwitch,        d.DicTekAuto,  d.DicTorAuto,
          d.DicUsednt,     d.DicType,       d.DicNum1,      d.DicNum2,          d.DicSortType, d.ShowDataSentaku,
          d.UserPrint,     d.SwkTotal,      d.SwkLine,      d.KingakuPlus,      d.ZeroPrint,   d.SankakuPlus,
          d.DicTekAutoAdd, d.DicTorAutoAdd, d.ZeigakuSanko, d.SwkTorokuKakunin, d.Reserve5})
        add("int", v);
    add("ZenkaiDrive", d.ZenkaiDrive);
    add("SSTR", d.SSTR);
    for (int v : {d.FusainoBuKaiPage, d.KessansyoSotowaku, d.KyoyuDataAutoCopy, d.KyoyuListKousin, d.SyohyoKirikae,
                  d.SotaiSiwakeNoHyoji, d.BunsekiOutputGyoChosei, d.MotochoSaisyuGyoZanOut, d.SiwakeDefHizukeHyoji,
                  d.MotochoInputModeZanHyoji, d.NengoSwitch, d.BunsekiNendoOrder})
        add("flag", v);
    // The enum-typed modes are cast to int so that one braced list can hold them together with the
    // plain int settings.
    for (int v : {d.NextItemKeyPlus,         int(d.KCodeLenMode),     int(d.HCodeLenMode),
                  int(d.BCodeLenMode),       int(d.SwkHizukeFocus),   d.Motocho1Gyo,
                  d.RensoJisyoFilterKbn,     d.MotochoFusenMark,      d.SisanhyoSyukei_OutputKbn,
                  d.MotochoTitle_OutputKbn,  d.SisanhyoBS_KaipageKbn, d.SisanhyoTitle_OutputKbn,
                  d.SisanhyoKikan_OutputKbn, d.DataPlaceRec,          d.TekiyoEditMode,
                  d.DicTekiyoNasi,           d.DicTorihikiNasi,       d.SiwakechoUramenKeisen,
                  d.SiwakechoTCodeOut,       d.KessansyoTegataSosai,  d.KessansyoHanbaihiKumikomi,
                  d.RensoDicInputKbn,        d.RensoDicSortType,      d.SeizoGenkaGokei_OutputKbn})
        add("reg", v);
    add("titles", QStringList{d.SisanhyoTitle, d.Sisanhyo2KiTitle}.join(QLatin1Char(',')));
    // Only indexes 1 to 3 of the subtitle arrays are compared, and each index gives one line of
    // five comma-joined titles.
    for (int e = 1; e <= 3; ++e)
        add("sub", QStringList{d.SisanhyoSubTitle_BS[e], d.SisanhyoSubTitle_Sisan[e], d.SisanhyoSubTitle_Fusai[e],
                               d.SisanhyoSubTitle_PL[e], d.SisanhyoSubTitle_Hanbai[e]}
                       .join(QLatin1Char(',')));
    // The four import switches of each index are joined with no separator, so index 1 with 0, 1,
    // 0, 0 gives "imp=0100".
    for (int e = 1; e <= 2; ++e)
        add("imp", QStringLiteral("%1%2%3%4")
                       .arg(d.ImpCtrl_Jisyo[e])
                       .arg(d.ImpCtrl_JisyoRenso[e])
                       .arg(d.ImpCtrl_JisyoAuto[e])
                       .arg(d.ImpCtrl_JisyoNasi[e]));
    return s;
}

// Puts the product constants into the second edition's state. fnGetSYSDEF uses these default
// colours when it creates the first row, so this must run before that read.
void setEdition1()
{
    EditionKbn = 1;
    DefClientColor2 = 0xF2FFEE;
    DefTotalColor = 0xD6FFC8;
    DefActiveColor = 0x008000;
}

// The fixture gives DM, def(), the styles and messages recorders, and the helpers that reset the
// global SystemDef and the data module.
class SystemSettingsTest : public SettingsDbTest {
protected:
    // Returns the STEXT of one SYSREG key. queryValue gives an empty QString when no row matches,
    // and the edition test relies on this for keys that do not exist.
    QString reg(int opcode, const QString& key)
    {
        return testkit::queryValue(
            def(), QStringLiteral("SELECT STEXT FROM SYSREG WHERE OPCODE=%1 AND SCODE='%2'").arg(opcode).arg(key));
    }
    // A new run: a new data module connected to the same system database, the operator's
    // settings forgotten.
    void restart()
    {
        // The reset clears the log-on fields as well. The connection path, user, password and the
        // group and operator codes are copied back because the new module needs them to connect
        // and to find the operator's SYSDEF row.
        const TSystemDef keep = SystemDef;
        resetSystemDef();
        SystemDef.IBPATHDEF = keep.IBPATHDEF;
        SystemDef.LOG = keep.LOG;
        SystemDef.IBUSER = keep.IBUSER;
        SystemDef.PASWORD = keep.PASWORD;
        SystemDef.GROUPID = keep.GROUPID;
        SystemDef.OPCODE = keep.OPCODE;
        SystemDef.OPCODE2 = keep.OPCODE2;
        // The old module is replaced before connecting, so that nothing read earlier survives into
        // the next read.
        resetDataModule();
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    }
};

TEST_F(SystemSettingsTest, FirstLogOnWritesTheDefaultsOfEachEdition)
{
    // One first log-on per edition. The two opcodes differ, so each case creates its own SYSDEF
    // and SYSREG rows in the same database.
    struct Case {
        int edition, opcode;
        const char*
            sysdef; // SANKAKUPLUS CLIENTCOLOR2 TOTALCOLOR ACTIVECOLOR DICSWITCH DICTEKAUTO DICTORAUTO COLHEADERGRADCOLOR2
        const char* items; // the eight input-method switches, description item first
        int kaipage, saisyuGyoZan, focus, bcodeLen, tcodeOut;
    };
    // The sysdef column of edition 1 is setEdition1's colours in decimal: 0xF2FFEE is 15925230,
    // 0xD6FFC8 is 14090184 and 0x008000 is 32768. Edition 0 shows the values that
    // resetProductConstants leaves.
    const Case cases[] = {
        {0, 10010, "1|14807295|9357311|2386943|0|1|1|14408667", "10101010", 1, 0, brsfDD, brkcLen4, 1},
        {1, 10011, "1|15925230|14090184|32768|2|2|0|14408667", "01101000", 0, 1, brsfMM, brkcLen2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // Each case starts from the reset constants, so colours set for edition 1 cannot leak into
        // a later case.
        resetProductConstants();
        EditionKbn = 0;
        if (c.edition == 1)
            setEdition1();
        SystemDef.OPCODE = c.opcode;
        // The recorder is cleared so that the style checks below see only what this read handed
        // over.
        styles.colors.clear();
        // No SYSDEF row exists yet for this opcode, so this read creates the defaults and must
        // also end its transaction.
        ASSERT_TRUE(DM->fnGetSYSDEF());
        EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

        // queryValue joins the selected columns with "|", in the order they are listed in the
        // SELECT.
        EXPECT_EQ(testkit::queryValue(
                      def(), QStringLiteral("SELECT SANKAKUPLUS,CLIENTCOLOR2,TOTALCOLOR,ACTIVECOLOR,DICSWITCH,"
                                            "DICTEKAUTO,DICTORAUTO,COLHEADERGRADCOLOR2 FROM SYSDEF WHERE OPCODE=%1")
                                 .arg(c.opcode)),
                  QLatin1String(c.sysdef));
        QString items;
        // Each of the eight keys holds a single digit, so their concatenation in this order is
        // compared with the case's items string.
        for (const char* k :
             {"摘要＿辞書開く区分", "摘要＿連想開く区分", "摘要＿自動開く区分", "摘要＿入力なし区分",
              "取引先＿辞書開く区分", "取引先＿連想開く区分", "取引先＿自動開く区分", "取引先＿入力なし区分"})
            items += reg(c.opcode, QString::fromUtf8(k));
        EXPECT_EQ(items, QLatin1String(c.items));
        // The edition's own keys exist for the firm's edition only.
        EXPECT_EQ(reg(c.opcode, QStringLiteral(u"部門コード桁数")), c.edition == 1 ? QStringLiteral("1") : QString());
        // This key is stored under opcode 19999 instead of the operator's opcode, and it is
        // expected as "1" after each edition's log-on.
        EXPECT_EQ(reg(19999, QStringLiteral(u"データ破損チェック区")), QStringLiteral("1"));

        EXPECT_EQ(SystemDef.SankakuPlus, 1);
        EXPECT_EQ(SystemDef.ClientColor2, DefClientColor2);
        EXPECT_EQ(SystemDef.SisanhyoBS_KaipageKbn, c.kaipage);
        EXPECT_EQ(SystemDef.MotochoSaisyuGyoZanOut, c.saisyuGyoZan);
        EXPECT_EQ(SystemDef.SwkHizukeFocus, c.focus);
        EXPECT_EQ(SystemDef.BCodeLenMode, c.bcodeLen);
        EXPECT_EQ(SystemDef.SiwakechoTCodeOut, c.tcodeOut);
        EXPECT_EQ(SystemDef.DataHasonCheck, 1);
        EXPECT_EQ(SystemDef.SisanhyoTitle, QStringLiteral(u"試　算　表"));
        EXPECT_EQ(SystemDef.SisanhyoSubTitle_Hanbai[2], QStringLiteral(u"販売費・一般管理費"));
        EXPECT_EQ(SystemDef.SisanhyoSubTitle_Hanbai[1], QString());
        EXPECT_EQ(SystemDef.SiwakeGroupTeisei, 1);
        // The read passes SystemDef colours to the styles by style name. Here the even detail rows
        // take the edition's default client colour and the selection takes its active colour.
        EXPECT_EQ(styles.colors[QStringLiteral("cxStyleMeisaiEven")], DefClientColor2);
        EXPECT_EQ(styles.colors[QStringLiteral("cxStyleTitleTop")], 0xFFFFFF);
        EXPECT_EQ(styles.colors[QStringLiteral("cxStyleSelect")], DefActiveColor);
        EXPECT_EQ(styles.colors.count(QStringLiteral("cxStyleInactive")), 1u);
    }
    // The version reader is called once for each of the two first reads.
    EXPECT_EQ(version.calls, 2);
    // Both log-ons have run, yet USERCODE holds 20 rows numbered 1 to 20. The table is filled only
    // while it is empty, as OfficeRowsTaxCodeSwitchAndUserCodes checks.
    EXPECT_EQ(
        testkit::queryRows(def(), QStringLiteral("SELECT RECNO,NAME,DATATYPE,CODETYPE FROM USERCODE ORDER BY RECNO"))
            .size(),
        20);
    EXPECT_EQ(testkit::queryValue(def(), QStringLiteral("SELECT MIN(RECNO)||'-'||MAX(RECNO) FROM USERCODE")),
              QStringLiteral("1-20"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SystemSettingsTest, ARestartReadsBackWhatTheLastRunWrote)
{
    // Each edition writes under its own opcode, 10010 or 10011, so its rows do not overwrite those
    // of the other edition.
    for (int edition : {0, 1}) {
        SCOPED_TRACE(edition);
        EditionKbn = static_cast<std::uint8_t>(edition);
        SystemDef.OPCODE = 10010 + edition;
        // The first read creates the row. The fields set below then differ from the defaults, so
        // the restart can only reproduce them from what was written.
        ASSERT_TRUE(DM->fnGetSYSDEF());
        TSystemDef& d = SystemDef;
        d.IBPATHDAT = QStringLiteral("/data/会計/01");
        d.PrinterName = QStringLiteral("PDF");
        d.AppLeft = 10, d.AppTop = 20, d.AppWidth = 800, d.AppHeight = 600, d.LastMenu = 7;
        d.FontName = QStringLiteral(u"ＭＳ 明朝"), d.FontSize = 11, d.FontStyle = 1, d.FontCharSet = 128;
        d.FontHeight = -15, d.GridResize = 1, d.ShowHint = 1, d.GridMaxRow = 30, d.GridRsiz = 2;
        d.ClientColor3 = 0x123456, d.ForeColor = 0x010203, d.BorderColor = 0x111111, d.ThruBorderColor = 0x222222;
        d.FixedTopColor = 0x333333, d.RowHeaderColor = 0x444444, d.FixedLeftColor = 0x555555, d.NetColor2 = 0x666666;
        d.LineColor1 = 0x777777, d.PanelColor = 0x888888, d.PanelBackColor = 0x999999, d.ColHeaderGradColor2 = 0xAAAAAA;
        d.PreviewZOOM = 150, d.MenuPrintSw = 1, d.HojWait = 3, d.DicUsednt = 1, d.DicType = 2, d.DicNum1 = 5;
        d.DicNum2 = 6, d.DicSortType = 1, d.ShowDataSentaku = 1, d.UserPrint = 1, d.SwkTotal = 1, d.SwkLine = 9;
        d.KingakuPlus = 1, d.ZeroPrint = 1, d.SankakuPlus = 0, d.DicTekAutoAdd = 1, d.DicTorAutoAdd = 1;
        d.ZeigakuSanko = 1, d.SwkTorokuKakunin = 1, d.Reserve5 = 42, d.ZenkaiDrive = QStringLiteral("Z:");
        d.SSTR = QStringLiteral(u"お知らせ①");
        d.FusainoBuKaiPage = 1, d.KessansyoSotowaku = 0, d.KyoyuDataAutoCopy = 1, d.SyohyoKirikae = 1;
        d.BunsekiOutputGyoChosei = 2, d.MotochoSaisyuGyoZanOut = 1, d.NengoSwitch = 1, d.BunsekiNendoOrder = 1;
        d.NextItemKeyPlus = edition, d.KCodeLenMode = edition ? brkcLen3 : brkcLen4;
        d.SwkHizukeFocus = edition ? brsfYY : brsfDD, d.Motocho1Gyo = edition, d.RensoJisyoFilterKbn = 0;
        d.MotochoFusenMark = 1, d.SisanhyoSyukei_OutputKbn = 1, d.MotochoTitle_OutputKbn = 1;
        d.SisanhyoBS_KaipageKbn = 0, d.SisanhyoTitle_OutputKbn = 1, d.SisanhyoKikan_OutputKbn = 1;
        d.DataPlaceRec = 1, d.TekiyoEditMode = 1, d.DicTekiyoNasi = 1, d.DicTorihikiNasi = 1;
        d.SiwakechoUramenKeisen = 1, d.SiwakechoTCodeOut = 1, d.KessansyoTegataSosai = 1;
        d.KessansyoHanbaihiKumikomi = 1, d.RensoDicInputKbn = 1, d.RensoDicSortType = 1,
        d.SeizoGenkaGokei_OutputKbn = 0;
        d.SisanhyoTitle = QStringLiteral(u"試算表（月次）"), d.Sisanhyo2KiTitle = QStringLiteral(u"比較");
        d.SisanhyoSubTitle_BS[1] = QStringLiteral("BS1"), d.SisanhyoSubTitle_Sisan[2] = QStringLiteral("S2");
        d.SisanhyoSubTitle_PL[3] = QStringLiteral("PL3"), d.SisanhyoSubTitle_Hanbai[2] = QStringLiteral("H2");
        d.ImpCtrl_Jisyo[1] = 0, d.ImpCtrl_JisyoRenso[1] = 1, d.ImpCtrl_JisyoAuto[2] = 1, d.ImpCtrl_JisyoNasi[2] = 1;
        // The write packs several of the flag fields into the Reserve4 bit set and updates
        // Reserve2. Both are checked on SystemDef right after the write.
        ASSERT_TRUE(DM->fnPutSysdef());
        // Bit 6 for the second kind of row adjustment, bit 10 for era dates.
        EXPECT_EQ(d.Reserve4, 1 | 4 | 32 | 64 | 512 | 1024);
        EXPECT_EQ(d.Reserve2, 1);
        // The snapshot is taken before the restart, because the restart clears SystemDef.
        const QStringList written = snapshot();

        restart();
        // The read after the restart uses the same edition as the write.
        EditionKbn = static_cast<std::uint8_t>(edition);
        ASSERT_TRUE(DM->fnGetSYSDEF());
        // Comparing the whole snapshot catches any field that the write drops or that the read
        // fills from the wrong column or key.
        EXPECT_EQ(snapshot(), written);
        EXPECT_EQ(SystemDef.Reserve4, 1 | 4 | 32 | 64 | 512 | 1024);
        // Nulls::Empty makes a NULL come back as an empty string, so this passes whether SHOUHYOU
        // is NULL or empty.
        EXPECT_EQ(testkit::queryValue(
                      def(), QStringLiteral("SELECT SHOUHYOU FROM SYSDEF WHERE OPCODE=%1").arg(SystemDef.OPCODE),
                      testkit::Nulls::Empty),
                  QString());
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SystemSettingsTest, BitSetsAndHeaderGradientAreNormalised)
{
    // This read creates row 10010, which the UPDATE below then changes.
    ASSERT_TRUE(DM->fnGetSYSDEF());
    // Bits 5 and 6 both set, both bits of Reserve2, a header gradient of 0.
    testkit::execSql(def(), QStringLiteral("UPDATE SYSDEF SET RESERVE4=48, RESERVE2=3, COLHEADERGRADCOLOR1=0,"
                                           " COLHEADERGRADCOLOR2=0 WHERE OPCODE=10010"));
    // With 48, the read keeps one row-adjustment kind (value 1). It sets FusainoBuKaiPage and
    // KessansyoSotowaku to 1. A header gradient of 0 is replaced by 0xFFFFFF and 0xBBBBBB.
    ASSERT_TRUE(DM->fnGetSYSDEF());
    EXPECT_EQ(SystemDef.BunsekiOutputGyoChosei, 1);
    EXPECT_EQ(SystemDef.FusainoBuKaiPage, 1);
    EXPECT_EQ(SystemDef.KessansyoSotowaku, 1);
    EXPECT_EQ(SystemDef.ColHeaderGradColor1, 0xFFFFFF);
    EXPECT_EQ(SystemDef.ColHeaderGradColor2, 0xBBBBBB);
    // Writing back stores the normalised values. RESERVE4 becomes 16 because only one of the two
    // bits is kept, RESERVE2 stays 3, and the gradients are 0xFFFFFF = 16777215 and 0xBBBBBB =
    // 12303291.
    ASSERT_TRUE(DM->fnPutSysdef());
    EXPECT_EQ(
        testkit::queryValue(def(), QStringLiteral("SELECT RESERVE4,RESERVE2,COLHEADERGRADCOLOR1,COLHEADERGRADCOLOR2"
                                                  " FROM SYSDEF WHERE OPCODE=10010")),
        QStringLiteral("16|3|16777215|12303291"));
}

TEST_F(SystemSettingsTest, OfficeRowsTaxCodeSwitchAndUserCodes)
{
    // Office row 10 supplies the office name, address and telephone as name=value lines separated
    // by CR LF, and its three Info fields give the print switches.
    TSystemIniRec office;
    office.Rec = 10;
    office.Info1 = 1, office.Info2 = 2, office.Info3 = 3;
    office.InfoText = QStringLiteral(u"name=山田会計事務所\r\nJYUSHO=東京都千代田区1-1\r\nTEL=03-0000-0000\r\n");
    ASSERT_TRUE(DM->SetSysIni(office));
    TSystemIniRec restriction;
    restriction.Rec = 20;
    restriction.Info1 = 1;
    // Row 20 with Info1 = 1 is read into DataSeigenNasi.
    ASSERT_TRUE(DM->SetSysIni(restriction));
    // A USERCODE row is present before the first read, so the read must leave the table at this
    // single row.
    testkit::execSql(def(), QStringLiteral("INSERT INTO USERCODE(RECNO,NAME,DATATYPE,CODETYPE) VALUES(7,'x',1,1)"));
    testkit::execSql(
        def(), QStringLiteral(
                   u"INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(10010,'消費税コード印刷区分','整数','0')"));

    // Reading SYSDEF also reads the SYSINI rows written above, and this read is the first log-on
    // for opcode 10010.
    ASSERT_TRUE(DM->fnGetSYSDEF());
    EXPECT_EQ(SystemDef.Jimusho, QStringLiteral(u"山田会計事務所"));
    EXPECT_EQ(SystemDef.JimushoAddr, QStringLiteral(u"東京都千代田区1-1"));
    EXPECT_EQ(SystemDef.JimushoTel, QStringLiteral("03-0000-0000"));
    // The three print switches are combined into one number: 1*100 + 2*10 + 3 = 123 when they
    // match Info1, Info2 and Info3.
    EXPECT_EQ(SystemDef.JimushoPrint * 100 + SystemDef.JimushoPrintItem * 10 + SystemDef.JimushoPrintItem02, 123);
    EXPECT_EQ(SystemDef.DataSeigenNasi, 1);
    // The standard edition always prints the tax code.
    EXPECT_EQ(SystemDef.SiwakechoTCodeOut, 1);
    // A user-code table with a row receives no more.
    EXPECT_EQ(testkit::queryValue(def(), QStringLiteral("SELECT COUNT(*) FROM USERCODE")), QStringLiteral("1"));

    // The same stored SYSREG value '0' is now honoured, because setEdition1 switches to the second
    // edition.
    setEdition1();
    ASSERT_TRUE(DM->fnGetSYSDEF());
    EXPECT_EQ(SystemDef.SiwakechoTCodeOut, 0);
}

TEST_F(SystemSettingsTest, TheOperatorsFontAndColoursGoToTheStyles)
{
    // The read hands the operator's font as stored (name, size, style) and the colours to
    // the styles; whether the typeface is installed is the styles' matter.
    ASSERT_TRUE(DM->fnGetSYSDEF());
    // The UPDATE has no WHERE clause, so it changes every SYSDEF row. Here that is only the row
    // just created.
    testkit::execSql(def(), QStringLiteral("UPDATE SYSDEF SET FONTNAME='No Such Face', FONTSIZE=20, FONTSTYLE=1"));
    styles.fonts.clear();
    styles.colors.clear();
    ASSERT_TRUE(DM->fnGetSYSDEF());
    // The styles receive the font as "name/size/style".
    EXPECT_EQ(styles.fonts, QStringList{QStringLiteral("No Such Face/20/1")});
    // Ten style colours are handed over on each read. cxStyleInactive holds 0x123456 here.
    EXPECT_EQ(styles.colors.size(), 10u);
    EXPECT_EQ(styles.colors[QStringLiteral("cxStyleInactive")], 0x123456);
}

TEST_F(SystemSettingsTest, StepsOfOtherPartsNotInstalledAreToldAndSkipped)
{
    // Removing the registered steps makes the read report each missing step as a message and
    // continue without it.
    resetSystemSettingsSteps();
    ASSERT_TRUE(DM->fnGetSYSDEF());
    // The two notices arrive in this order: the version read comes before the grid formatting.
    EXPECT_EQ(messages.texts(),
              (QStringList{
                  QStringLiteral(u"システムデータベースのバージョンの取得は、このバージョンではまだ利用できません。"),
                  QStringLiteral(u"グリッドの書式の設定は、このバージョンではまだ利用できません。")}));
    // The read still writes its single default SYSDEF row despite the skipped steps.
    EXPECT_EQ(testkit::queryValue(def(), QStringLiteral("SELECT COUNT(*) FROM SYSDEF")), QStringLiteral("1"));
}

TEST_F(SystemSettingsTest, TheModuleServesTheVersionRead)
{
    // What the program runs with: the module's version read (the styles are the screens').
    setSystemDBVersionReader(DM);
    ASSERT_TRUE(DM->fnGetSYSDEF());
    // ColHeaderColor is changed directly in the table, so the second read must take it from the
    // database. It then reaches the styles as cxStyleTitle.
    testkit::execSql(def(), QStringLiteral("UPDATE SYSDEF SET ColHeaderColor=255 WHERE OPCODE=10010"));
    ASSERT_TRUE(DM->fnGetSYSDEF());
    // The texts are joined into the failure output, so any unexpected notice appears in the test
    // log.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(styles.colors[QStringLiteral("cxStyleTitle")], 255);
    // SystemDBVerMajor is filled by the module's own version read, installed through
    // setSystemDBVersionReader.
    EXPECT_EQ(SystemDef.SystemDBVerMajor, 17);
}

TEST_F(SystemSettingsTest, NarrowWritesMessageAndDeletes)
{
    ASSERT_TRUE(DM->fnGetSYSDEF());
    SystemDef.DicNum1 = 4, SystemDef.DicNum2 = 5, SystemDef.DicSortType = 1,
    SystemDef.PrinterName = QStringLiteral("p");
    // Only the dictionary fields are written. PrinterName is changed too, but stays NULL in the
    // table, which COALESCE shows as '-'.
    ASSERT_TRUE(DM->fnPutSysdefJisyoField());
    EXPECT_EQ(testkit::queryValue(
                  def(), QStringLiteral("SELECT DICNUM1,DICNUM2,DICSORTTYPE,COALESCE(PRINTERNAME,'-') FROM SYSDEF")),
              QStringLiteral("4|5|1|-"));

    testkit::execSql(def(), QStringLiteral(u"UPDATE SYSDEF SET SSTR='本日は締め日です' WHERE OPCODE=10010"));
    // fnGetMessage reads SSTR for SystemDef.OPCODE, returns it and also copies it into
    // SystemDef.SSTR.
    EXPECT_EQ(DM->fnGetMessage(), QStringLiteral(u"本日は締め日です"));
    EXPECT_EQ(SystemDef.SSTR, QStringLiteral(u"本日は締め日です"));
    SystemDef.OPCODE = 10099; // no row
    // With no row for the opcode, it returns an empty string and leaves SystemDef.SSTR as it was.
    EXPECT_EQ(DM->fnGetMessage(), QString());
    EXPECT_EQ(SystemDef.SSTR, QStringLiteral(u"本日は締め日です"));
    SystemDef.OPCODE = 10010;

    // Two log-on rows and one FORMRSIZE row belong to opcode 10010, and one row of each table
    // belongs to 10011. Only the 10011 rows should survive the deletes.
    for (const char* sql :
         {"INSERT INTO LOGONUSERLIST VALUES(1,10,10010,'PC-A')", "INSERT INTO LOGONUSERLIST VALUES(1,10,10010,'PC-B')",
          "INSERT INTO LOGONUSERLIST VALUES(1,11,10011,'PC-C')",
          "INSERT INTO FORMRSIZE(OPCODE,FMNAME) VALUES(10010,'F1')",
          "INSERT INTO FORMRSIZE(OPCODE,FMNAME) VALUES(10011,'F1')"})
        testkit::execSql(def(), QLatin1String(sql));
    // Inside a caller's transaction the delete leaves the commit to the caller.
    DM->IBTransactionDEF.startTransaction();
    DM->DeleteLogonInfo();
    EXPECT_TRUE(DM->IBTransactionDEF.inTransaction());
    DM->IBTransactionDEF.commit();
    // DeleteFormSizeInfo runs outside any transaction, so it must commit its own delete for the
    // check below to see it.
    DM->DeleteFormSizeInfo();
    // The deletes remove every row of the current opcode 10010, including both log-on rows. Rows
    // of other opcodes stay.
    EXPECT_EQ(testkit::queryRows(def(), QStringLiteral("SELECT OPCODE FROM LOGONUSERLIST")),
              QStringList{QStringLiteral("10011")});
    EXPECT_EQ(testkit::queryRows(def(), QStringLiteral("SELECT OPCODE FROM FORMRSIZE")),
              QStringList{QStringLiteral("10011")});
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SystemSettingsTest, FailuresAreReportedAndRolledBack)
{
    // A stored value that does not fit its field is a clear error, not a wrapped value;
    // the failed first read leaves no default row behind.
    testkit::execSql(
        def(),
        QStringLiteral(
            u"INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(10010,'試算表行数調整区分','整数','99999999999')"));
    // The stored text 99999999999 does not fit a 32-bit int, so the read fails instead of storing
    // a wrapped number.
    EXPECT_FALSE(DM->fnGetSYSDEF());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text.left(kGetFailed.size()), kGetFailed);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("SYSREG")));
    // The failed read rolls back its transaction. As a result the default SYSDEF row is not kept,
    // while the SYSREG row inserted directly by the test remains.
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_EQ(testkit::queryValue(def(), QStringLiteral("SELECT COUNT(*) FROM SYSDEF")), QStringLiteral("0"));
    EXPECT_EQ(testkit::queryValue(def(), QStringLiteral("SELECT COUNT(*) FROM SYSREG")), QStringLiteral("1"));

    // A code-length mode outside its range, in the firm's edition.
    testkit::execSql(def(), QStringLiteral("DELETE FROM SYSREG"));
    setEdition1();
    ASSERT_TRUE(DM->fnGetSYSDEF());
    // In the second edition the stored code-length text 7 is outside the range of KCodeLenMode.
    // The error names the field, not a wrapped enum value.
    testkit::execSql(def(), QStringLiteral(u"UPDATE SYSREG SET STEXT='7' WHERE SCODE='科目コード桁数'"));
    messages.clear();
    EXPECT_FALSE(DM->fnGetSYSDEF());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("KCodeLenMode")));

    // A write the database refuses (a message longer than the column) changes nothing.
    testkit::execSql(def(), QStringLiteral(u"UPDATE SYSREG SET STEXT='0' WHERE SCODE='科目コード桁数'"));
    ASSERT_TRUE(DM->fnGetSYSDEF());
    messages.clear();
    // The 5000-character SSTR is longer than its column, so the database refuses the write.
    // PrinterName, written in the same write, must then stay unchanged.
    SystemDef.SSTR = QString(5000, QLatin1Char('x'));
    SystemDef.PrinterName = QStringLiteral("changed");
    EXPECT_FALSE(DM->fnPutSysdef());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text.left(kPutFailed.size()), kPutFailed);
    // Entry 1 of the access log records the failure tagged with the method name.
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TDM.fnPutSysDef [")));
    EXPECT_EQ(testkit::queryValue(def(), QStringLiteral("SELECT COALESCE(PRINTERNAME,'-') FROM SYSDEF")),
              QStringLiteral("-"));
    // The failed write ends its transaction, as the failed read did.
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

} // namespace
