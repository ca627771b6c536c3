/*
 * Builds per-level keys: prefix "p_" with 1, 0, 7 gives "p_1_0_7".
 */
#include "core/PrefKeys.h"

#include "engine/core/Log.h"

namespace core::PrefKeys {

std::string PerLevel(std::string_view prefix, int world, int subWorld, int level) {
    return engine::Cat(prefix, world, '_', subWorld, '_', level);
}

}  // namespace core::PrefKeys
