#pragma once

#include <array>
#include <cstring>
#include <functional>

class QWidget;

// Screens need to know whether the operator is in the middle of an input-method
// composition (Japanese text entry), for example to leave Enter and the arrow keys to the
// input method. This module watches the input-method events of the user-interface thread
// and tells every registered listener when a composition starts (also at every step of
// it) and when it ends.
//
// The input method speaks to a widget through QInputMethodEvent: an event with a preedit
// text is the start of a composition or a step of it; the first event without one after
// that (the committed text, or a cancelled composition) is its end.

// A listener: a method of an object, called with the widget the composition belongs to
// and true for a start or a step, false for the end. A listener is identified by its
// object and its method together.
class TIMEStartEndNotifyEvent {
public:
    TIMEStartEndNotifyEvent() = default;

    template <class T>
    static TIMEStartEndNotifyEvent of(T* AObject, void (T::*AMethod)(QWidget* AWnd, bool AStart))
    {
        static_assert(sizeof(AMethod) <= sizeof(MethodBytes), "method pointer too large");
        TIMEStartEndNotifyEvent e;
        e.FObject = AObject;
        std::memcpy(e.FMethod.data(), &AMethod, sizeof(AMethod));
        e.FCall = [AObject, AMethod](QWidget* AWnd, bool AStart) { (AObject->*AMethod)(AWnd, AStart); };
        return e;
    }

    bool SameAs(const TIMEStartEndNotifyEvent& AOther) const
    {
        return FObject == AOther.FObject && FMethod == AOther.FMethod;
    }
    void operator()(QWidget* AWnd, bool AStart) const
    {
        if (FCall)
            FCall(AWnd, AStart);
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    const void* FObject = nullptr;
    MethodBytes FMethod{};
    std::function<void(QWidget*, bool)> FCall;
};

// Appends the listener unless the same method of the same object is already listed.
void AddIMEListener(const TIMEStartEndNotifyEvent& AListener);
// Removes the listener when it is listed.
void RemoveIMEListener(const TIMEStartEndNotifyEvent& AListener);
// Calls every listener in list order. A listener added meanwhile is called from the next
// notification on; one removed meanwhile is not called any more.
void NotifyIMEListeners(QWidget* AWnd, bool AStart);

// The module's start-up: installs the watch on the application's events (once; the
// application must exist). Adding a listener starts the module when nobody has.
void InitIMEStartEnd();
// The module's shutdown: removes the watch and forgets every listener.
void DoneIMEStartEnd();
