#pragma once

namespace velkar {

class TPictureRegistry;

// The built-in layouts a file is read as when the class of its own extension rejects it: each known
// by a fixed length (or a signature) of its own. A misnamed file (an FLI-Designer picture saved as
// .kla) is read as the one layout that takes it; a length two layouts share identifies neither.
// The lengths of the settings file's layouts are not among them: those are found by the settings
// formats themselves.
void RegisterIdentifiedLayouts(TPictureRegistry& registry);

}  // namespace velkar
