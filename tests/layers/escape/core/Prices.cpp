// Fixture: a core file reaching economy through a relative path.
#include "../economy/MoneyManager.h"
