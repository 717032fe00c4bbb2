/*
 * Tests fnReadRegValue against registry values written as a registry.ini file in a DataRoot test
 * directory. A dword entry in hex reads as an int and a plain entry as text. A missing or
 * unreadable value makes the call return false and set the output to 0.
 */
#include "DataRoot.h"

#include "common/RegistryHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistryHelpersTest, ReadsTextAndNumbersAndGivesZeroForWhatIsMissing)
{
    DataRoot dr;
    // The key and value names below are only the test's data.
    testkit::writeBytes(dr.root.file(QStringLiteral("registry.ini")),
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\n"
                        "EnableLUA=dword:00000001\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bellora\\Accounts170]\n"
                        "Version=17.1.0\n"
                        "Bad=dword:nothex\n");
    struct Case {
        const char* key;
        const char* value;
        QVariant expected;
        bool found;
    };
    // A leading backslash on the key is optional, and key and value names match regardless of
    // case.
    const Case cases[] = {
        {"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", "EnableLUA", 1, true},
        {"SOFTWARE\\Bellora\\Accounts170", "Version", QStringLiteral("17.1.0"), true},
        {"\\software\\bellora\\accounts170", "version", QStringLiteral("17.1.0"), true},
        {"\\SOFTWARE\\Bellora\\Accounts170", "Missing", 0, false},
        {"\\SOFTWARE\\Bellora\\Accounts170", "Bad", 0, false},
        {"\\SOFTWARE\\Bellora\\Accounts180", "Version", 0, false},
    };
    for (const Case& c : cases) {
        // The variant starts with stale text to show a failed read overwrites it with 0 rather
        // than leaving it.
        QVariant v = QStringLiteral("stale");
        EXPECT_EQ(fnReadRegValue(HKEY_LOCAL_MACHINE, QString::fromUtf8(c.key), QString::fromUtf8(c.value), v), c.found)
            << c.key << " " << c.value;
        EXPECT_EQ(v, c.expected) << c.key << " " << c.value;
    }
    QVariant v;
    // The file defines keys only under the local-machine hive, so the same path under the
    // current-user hive is not found.
    EXPECT_FALSE(fnReadRegValue(HKEY_CURRENT_USER, QStringLiteral("\\SOFTWARE\\Bellora\\Accounts170"),
                                QStringLiteral("Version"), v));
    EXPECT_EQ(v, QVariant(0));
}

} // namespace
