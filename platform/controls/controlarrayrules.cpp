/*
 * Words and throws the errors for control array operations that are refused. ControlArray calls
 * the load and unload checks before it changes its element list, so a refused call leaves the
 * array as it was.
 */
#include "platform/controls/controlarrayrules.h"

#include "platform/runtime/runtimeerror.h"

namespace platform::controls {

std::string ControlArrayRules::subscript(const std::string& name, int index) {
    return name + "(" + std::to_string(index) + ")";
}

void ControlArrayRules::throwNotLoaded(const std::string& name, int index) {
    throw RuntimeError(ErrorKind::SubscriptOutOfRange, "Subscript out of range: control array element " +
                                                           subscript(name, index) + " does not exist");
}

void ControlArrayRules::checkLoad(const std::string& name, int index, bool loaded) {
    // The range comes first, so load(-1) or load(32768) is a subscript error whatever loaded says;
    // 32767 is also the largest index that fits the std::int16_t passed to handlers.
    if (index < 0 || index > kMaxIndex)
        throw RuntimeError(ErrorKind::SubscriptOutOfRange, "Subscript out of range: cannot load " +
                                                               subscript(name, index) +
                                                               ", indexes run from 0 to 32767");
    if (loaded)
        throw RuntimeError(ErrorKind::InvalidProcedureCall,
                           "Object already loaded: " + subscript(name, index) + " exists already");
}

void ControlArrayRules::checkUnload(const std::string& name, int index) {
    // Every later load clones element 0, so it has to stay.
    if (index == 0)
        throw RuntimeError(ErrorKind::InvalidProcedureCall,
                           "Can't unload controls created at design time: " + subscript(name, 0));
}

} // namespace platform::controls
