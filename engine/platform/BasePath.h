// Where the running executable lives, so that what was installed beside it can be found.
#pragma once
#include <string>

namespace engine {

// The executable's folder, without a trailing slash; "" when the system cannot tell.
// Needs no started video system.
std::string ExecutableDir();

}  // namespace engine
