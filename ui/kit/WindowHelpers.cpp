// Window, message and measuring routines of the user-interface thread.
#include "ui/kit/WindowHelpers.h"

#include "common/RtlErrors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cmath>
#include <limits>

namespace {

// Twice the height of the sizing frame that the program draws around its windows itself.
constexpr int kDoubledFrameHeight = 8;

} // namespace

void pcForceForeground(QWidget* Window)
{
    // A null window is ignored, as it is in pcFlushInputMessages.
    if (!Window)
        return;
    // A minimized window is restored to normal size first, before it is raised and activated.
    if (Window->isMinimized())
        Window->showNormal();
    Window->raise();
    Window->activateWindow();
}

void pcFlushInputMessages(QWidget* Window)
{
    if (!Window)
        return;
    // Only these posted input event types are removed for the window; paint, timer and every other
    // posted event stay in the queue.
    static const QEvent::Type kInput[] = {
        QEvent::MouseButtonPress,
        QEvent::MouseButtonRelease,
        QEvent::MouseButtonDblClick,
        QEvent::MouseMove,
        QEvent::Wheel,
        QEvent::KeyPress,
        QEvent::KeyRelease,
    };
    for (QEvent::Type t : kInput)
        QCoreApplication::removePostedEvents(Window, t);
}

QWidget* fnFindWindowByName(const QString& ClassName, const QString& Title)
{
    // The keyword is compared without case, so "Desktop" or "DESKTOP" also gives nullptr.
    if (ClassName.compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return nullptr;
    if (ClassName.isEmpty() && Title.isEmpty())
        return nullptr;
    // The first match in the application's top-level list is returned; a second window with the
    // same class and title is never reached.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!ClassName.isEmpty() && QString::fromLatin1(w->metaObject()->className()) != ClassName)
            continue;
        if (!Title.isEmpty() && w->windowTitle() != Title)
            continue;
        return w;
    }
    return nullptr;
}

int fnScaleDpi(int Value, int TargetDpi, int SourceDpi)
{
    if (SourceDpi == 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // An application with no primary screen leaves SourceDpi at 0, which throws below unless
        // TargetDpi is also 0, in which case Value comes back unchanged.
        SourceDpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 0;
    }
    if (TargetDpi == SourceDpi)
        return Value;
    if (SourceDpi == 0)
        throw rtl::InvalidOpError(QStringLiteral("fnScaleDpi: no pixels per inch to scale from"));
    // The product is formed in 64 bits so it cannot overflow before the division; e.g. 100 x 144 /
    // 96 = 150, and -7 x 96 / 144 = -672 / 144 = -4, truncated toward zero.
    const long long scaled = static_cast<long long>(Value) * TargetDpi / SourceDpi;
    if (scaled > std::numeric_limits<int>::max() || scaled < std::numeric_limits<int>::min())
        throw rtl::OverflowError(QStringLiteral("fnScaleDpi: the result is beyond the integer range"));
    return static_cast<int>(scaled);
}

int fnAdjustFrameSize(int Size, int Mode) { return fnAdjustFrameSize(Size, Mode, kDoubledFrameHeight); }

int fnAdjustFrameSize(int Size, int Mode, int FrameSize)
{
    // 7 is the only F below 8 that reaches the switch, and it enlarges Size: Mode 0 gives Size +
    // 1, Mode 1 gives Size + 2; with F 12 and Mode 1, Size 100 becomes 92.
    if (FrameSize == 8 || FrameSize < 7)
        return Size;
    switch (Mode) {
    case 0: return Size - (FrameSize - 8);
    case 1: return Size - 2 * (FrameSize - 8);
    default: return Size;
    }
}

int fnGetTextWidth(const QString& Text, const QFont& Font, double Factor)
{
    const QFontMetrics metrics(Font);
    // The fraction is dropped: an advance of 50 gives 75 at Factor 1.5 and 62 at Factor 1.25.
    return static_cast<int>(std::trunc(metrics.horizontalAdvance(Text) * Factor));
}
