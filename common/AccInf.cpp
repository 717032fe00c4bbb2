/*
 * Holds the one global AccInf and resets it to default member values.
 */
#include "common/AccInf.h"

TACCINF AccInf;

void resetAccInf() { AccInf = TACCINF(); }
