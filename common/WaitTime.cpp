// A wait that keeps the application's events going.
#include "common/WaitTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

bool fnWaitTime(int Milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < Milliseconds) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}
