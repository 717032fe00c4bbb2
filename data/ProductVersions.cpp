#include "data/ProductVersions.h"

#include "common/AppInfo.h"
#include "common/RtlNumbers.h"
#include "common/SystemDef.h"
#include "data/MasterListLines.h"
#include "data/MojiBunkatu.h"
#include "platform/Registry.h"

#include <algorithm>

namespace {

// The first yearly edition of the accounting product; its label is "25版".
constexpr int kFirstEdition = 17;
constexpr int kEditionLabelOffset = 8;

// A value of the registry as text: a number written as a number is its decimal form (a
// version so written has one part and does not count; a type so written labels by its
// number).
QString valueText(const platform::Registry& reg, const QString& name)
{
    const auto v = reg.value(name);
    if (!v)
        return QString();
    if (const auto* text = std::get_if<QString>(&*v))
        return *text;
    return QString::number(std::get<qint32>(*v));
}

} // namespace

void TSeihinVersionList::Clear()
{
    FVersions.clear();
    FItemString.clear();
    FItemCount = 0;
}

bool TSeihinVersionList::hasVersion(int AMajor, int AMinor) const
{
    return std::any_of(FVersions.begin(), FVersions.end(),
                       [&](const TDataVersionRec& r) { return r.Major == AMajor && r.Minor == AMinor; });
}

void TSeihinVersionList::add(int AMajor, int AMinor, const QString& AMemo)
{
    FVersions.push_back(TDataVersionRec{AMajor, AMinor, 0, AMemo});
    FItemString << AMemo;
}

void TSeihinVersionList::addInstalled()
{
    const QString products = AppInfo.ComRegKey;
    const QString word = AppInfo.RegKey.toUpper();
    // No key names no products; an empty product word is contained in no name.
    if (products.isEmpty() || word.isEmpty())
        return;
    platform::Registry reg(platform::RegistryRoot::LocalMachine);
    const QString base = QLatin1Char('\\') + products;
    if (!reg.openKeyReadOnly(base))
        return;
    const QStringList subkeys = reg.getKeyNames();
    for (const QString& subkey : subkeys) {
        if (!subkey.toUpper().contains(word))
            continue;
        if (!reg.openKeyReadOnly(base + QLatin1Char('\\') + subkey))
            continue;
        TMojiBunkatu parts;
        parts.setDelimiter(QLatin1Char('.'));
        parts.Execute(valueText(reg, QStringLiteral("Version")));
        if (parts.ItemCount() != 3)
            continue;
        const int major = rtl::strToIntDef(parts.ItemGetter(0), 0);
        const int minor = rtl::strToIntDef(parts.ItemGetter(1), 0);
        // An installation that names no type is known by its version, the text a data
        // version gets when no entry names it (TDataInfomation::GetSeihinText): the choice
        // lists never show an empty line, and an empty label stays "no product chosen".
        QString label = valueText(reg, QStringLiteral("Type"));
        if (label.isEmpty())
            label = QStringLiteral("%1.%2").arg(major).arg(minor);
        if (major > 16 && !hasVersion(major, minor))
            add(major, minor, label);
    }
}

void TSeihinVersionList::Execute(TBrSortType ASortType)
{
    Clear();
    const bool top = !FTopItem.isEmpty();
    if (top)
        add(0, 0, FTopItem);
    for (int n = kFirstEdition; n <= SystemDef.AppVerMajor; ++n)
        add(n, 0, QStringLiteral(u"%1版").arg(n + kEditionLabelOffset));
    addInstalled();
    FItemCount = static_cast<int>(FVersions.size());
    if (ASortType != brstDesc)
        return;
    // Newest first; entries of equal version keep their order. The TopItem entry stays first.
    std::stable_sort(FVersions.begin() + (top ? 1 : 0), FVersions.end(),
                     [](const TDataVersionRec& a, const TDataVersionRec& b) {
                         return a.Major != b.Major ? a.Major > b.Major : a.Minor > b.Minor;
                     });
    FItemString.clear();
    for (const TDataVersionRec& r : FVersions)
        FItemString << r.Memo;
}

QString TSeihinVersionList::ItemStrings() const { return masterlist::itemStrings(FItemString); }

QString TSeihinVersionList::ItemGetter(int AIndex) const
{
    return inRange(AIndex) ? FItemString.at(AIndex) : QString();
}

QString TSeihinVersionList::ItemGetterVersion(int AIndex) const
{
    if (!inRange(AIndex))
        return QString();
    const TDataVersionRec& r = FVersions[static_cast<std::size_t>(AIndex)];
    if (r.Major == 0 && r.Minor == 0)
        return QString();
    return QStringLiteral("%1.%2").arg(r.Major).arg(r.Minor);
}

QString TSeihinVersionList::ItemGetterSeihin(int AIndex) const
{
    return inRange(AIndex) ? FVersions[static_cast<std::size_t>(AIndex)].Memo : QString();
}

int TSeihinVersionList::GetListIndex(const QString& ASeihin) const
{
    // An empty label is a record that chose no product; it names no entry.
    if (ASeihin.isEmpty())
        return -1;
    for (int i = 0; i < FItemCount; ++i)
        if (FVersions[static_cast<std::size_t>(i)].Memo == ASeihin)
            return i;
    return -1;
}
