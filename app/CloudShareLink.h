#pragma once

// The program's cloud-share link for the wizard: the communication form behind the
// wizard's cloud copy of the chosen data set.

#include "app/CloudShareSeams.h"

// Installs the factory that makes the communication form for the wizard.
void installCloudShareLink();
