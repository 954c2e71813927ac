#include "main.h"

namespace shell {

void installFileDialogHook() {}

} // namespace shell
