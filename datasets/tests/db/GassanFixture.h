#pragma once

#include "DataListFixture.h"

#include "common/AccInf.h"
#include "data/BalanceEngineSeams.h"
#include "datasets/consolidation/GassanDataCtl.h"
#include "testkit/FbTest.h"

#include <QFile>

// A consolidated data set built from db/ in a data area of its own (<tmp>/root/DATA/0003),
// registered in the system database's list as area 3, on top of a workstation's system
// database. Its ledger, in three variants (general without branches, general with the
// branches 01 and 02, medical with the facilities 00 and 01):
//   branch " " (and the variant's branches); departments " " and 10;
//   account K100 (user code 100, cash, 1110) with sub-accounts " " and H1;
//   account K400 (user code 400, sales, 6100) with sub-account " ";
//   a balance row per branch for K100/ / , K100/H1/ and K400/ /10 with opening balance
//   1000, opening amounts 300/200, ratio 50 in period 1, past-year and budget figures;
//   audit marks set, two journal lines, one past journal line, one fixed asset, generators
//   SIWAKE_REC_GEN 9, SIWAKE01_GEN 5, KSSISAN_GEN 3.
class GassanFixture : public DataListFixture {
protected:
    // The balance engine's table set-up, which reading a data set's basic information calls.
    struct NoEngine : IBalanceEngineSeams {
        void pcSetLayoutTables(bool) override {}
        void SetSikinguriRecord(bool) override {}
    };

    enum class Variant { General, Branches, Medical };

    void SetUp() override
    {
        DataListFixture::SetUp();
        resetAccInf();
        installBalanceEngineSeams(&engine);
        root = dir.file(QStringLiteral("root/DATA"));
        parent = root + QStringLiteral("/0003");
        QDir().mkpath(parent);
    }

    void TearDown() override
    {
        ctl.reset();
        if (DM && DM->IBDatabaseDAT.connected())
            DM->IBDatabaseDAT.disconnect();
        resetAccInf();
        installBalanceEngineSeams(nullptr);
        DataListFixture::TearDown();
    }

    static QString dataFile(const QString& folder) { return folder + QStringLiteral("/vsacc2.fdb"); }

