#pragma once

// The registry of screens opened by id, and the options they are handed.

#include <QString>
#include <QStringList>

#include <functional>
#include <typeindex>
#include <vector>

class QWidget;

// Screens that other parts of the program open without knowing their class register
// here under a text id; a caller opens them by id and drives them through `IProcShow`,
// so neither module names the other.

// How a screen opened by id is to be shown.
enum TIShowType { istShow = 0, istShowModal = 1 };

// The interface every screen opened by id implements. The screen is a widget that owns
// itself: it frees itself when it closes, never when a caller lets go of the interface.
// A caller finds the interface on the created widget with dynamic_cast.
class IProcShow {
public:
    virtual ~IProcShow() = default;
    // Shows the screen as asked and returns the screen's own result.
    virtual int ShowDisplay(TIShowType AShowType) = 0;
    // The writer of the write-only property `Options`: the option lines ("Name=Value"),
    // handed over before `ShowDisplay`.
    virtual void SetOptions(const QStringList& AOptions) = 0;
};

// An integer from the option lines a screen is handed through `SetOptions`: the value of the
// first line "AName=Value" (the name compared without regard to case), AMissing when no line
// names it or its value is not a number. AFound, when given, says whether a line named it.
int PlugInOptionInt(const QStringList& AOptions, const QString& AName, int AMissing, bool* AFound = nullptr);

// The two lines most screens opened by id take: "SyoriType", the processing type (-1 when
// no line gives a number: the screen keeps its own), and "FormStyle" as the screen's style:
// 0 normal (also when missing or not a number), 1 and 2 the document styles as given, any
// other number 3, the style that stays on top.
struct TPlugInScreenOptions {
    int SyoriType = -1;
    int FormStyle = 0;
};
TPlugInScreenOptions PlugInScreenOptions(const QStringList& AOptions);

// A screen class as the registry keeps it: its identity and its constructor that takes
// the owner (nullptr: the application).
struct TPlugInFormClass {
    std::type_index type;
    std::function<QWidget*(QWidget* AOwner)> create;

    template <class T>
    static TPlugInFormClass of()
    {
        return {std::type_index(typeid(T)), [](QWidget* owner) -> QWidget* { return new T(owner); }};
    }
};

// Two lists with parallel indexes: the screen classes and their ids. The id list allows
// duplicates; look-ups compare without regard to letter case and take the first match.
class TPlugInFormRegistry {
public:
    // Adds a class under an id; a class that is already registered is ignored (its
    // first id stays the only one).
    void RegisterPlugInForm(const TPlugInFormClass& AClass, const QString& AId);

    // The index of the id (case-insensitive, first match), -1 when absent.
    int IndexOf(const QString& AId) const;
    const TPlugInFormClass& ClassAt(int AIndex) const;
    int Count() const { return static_cast<int>(m_classes.size()); }
    QString IdAt(int AIndex) const { return m_ids.at(AIndex); }

    enum class TCreateError { None, NotRegistered, NoInterface };
    struct TCreated {
        QWidget* form = nullptr;       // owned by the caller (or by itself once shown)
        IProcShow* procShow = nullptr; // the screen's interface, same object as `form`
        TCreateError error = TCreateError::None;
    };
    // The registry's side of opening a screen by id: finds the class, creates it with
    // `AOwner` and checks the interface. A screen without the interface is freed here
    // and reported as `NoInterface`; the registry shows no message itself.
    TCreated CreatePlugInForm(const QString& AId, QWidget* AOwner = nullptr) const;

    // Forgets every registration (tests only; the program never removes one).
    void Clear();

private:
    std::vector<TPlugInFormClass> m_classes;
    QStringList m_ids;
};

// The interface of a created widget, or nullptr when it does not implement one.
IProcShow* ProcShowOf(QWidget* AForm);

// The program's registry; screen modules register in their start-up function.
TPlugInFormRegistry& PlugInFormRegistry();

void RegisterPlugInForm(const TPlugInFormClass& AClass, const QString& AId);

template <class T>
void RegisterPlugInForm(const QString& AId)
{
    RegisterPlugInForm(TPlugInFormClass::of<T>(), AId);
}
