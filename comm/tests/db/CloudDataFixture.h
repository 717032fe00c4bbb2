#pragma once

#include "CommDbFixture.h"

#include "data/BalanceEngineSeams.h"
#include "ledger/BalanceEngineSetup.h"

// A data set whose basic information reads (company さくら, fiscal year from 2024/04/01)
// with a communication ID, password and cloud-share area, and a data-list row of the
// operator's group for it.
class CloudDataTest : public CommDbTest {
protected:
    void SetUp() override
    {
        CommDbTest::SetUp();
        installBalanceEngine();
        SystemDef.DataSeigenNasi = 1; // the operator sees every branch
    }
    void TearDown() override
    {
        installBalanceEngineSeams(nullptr);
        CommDbTest::TearDown();
    }

    QString cloudDataSet(const QString& AName, const QString& AId = QStringLiteral("abcd12345678"),
                         const QString& APassword = QStringLiteral("pw12"), int ALine = 0)
    {
        const QString folder = dataSet(AName);
        execData(folder, {QStringLiteral("INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SHOUGOU, NENDO, KISHU, KIMATU, "
                                         "KAISINO, SIME, SITEN, WEB_HOLDER, PASWORD, CLOUD_LINE) VALUES (1, 1, 1, "
                                         "'株式会社さくら', 12, '2024-04-01', '2025-03-31', 4, 31, 0, '%1', '%2', %3)")
                              .arg(AId, APassword)
                              .arg(ALine)});
        execDef(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (%1, 1, 'さくら', '%2')")
                    .arg(AName.toInt())
                    .arg(folder));
        return folder;
    }
    // Connects the data module to the data set and reads its information.
    void open(const QString& AFolder)
    {
        SystemDef.IBPATHDAT = AFolder;
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), AFolder, false));
        ASSERT_TRUE(DM->fnGetAccInfo());
    }
    QStringList accdef1(const QString& AFolder)
    {
        return rowsData(AFolder, QStringLiteral("SELECT WEB_HOLDER, PASWORD, CLOUD_LINE FROM ACCDEF1 WHERE REC=1"));
    }
};
