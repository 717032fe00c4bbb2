/*
 * Tests a registry reader that serves keys and values from an INI-style file, with bracketed full
 * key paths and Name=value lines. Before each test the fixture writes kFile into a temporary
 * folder. Each test builds a Registry over a root and that path, opens a key and reads from it.
 * The cases cover case-insensitive paths, roots kept apart, subkey listing, typed reads and their
 * errors, the default file found through VELMAR_DATA_ROOT with or without a UTF-8 byte order mark,
 * and a missing file.
 */
#include "platform/Registry.h"
#include "platform/OsError.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace {

using platform::Registry;
using platform::RegistryRoot;

// kFile holds the cases the reader must handle: a comment line, spaces around the name and value,
// a hex dword, quoted strings that keep their spaces or their dword: text, bad hex digits, and a
// lower-case section that must merge with its capitalised parent.
const char kFile[] = "; installed products\n"
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bellora\\Accounts160]\n"
                     "Version=16.3.1\n"
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bellora\\Accounts170]\n"
                     "Version = 17.0.2 \n"
                     "Type=dword:00000002\n"
                     "Name=会計ソフト\n"
                     "Padded=\"  two spaces  \"\n"
                     "Literal=\"dword:1\"\n"
                     "Broken=dword:xyz\n"
                     "Negative=dword:FFFFFFFF\n"
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bellora\\Tools\\Deep\\Key]\n"
                     "A=1\n"
                     "[hkey_local_machine\\software\\bellora\\accounts160\\Sub]\n"
                     "[HKEY_CURRENT_USER\\SOFTWARE\\Bellora\\UserOnly]\n"
                     "X=1\n";

// Each test gets a fresh temporary folder whose registry.ini holds kFile, written in SetUp before
// the test body runs.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("registry.ini"));
        testkit::writeBytes(path, QByteArray(kFile));
    }
    testkit::TempDir dir;
    QString path;
};

TEST_F(RegistryTest, OpensKeysWithoutRegardToCaseAbsoluteAndRelative)
{
    Registry reg(RegistryRoot::LocalMachine, path);
    // A leading backslash makes the path absolute from the root; without one, as in the next open,
    // the path is relative to the key opened last.
    EXPECT_TRUE(reg.openKeyReadOnly(QStringLiteral("\\software\\BELLORA")));
    EXPECT_EQ(reg.currentPath(), QStringLiteral("software\\BELLORA")); // as the caller spelt it
    EXPECT_TRUE(reg.openKeyReadOnly(QStringLiteral("Accounts170")));
    EXPECT_EQ(reg.currentPath(), QStringLiteral("software\\BELLORA\\Accounts170"));
    // A failed open leaves the current key as it was, so later relative opens still start from
    // Accounts170.
    EXPECT_FALSE(reg.openKeyReadOnly(QStringLiteral("\\SOFTWARE\\Nothing")));
    EXPECT_EQ(reg.currentPath(), QStringLiteral("software\\BELLORA\\Accounts170")); // unchanged
    // Intermediate keys exist because a key lies below them.
    EXPECT_TRUE(reg.keyExists(QStringLiteral("\\SOFTWARE\\Bellora\\Tools\\Deep")));
    // Tool is a prefix of Tools but not a key, so paths match by whole segments.
    EXPECT_FALSE(reg.keyExists(QStringLiteral("\\SOFTWARE\\Bellora\\Tool")));
    // Another root does not see these keys.
    Registry user(RegistryRoot::CurrentUser, path);
    EXPECT_FALSE(user.keyExists(QStringLiteral("\\SOFTWARE\\Bellora\\Accounts170")));
    EXPECT_TRUE(user.keyExists(QStringLiteral("\\SOFTWARE\\Bellora\\UserOnly")));
}

