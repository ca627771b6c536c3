#pragma once
// Fixture: economy may include core.
#include "core/Clock.h"
