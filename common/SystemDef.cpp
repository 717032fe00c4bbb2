/*
 * Defines the single process-wide settings record and its reset to defaults.
 */
#include "common/SystemDef.h"

TSystemDef SystemDef;

void resetSystemDef() { SystemDef = TSystemDef(); }
