#pragma once
// The POINTNET editor: a number of up to five digits, kept with Ok or put
// back as it was with Abort.

#include "marlinex/marlinex.h"

void editPointnet(Marlinex& program);
