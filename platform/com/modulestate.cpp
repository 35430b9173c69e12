/*
 * Holds the single ModuleState, built on the first call to instance().
 */
#include "platform/com/modulestate.h"

namespace platform::com {

ModuleState& ModuleState::instance() {
    static ModuleState state;
    return state;
}

} // namespace platform::com
