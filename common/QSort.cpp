#include "common/QSort.h"

#include <utility>

void pcQSort(rtl::DynArray<TQSORT>& aKeys, int aLow, int aHigh)
{
    if (aLow >= aHigh)
        return;
    if (aLow < 0 || aHigh > aKeys.high())
        throw rtl::RangeError(QStringLiteral("sort range %1..%2 outside 0..%3").arg(aLow).arg(aHigh).arg(aKeys.high()));
    // The partition step of the system's quick sort; the smaller part is sorted by
    // recursion and the larger one by the loop, so the depth stays logarithmic.
    int low = aLow, high = aHigh;
    while (low < high) {
        const QString pivot = aKeys[low + (high - low) / 2].Key;
        int i = low, j = high;
        do {
            while (aKeys[i].Key < pivot)
                ++i;
            while (pivot < aKeys[j].Key)
                --j;
            if (i <= j) {
                std::swap(aKeys[i], aKeys[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - low < high - i) {
            if (low < j)
                pcQSort(aKeys, low, j);
            low = i;
        } else {
            if (i < high)
                pcQSort(aKeys, i, high);
            high = j;
        }
    }
}
