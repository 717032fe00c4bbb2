#pragma once

#include <QTimer>

#include <functional>

// The timer of the data list's incremental search. Enabling it (again) starts a full
// interval; its event runs OnTimer until it is disabled. Tests put a timer of their own
// in its place to drive the search by a clock of their own.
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
    TQtIncSerchTimer()
    {
        FTimer.setSingleShot(false);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (OnTimer)
                OnTimer();
        });
    }
    int Interval() const override { return FInterval; }
    void SetInterval(int AValue) override
    {
        FInterval = AValue;
        if (FTimer.isActive())
            FTimer.start(FInterval);
    }
    bool Enabled() const override { return FTimer.isActive(); }
    void SetEnabled(bool AValue) override
    {
        if (AValue)
            FTimer.start(FInterval);
        else
            FTimer.stop();
    }

private:
    QTimer FTimer;
    int FInterval = 0;
};
