// Compiled only to make the precompiled header that the GoogleTest executables reuse; linked nowhere.