TEST_F(RegistryTest, ListsSubkeysInFileOrderOnce)
{
    Registry reg(RegistryRoot::LocalMachine, path);
    ASSERT_TRUE(reg.openKeyReadOnly(QStringLiteral("\\SOFTWARE\\Bellora")));
    // Accounts160 is listed once even though the lower-case Sub section names it again, and Tools
    // comes only from the Deep key's path; the order is that of first appearance in the file.
    EXPECT_EQ(reg.getKeyNames(),
              (QStringList{QStringLiteral("Accounts160"), QStringLiteral("Accounts170"), QStringLiteral("Tools")}));
    ASSERT_TRUE(reg.openKeyReadOnly(QStringLiteral("Accounts160")));
    // Sub is found only because the lower-case section is matched to Accounts160 without regard to
    // case.
    EXPECT_EQ(reg.getKeyNames(), QStringList{QStringLiteral("Sub")});
    EXPECT_EQ(reg.getValueNames(), QStringList{QStringLiteral("Version")});
}

TEST_F(RegistryTest, ReadsTextAndNumbers)
{
    Registry reg(RegistryRoot::LocalMachine, path);
    ASSERT_TRUE(reg.openKeyReadOnly(QStringLiteral("\\SOFTWARE\\Bellora\\Accounts170")));
    // Value names match without regard to case, like key paths.
    EXPECT_TRUE(reg.valueExists(QStringLiteral("version")));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("Missing")));
    // The spaces around 17.0.2 in the file are trimmed, while the quoted Padded value keeps its
    // inner spaces.
    EXPECT_EQ(reg.readString(QStringLiteral("Version")), QStringLiteral("17.0.2"));
    EXPECT_EQ(reg.readString(QStringLiteral("Name")), QStringLiteral("会計ソフト"));
    EXPECT_EQ(reg.readString(QStringLiteral("Padded")), QStringLiteral("  two spaces  "));
    // The quotes make dword: plain text, so Literal is a string and not a number.
    EXPECT_EQ(reg.readString(QStringLiteral("Literal")), QStringLiteral("dword:1"));
    EXPECT_EQ(reg.readString(QStringLiteral("Missing")), QString());
    EXPECT_EQ(reg.readInteger(QStringLiteral("Type")), 2);
    // FFFFFFFF is read as a signed 32-bit value, which gives -1.
    EXPECT_EQ(reg.readInteger(QStringLiteral("Negative")), -1);
    EXPECT_EQ(reg.getDataType(QStringLiteral("Type")), Registry::DataType::Integer);
    EXPECT_EQ(reg.getDataType(QStringLiteral("Version")), Registry::DataType::String);
    EXPECT_EQ(reg.getDataType(QStringLiteral("Missing")), Registry::DataType::None);
    // An integer read of a string value, of a missing value, or of a dword with non-hex digits
    // throws, whereas readString of a missing value returned an empty string.
    EXPECT_THROW(reg.readInteger(QStringLiteral("Version")), platform::RegistryError);
    EXPECT_THROW(reg.readInteger(QStringLiteral("Missing")), platform::RegistryError);
    EXPECT_THROW(reg.readString(QStringLiteral("Type")), platform::RegistryError);
    EXPECT_THROW(reg.readInteger(QStringLiteral("Broken")), platform::RegistryError);
}

TEST_F(RegistryTest, ReadsTheFileOfTheDataRootWithOrWithoutByteOrderMark)
{
    testkit::ScopedEnv root("VELMAR_DATA_ROOT", dir.path());
    // With VELMAR_DATA_ROOT set to the temporary folder, the default path is registry.ini inside
    // it, the same file the fixture wrote.
    EXPECT_EQ(platform::registryFilePath(), path);
    // The second pass puts the UTF-8 byte order mark in front, and the Japanese name must read the
    // same both times.
    for (const QByteArray& bytes : {QByteArray(kFile), QByteArray("\xEF\xBB\xBF") + kFile}) {
        testkit::writeBytes(path, bytes);
        Registry reg;
        ASSERT_TRUE(reg.openKeyReadOnly(QStringLiteral("\\SOFTWARE\\Bellora\\Accounts170")));
        EXPECT_EQ(reg.readString(QStringLiteral("Name")), QStringLiteral("会計ソフト"));
    }
}

TEST_F(RegistryTest, AMissingFileIsAnEmptyRegistry)
{
    // A file that does not exist is not an error: the registry simply has no keys.
    Registry reg(RegistryRoot::LocalMachine, dir.file(QStringLiteral("none.ini")));
    EXPECT_FALSE(reg.openKeyReadOnly(QStringLiteral("\\SOFTWARE")));
    EXPECT_TRUE(reg.getKeyNames().isEmpty());
}

} // namespace
