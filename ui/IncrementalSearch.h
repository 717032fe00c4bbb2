#pragma once

// The incremental search of a list by code: the keys typed on the list gather in a small
// edit shown in a balloon over the code column; when the typing pauses the list goes to the
// next row whose code begins with them. The lists of the selection dialogs share it.

#include <QChar>
#include <QString>
#include <QTimer>
#include <Qt>

#include <functional>
#include <memory>

class QLineEdit;
class TcxGridTableView;
class TdxCalloutPopup;

// The character that the key press adds to the search key: the character typed (the key
// event's text), so that the numeric pad's "+" adds "+" and a punctuation key the mark it
// carries, never a character made up from a key number; a Latin letter is taken in upper
// case, as codes are written (the search ignores case). Keys that type nothing printable
// (function and cursor keys, Enter, Space, Ctrl or Alt chords) add nothing and give false.
bool searchCharOfKey(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, QChar& AChar);

// The row the search goes to: the first row after AFocused whose code (ACodeOf) starts with
// AKey, letter case ignored, wrapping round to the first rows up to AFocused itself; -1 when
// no row of the ACount matches.
int fnIncSearchRow(int ACount, int AFocused, const std::function<QString(int)>& ACodeOf, const QString& AKey);

// The timer of the search. Enabling it (again) starts a full interval; its event runs
// OnTimer until it is disabled. Tests put a timer of their own in its place to drive the
// search by a clock of their own.
class TIncSerchTimer {
public:
    virtual ~TIncSerchTimer() = default;
    virtual int Interval() const = 0;
    virtual void SetInterval(int AValue) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool AValue) = 0;
    std::function<void()> OnTimer;
};

// The program's timer.
class TQtIncSerchTimer : public TIncSerchTimer {
public:
    TQtIncSerchTimer();
    int Interval() const override { return FInterval; }
    void SetInterval(int AValue) override;
    bool Enabled() const override { return FTimer.isActive(); }
    void SetEnabled(bool AValue) override;

private:
    QTimer FTimer;
    int FInterval = 0;
};

// The search over one list. The screen owns the list, the edit and the balloon; the search
// keeps the key and the timer.
class TIncrementalSearch {
public:
    struct TParts {
        TcxGridTableView* Grid = nullptr;
        QLineEdit* Edit = nullptr; // its max length bounds the key
        TdxCalloutPopup* Balloon = nullptr;
        int NoColumn = 0;                   // the balloon points past this column …
        int CodeColumn = 0;                 // … into nine tenths of this one
        std::function<QString(int)> CodeOf; // a row's code
        // Runs a step of the search the way the screen runs its handlers (its errors
        // reported by the screen).
        std::function<void(const std::function<void()>&)> Guard;
        std::function<void()> Searched; // after the list went to the row (the keys set again)
    };

    explicit TIncrementalSearch(TParts AParts);
    ~TIncrementalSearch();
    TIncrementalSearch(const TIncrementalSearch&) = delete;
    TIncrementalSearch& operator=(const TIncrementalSearch&) = delete;

    void SetTimer(std::unique_ptr<TIncSerchTimer> ATimer);
    TIncSerchTimer& Timer() const { return *FTimer; }
    const QString& Key() const { return FKey; }

    // A key pressed on the list: true when it went into the search key.
    bool KeyDown(int AKey, Qt::KeyboardModifiers AShift, const QString& AText);
    // The pause: the list goes to the row the key finds, then the search starts over.
    void TimerFired();
    // The key emptied, the edit and balloon hidden, the timer stopped.
    void Reset();

private:
    TParts FParts;
    std::unique_ptr<TIncSerchTimer> FTimer;
    QString FKey;
};
