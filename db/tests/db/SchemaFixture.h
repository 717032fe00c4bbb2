#pragma once

#include "db/DatabaseCreator.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable test output for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace dbschema {
inline void PrintTo(DataSetVariant variant, std::ostream* os) { *os << variantName(variant).toStdString(); }
} // namespace dbschema

namespace schematest {

using dbschema::DatabaseCreator;
using dbschema::DatabaseKind;
using dbschema::DataSetVariant;

// A private copy of the kind's schema database in `dir`.
inline QString copyOfTemplate(const testkit::TempDir& dir, DatabaseKind kind,
                              DataSetVariant variant = DataSetVariant::General)
{
    const QString path = dir.file(dbschema::kindName(kind) + QStringLiteral(".fdb"));
    testkit::copySchemaDatabase(path, kind, variant);
    return path;
}

// A connected database with a read-committed transaction, on a copy of a template.
class SchemaTest : public ::testing::Test {
protected:
    void open(DatabaseKind kind, DataSetVariant variant = DataSetVariant::General)
    {
        db.setDatabaseName(copyOfTemplate(dir, kind, variant));
        db.params() = testkit::sysdbaParams();
        db.connect();
        tr.setDefaultDatabase(&db);
        tr.params() =
            QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    }

    void TearDown() override
    {
        if (tr.inTransaction())
            tr.rollback();
        if (db.connected())
            db.disconnect();
    }

    // Runs a statement in the test's transaction (started when needed).
    void exec(const QString& sql)
    {
        if (!tr.inTransaction())
            tr.startTransaction();
        fb::Sql s(&db, &tr);
        s.setSql(sql);
        s.execute();
    }

    // The first column of the first row of a query, as text ("" for no row or null).
    QString scalar(const QString& sql)
    {
        fb::Query q(&db, &tr);
        q.setSql(sql);
        q.open();
        if (q.eof() || q.field(0).isNull())
            return QString();
        return q.field(0).asString().trimmed();
    }

    // The rows of a query, each as its columns' texts joined by "|".
    QStringList rows(const QString& sql)
    {
        fb::Query q(&db, &tr);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cols;
            for (int i = 0; i < q.fieldCount(); ++i)
                cols << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString().trimmed());
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    // Names of the columns of a table or view, in their order.
    QStringList columnsOf(const QString& relation)
    {
        return rows(
            QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                           "ORDER BY RDB$FIELD_POSITION")
                .arg(relation));
    }

    testkit::TempDir dir;
    fb::Database db;
    fb::Transaction tr;
};

} // namespace schematest
