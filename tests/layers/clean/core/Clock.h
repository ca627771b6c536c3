#pragma once
// Fixture: a core header that includes only its own folder.
#include "./sub/Tick.h"
