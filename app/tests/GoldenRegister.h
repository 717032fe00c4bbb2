/*
 * Builds, in memory, the nine assets and seven accounts of the register behind the golden
 * intermediate file, so that a test can write them and compare its output with that file. make
 * fills the fields every asset shares, goldenRegister sets each method's amounts on top of it, and
 * goldenRegisterAccounts lists an account for every kcode the assets use.
 */
#pragma once

#include "tools/sampleset/AssetRegister.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

// The small register with one or more assets of every depreciation method behind the
// golden file app/tests/db/golden/intermediate.xml (its leaves are worked out by hand in
// IntermediateFileTest.cpp). The export tool's test writes the same register so that its
// file can be held against that golden.

using sampleset::AssetRow;

// The record number is also stored as kanri, so the two never differ within this register.
inline AssetRow make(int rec, const char* kcode, int method, const QString& name, QDate date)
{
    AssetRow a;
    a.rec = rec;
    a.kanri = rec;
    a.kcode = QLatin1String(kcode);
    a.method = method;
    a.name = name;
    a.date = date;
    return a;
}

inline QList<sampleset::Account> goldenRegisterAccounts()
{
    // Two names run past 16 characters, 18 under K120 and 20 under K160, giving the register an
    // over-long account name for each of the two assets that use them.
    return {
        {QStringLiteral("K110"), QStringLiteral("器具備品")},
        {QStringLiteral("K120"), QStringLiteral("建物附属設備電気設備工事一式費用追加")},
        {QStringLiteral("K130"), QStringLiteral("機械装置")},
        {QStringLiteral("K140"), QStringLiteral("リース資産")},
        {QStringLiteral("K150"), QStringLiteral("繰延資産")},
        {QStringLiteral("K160"), QStringLiteral("少額減価償却資産の特例による器具及び備品")},
        {QStringLiteral("K170"), QStringLiteral("一括償却資産")},
    };
}

inline std::vector<AssetRow> goldenRegister()
{
    std::vector<AssetRow> r;
    // The amounts repeat those of the schedule cases' assets of the same names, so the golden
    // leaves match rows worked out there.
    AssetRow a = make(1, "K110", 1, QStringLiteral("パソコン"), QDate(2020, 6, 15));
    a.life = 4;
    a.syutokin = 400000;
    a.matumi = 200000;
    a.syoukinkei = 100000;
    a.kisokin = 400000;
    a.rate = 0.25;
    a.futu = 100000;
    r.push_back(a);
    AssetRow b = make(2, "K120", 1, QStringLiteral("𠮷野家の看板"), QDate(2007, 3, 31));
    b.life = 15;
    b.syutokin = 1000019;
    b.matumi = 40000;
    b.syoukinkei = 10000;
    b.rate = 0.066;
    b.futu = 10000;
    r.push_back(b);
    AssetRow c = make(3, "K130", 2, QStringLiteral("旋盤"), QDate(2015, 5, 10));
    c.life = 10;
    c.syutokin = 1000000;
    c.matumi = 134464;
    c.syoukinkei = 65536;
    c.kisokin = 200000;
    c.rate = 0.2;
    c.futu = 65536;
    c.kaitei = 262144;
    c.kaiteiInput = 999;
    r.push_back(c);
    AssetRow k = make(4, "K150", 3, QStringLiteral("開業費"), QDate(2023, 2, 1));
    k.first = 4;
    k.life = 5;
    k.kisokin = 600000;
    k.syoukinkei = 90000;
    r.push_back(k);
    // Three lump-sum assets, records 5 to 7 named "PC一式0" to "PC一式2"; the third, with 301 and 100,
    // matches the lump-sum schedule case.
    const qint64 bases[] = {100, 200, 301}, years[] = {33, 66, 100};
    for (int i = 0; i < 3; ++i) {
        AssetRow l = make(5 + i, "K170", 4, QStringLiteral("PC一式%1").arg(i), QDate(2023, 10, 1));
        l.kisokin = bases[i];
        l.syoukinkei = years[i];
        r.push_back(l);
    }
    AssetRow s = make(8, "K160", 5, QStringLiteral("椅子"), QDate(2024, 6, 30));
    s.syutokin = 250000;
    r.push_back(s);
    AssetRow lease = make(9, "K140", 6, QStringLiteral("複合機"), QDate(2024, 7, 1));
    lease.first = 4;
    lease.life = 5;
    lease.syutokin = 900;
    lease.futu = 100;
    r.push_back(lease);
    return r;
}