    // Builds a data set of the variant in `folder` with consolidation kind and count.
    void makeDataSet(const QString& folder, Variant variant, int kind, int count)
    {
        QDir().mkpath(folder);
        const bool medical = variant == Variant::Medical;
        testkit::copySchemaDatabase(dataFile(folder), dbschema::DatabaseKind::DataSet,
                                    medical ? dbschema::DataSetVariant::Medical : dbschema::DataSetVariant::General);
        fb::Database db;
        db.setDatabaseName(dataFile(folder));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        const auto x = [&](const QString& s) { db.executeImmediate(s); };
        const int siten = variant == Variant::General ? 0 : 1;
        x(QStringLiteral("INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SITEN, BUMON, SIME, KAISINO, SHOUGOU, KISHU, "
                         "KIMATU, KANSA_LOCK, KANSA_DATE, KANSA_FIXDATE) VALUES (1, %1, 1, %2, 2, 31, 4, 'P', "
                         "'2024-04-01', '2025-03-31', 1, '2024-06-30', '2024-05-31')")
              .arg(medical ? 3 : 1)
              .arg(siten));
        x(QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '合算データ区分', "
                         u"'整数', '%1')")
              .arg(kind));
        x(QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '合算データ数', "
                         u"'整数', '%1')")
              .arg(count));
        QStringList branches{QStringLiteral(" ")};
        if (variant == Variant::Branches)
            branches << QStringLiteral("01") << QStringLiteral("02");
        if (medical)
            branches << QStringLiteral("00") << QStringLiteral("01");
        for (const QString& b : branches)
            x(QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME, SIWAKECOUNT, BUMEX) VALUES ('%1', 'S%1', 4, 1)")
                  .arg(b));
        x(QStringLiteral("INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (910, 'OUT', 0)"));
        x(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES (' ', '')"));
        x(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('10', 'D10')"));
        x(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM0, USE, DAC, TAX_LCODE, TAX_RCODE) "
                         "VALUES ('K100', '100', 'CASH', '1110', 1, 1, 910, 910)"));
        x(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM0, USE, DAC, TAX_LCODE, TAX_RCODE) "
                         "VALUES ('K400', '400', 'SALES', '6100', 1, 2, 910, 910)"));
        x(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K100', ' ', '')"));
        x(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K100', 'H1', 'SUB1')"));
        x(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K400', ' ', '')"));
        for (const QString& b : branches) {
            for (const auto& [k, h, d] : {std::tuple{"K100", " ", " "}, {"K100", "H1", " "}, {"K400", " ", "10"}})
                x(QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KAISIZAN, KISHU_KOMI, KISHU_NUKI, "
                                 "HAIBUN01, KAKOZAN) VALUES ('%1', '%2', '%3', '%4', 1000, 300, 200, 50, 70)")
                      .arg(b, QLatin1String(k), QLatin1String(h), QLatin1String(d)));
        }
        // Medical: a row that only branch " " holds (no other facility has it).
        if (medical)
            x(QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES (' ', 'K400', ' ', ' ')"));
        x(QStringLiteral("UPDATE KAKOZAN SET KISHU=11, KOMIZAN_1=5, NUKIZAN_16=6, IKKATSU_3=7, HAIBUN_2=8"));
        x(QStringLiteral("UPDATE KAMOKU_MS SET BYOSAN=9, KAR_NUK=1, BYOSOKU=2, RYOSAN=3"));
        x(QStringLiteral("UPDATE KAMOKU_TAX SET KAR=4, KAS=5"));
        const QString line =
            QStringLiteral("INSERT INTO %1 (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
                           "VALUES (%2, 1, %3, 0, 5, '%4', 'K100', ' ', ' ')");
        const QString b1 = branches.last();
        x(line.arg(QStringLiteral("SIWAKE")).arg(1).arg(1).arg(b1));
        x(line.arg(QStringLiteral("SIWAKE")).arg(2).arg(2).arg(b1));
        x(line.arg(QStringLiteral("KAKOSIWAKE1")).arg(1).arg(1).arg(b1));
        x(QStringLiteral("INSERT INTO KS_SISAN (REC, SCODE, KCODE, HCODE) VALUES (1, '%1', 'K100', ' ')").arg(b1));
        x(QStringLiteral("SET GENERATOR SIWAKE_REC_GEN TO 9"));
        x(QStringLiteral("SET GENERATOR SIWAKE01_GEN TO 5"));
        x(QStringLiteral("SET GENERATOR KSSISAN_GEN TO 3"));
        db.disconnect();
    }

    // The parent: a data set in area 3, listed as consolidated of `kind`.
    void makeParent(Variant variant, int kind = 1, int count = 0)
    {
        makeDataSet(parent, variant, kind, count);
        addArea(3, QStringLiteral("P"), parent, QStringLiteral("GASSAN"), QString::number(kind));
    }

    // A controller prepared for the parent.
    TGassanDataCtl& prepared()
    {
        ctl = std::make_unique<TGassanDataCtl>();
        ctl->SetParentAccDataPath(parent);
        ctl->SetParentDataRec(3);
        ctl->SetPrepare(true);
        return *ctl;
    }

    // The rows of a query on the data set in `folder`, through an attachment of its own.
    QStringList rowsOf(const QString& folder, const QString& query)
    {
        fb::Database db;
        db.setDatabaseName(dataFile(folder));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        QStringList rows = testkit::queryRows(db, query);
        db.disconnect();
        return rows;
    }

    NoEngine engine;
    QString root, parent;
    std::unique_ptr<TGassanDataCtl> ctl;
};
