// The registry of screens opened by id, and the reading of the options they are handed.
#include "ui/PlugInFormRegistry.h"

#include <QWidget>

#include <algorithm>
#include <stdexcept>

int PlugInOptionInt(const QStringList& AOptions, const QString& AName, int AMissing, bool* AFound)
{
    // The '=' is part of the prefix, so an option named "SyoriType" never matches a line such as
    // "SyoriTypeX=1". Only the first matching line is used, even when later lines name the same
    // option.
    const QString prefix = AName + QLatin1Char('=');
    for (const QString& line : AOptions) {
        if (line.startsWith(prefix, Qt::CaseInsensitive)) {
            if (AFound)
                *AFound = true;
            bool ok = false;
            const int v = line.mid(prefix.size()).trimmed().toInt(&ok);
            // A line that names the option but holds no number still counts as found. For example,
            // "FormStyle=abc" gives AMissing, and AFound is set to true.
            return ok ? v : AMissing;
        }
    }
    if (AFound)
        *AFound = false;
    return AMissing;
}

TPlugInScreenOptions PlugInScreenOptions(const QStringList& AOptions)
{
    TPlugInScreenOptions o;
    o.SyoriType = PlugInOptionInt(AOptions, QStringLiteral("SyoriType"), -1);
    const int style = PlugInOptionInt(AOptions, QStringLiteral("FormStyle"), 0);
    // Any number outside 0 to 2 becomes 3. For example, "FormStyle=5" or "FormStyle=-1" gives 3,
    // while a missing or non-numeric line falls back to 0 and stays 0.
    o.FormStyle = style == 0 || style == 1 || style == 2 ? style : 3;
    return o;
}

void TPlugInFormRegistry::RegisterPlugInForm(const TPlugInFormClass& AClass, const QString& AId)
{
    // Duplicates are judged by the class type alone, never by the id. A class registered again
    // under a second id keeps only its first id. Two classes under one id are both kept, but
    // IndexOf finds only the earlier one.
    const bool known = std::any_of(m_classes.begin(), m_classes.end(),
                                   [&](const TPlugInFormClass& c) { return c.type == AClass.type; });
    if (known)
        return;
    // Both lists grow together, so a class and its id always share an index.
    m_classes.push_back(AClass);
    m_ids.append(AId);
}

int TPlugInFormRegistry::IndexOf(const QString& AId) const
{
    for (int i = 0; i < m_ids.size(); ++i)
        if (m_ids.at(i).compare(AId, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TPlugInFormClass& TPlugInFormRegistry::ClassAt(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw std::out_of_range("screen registry: index " + std::to_string(AIndex) + " out of range");
    return m_classes[static_cast<std::size_t>(AIndex)];
}

TPlugInFormRegistry::TCreated TPlugInFormRegistry::CreatePlugInForm(const QString& AId, QWidget* AOwner) const
{
    TCreated out;
    const int index = IndexOf(AId);
    if (index < 0) {
        out.error = TCreateError::NotRegistered;
        return out;
    }
    QWidget* form = ClassAt(index).create(AOwner);
    IProcShow* proc = ProcShowOf(form);
    if (!proc) {
        // The interface check failed after construction. Deleting the widget here also detaches it
        // from AOwner's children, so nothing of the failed screen is left behind.
        delete form;
        out.error = TCreateError::NoInterface;
        return out;
    }
    out.form = form;
    out.procShow = proc;
    return out;
}

void TPlugInFormRegistry::Clear()
{
    m_classes.clear();
    m_ids.clear();
}

IProcShow* ProcShowOf(QWidget* AForm) { return dynamic_cast<IProcShow*>(AForm); }

TPlugInFormRegistry& PlugInFormRegistry()
{
    // A function-local static is built on its first call. Start-up registration from any module
    // therefore never meets an unconstructed registry, whatever the order in which files are
    // initialised.
    static TPlugInFormRegistry registry;
    return registry;
}

void RegisterPlugInForm(const TPlugInFormClass& AClass, const QString& AId)
{
    PlugInFormRegistry().RegisterPlugInForm(AClass, AId);
}
