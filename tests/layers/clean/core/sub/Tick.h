#pragma once
// Fixture: a relative include that climbs but stays in core.
#include "../Clock.h"
