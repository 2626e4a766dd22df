// Compiles the capability declarations with the library's warnings.
#include "sdk/Capabilities.h"
