#pragma once

// Drives modal windows from a test: one step for each showing of a window of a class, run
// from the window's own modal loop once it shows.

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class ModalScript : public QObject {
public:
    ModalScript(const char* AClassName, std::vector<std::function<void(QWidget&)>> ASteps)
        : FClassName(AClassName), FSteps(std::move(ASteps))
    {
        qApp->installEventFilter(this);
    }
    ~ModalScript() override { qApp->removeEventFilter(this); }

    // The steps that have run.
    std::size_t Ran() const { return FNext; }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show && AObject->isWidgetType() && AObject->inherits(FClassName) &&
            static_cast<QWidget*>(AObject)->isWindow()) {
            QPointer<QWidget> window = static_cast<QWidget*>(AObject);
            QTimer::singleShot(0, this, [this, window] {
                if (window && window->isVisible() && FNext < FSteps.size())
                    FSteps[FNext++](*window);
            });
        }
        return false;
    }

private:
    const char* FClassName;
    std::vector<std::function<void(QWidget&)>> FSteps;
    std::size_t FNext = 0;
};
