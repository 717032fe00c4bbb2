// The file-transfer database: its table as the backup worker uses it, and its server file
// functions.

#include "ExpectedObjects.h"
#include "SchemaFixture.h"

namespace {

using namespace schematest;

class FileManDatabase : public SchemaTest {
protected:
    void SetUp() override { open(DatabaseKind::FileMan); }
};

TEST_F(FileManDatabase, HoldsTheTransferTableAndFunctions)
{
    for (const RelationSpec& r : fileManRelations)
        for (const QString& column : QString::fromLatin1(r.columns).split(QLatin1Char(' ')))
            EXPECT_TRUE(columnsOf(QString::fromLatin1(r.name)).contains(column))
                << r.name << "." << column.toStdString();
    for (const RoutineSpec& f : fileManFunctions)
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$FUNCTION_ARGUMENTS WHERE RDB$FUNCTION_NAME='%1' "
                                        "AND RDB$ARGUMENT_NAME IS NOT NULL")
                             .arg(QString::fromLatin1(f.name)))
                      .toInt(),
                  f.inputs)
            << f.name;
}

TEST_F(FileManDatabase, CarriesAFileThroughARow)
{
    // The restore's upload: delete, insert the content under the operator's key, read it back.
    const QByteArray content = QByteArray("\x00\x01\xff backup", 10).repeated(300);
    tr.startTransaction();
    fb::Sql del(&db, &tr);
    del.setSql(QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='VSZ_12'"));
    del.execute();
    fb::Sql ins(&db, &tr);
    ins.setSql(QStringLiteral("INSERT INTO FILETRANS(CONTENT_ID,CONTENT) VALUES(:CONTENT_ID,:CONTENT)"));
    ins.paramByName(QStringLiteral("CONTENT_ID")).setString(QStringLiteral("VSZ_12"));
    ins.paramByName(QStringLiteral("CONTENT")).setBytes(content);
    ins.execute();
    fb::Query q(&db, &tr);
    q.setSql(QStringLiteral("SELECT CONTENT_ID,CONTENT FROM FILETRANS WHERE CONTENT_ID='VSZ_12'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("CONTENT")).asBytes(), content);
}

TEST_F(FileManDatabase, ServerFileFunctionsRunInTheEnginePlugin)
{
    // The functions' bodies are in the engine plugin; the transfer is tested with it (udr/).
    const QString file = dir.file(QStringLiteral("vsacc2.12"));
    testkit::writeBytes(file, QByteArray("backup"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OCTET_LENGTH(SP_FILETOBLOB('%1')) FROM RDB$DATABASE").arg(file)),
              QStringLiteral("6"));
}

} // namespace
