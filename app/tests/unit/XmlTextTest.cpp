// The one-pass converter of character data against the piece list it replaces: the same
// bytes for every kind of character a value can hold, and the same error for the ones XML
// cannot carry.
#include "app/core/XmlText.h"
#include "app/core/XmlWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// What the stream writer wrote before: conversion, piece list, escaping, code page 932.
QByteArray present(const QString& value)
{
    QByteArray out;
    xmltext::appendCharData(out, xmltext::pieces(TXmlSaveDoc::fnXmlConvKinsokuWord(value), true, "text"));
    return out;
}

QByteArray onePass(const QString& value)
{
    std::string out = "prefix:";
    xmltext::appendConvertedCharData(out, value);
    EXPECT_EQ(out.substr(0, 7), "prefix:") << "the converter appends";
    return QByteArray::fromStdString(out.substr(7));
}

struct Case {
    const char* what;
    QString value;
    QByteArray bytes; // the file's bytes, worked out by hand
};

const Case kCases[] = {
    {"empty", QString(), QByteArray()},
    {"plain ASCII", QStringLiteral("Desk 120 x:y/z-_.~\\"), QByteArray("Desk 120 x:y/z-_.~\\")},
    {"full-width", QStringLiteral("株式会社テスト　ＡＢ１"),
     QByteArray("\x8a\x94\x8e\xae\x89\xef\x8e\xd0\x83\x65\x83\x58\x83\x67\x81\x40\x82\x60\x82\x61\x82\x50")},
    {"half-width kana", QStringLiteral("ﾃﾞｰﾀ ｶﾅ"), QByteArray("\xc3\xde\xb0\xc0 \xb6\xc5")},
    {"the five special characters", QStringLiteral("A&B<c>\"d\"'e'"),
     QByteArray("A&amp;amp;B&amp;lt;c&amp;gt;&amp;quot;d&amp;quot;&amp;apos;e&amp;apos;")},
    {"an entity already in the value", QStringLiteral("&amp;"), QByteArray("&amp;amp;amp;")},
    {"tab, line feed, carriage return", QStringLiteral("a\tb\nc\r"), QByteArray("a\tb\nc&#13;")},
    {"outside code page 932", QStringLiteral("1€ 〜 ¥"), QByteArray("1&#8364; &#12316; &#165;")},
    {"outside code page 932 beside held ones", QStringLiteral("～①髙€"), QByteArray("\x81\x60\x87\x40\xfb\xfc&#8364;")},
    {"a surrogate pair", QStringLiteral("a😀b"), QByteArray("a&#128512;b")},
    {"a surrogate pair and kanji", QStringLiteral("𠮷野家"), QByteArray("&#134071;\x96\xec\x89\xc6")},
    {"a padded name", QStringLiteral("器具備品            "),
     QByteArray("\x8a\xed\x8b\xef\x94\xf5\x95\x69            ")},
};

TEST(XmlTextTest, OnePassConverterGivesThePresentConvertersBytes)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(present(c.value), c.bytes);
        EXPECT_EQ(onePass(c.value), c.bytes);
        // A second time: from the characters already looked up.
        EXPECT_EQ(onePass(c.value), c.bytes);
    }
}

TEST(XmlTextTest, CutAndFilledValueGivesTheBytesOfTheCutAndFilledText)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        for (const qsizetype width : {qsizetype{0}, qsizetype{3}, qsizetype{16}}) {
            const qsizetype units = std::min(c.value.size(), width);
            const QString padded = c.value.left(units) + QString(width - units, QLatin1Char(' '));
            std::string out(static_cast<std::size_t>(units * 10 + width), '\0');
            char* end = xmltext::writeConvertedCharData(out.data(), c.value, units, width - units);
            EXPECT_EQ(QByteArray(out.data(), end - out.data()), present(padded)) << width;
        }
    }
    // A character XML cannot carry is refused naming the text as it would be written.
    const QString value = QStringLiteral("机") + QChar(0x01);
    QString expected, got;
    try {
        present(value + QStringLiteral("  "));
    } catch (const EXmlValueError& e) {
        expected = QString::fromUtf8(e.what());
    }
    std::string out(40, '\0');
    try {
        xmltext::writeConvertedCharData(out.data(), value, value.size(), 2);
    } catch (const EXmlValueError& e) {
        got = QString::fromUtf8(e.what());
    }
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(got, expected);
}

TEST(XmlTextTest, OnePassConverterRefusesWhatXmlCannotCarryAsThePresentOneDoes)
{
    const QString refused[] = {
        QStringLiteral("a") + QChar(0x01) + QStringLiteral("b"),
        QStringLiteral("x") + QChar(0xD83D),  // a lone high surrogate at the end
        QChar(0xDE00) + QStringLiteral("&y"), // a lone low surrogate
        QStringLiteral("z") + QChar(0xFFFE),
    };
    for (const QString& v : refused) {
        QString expected, got;
        try {
            present(v);
        } catch (const EXmlValueError& e) {
            expected = QString::fromUtf8(e.what()) + e.character();
        }
        std::string out;
        try {
            xmltext::appendConvertedCharData(out, v);
        } catch (const EXmlValueError& e) {
            got = QString::fromUtf8(e.what()) + e.character();
        }
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(got, expected);
    }
}

} // namespace
