#pragma once

#include "core/TPictureRegistry.h"

namespace velkar {

// Registers every picture class in the fixed order in which they override one another (later
// entries win for the same extension), the settings-defined formats of velkar.ini among them.
// Call once at start-up, after the settings file's location is final.
void RegisterBuiltInFormats(TPictureRegistry& registry);

}  // namespace velkar
