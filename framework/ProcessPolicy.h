#pragma once
/// \file
/// Process-wide protections a program asks for at its start.
#include <windows.h>

namespace trellwick {

/// Asks that libraries load from the system folder only
/// (SetDefaultDllDirectories with LOAD_LIBRARY_SEARCH_SYSTEM32), so that no DLL
/// beside the program or in the current folder is ever loaded in place of a
/// system one. Call it first, before anything loads a library. The call is
/// looked up when it is made: false where the system lacks it or refuses.
bool LoadLibrariesFromSystemFolderOnly();

/// Asks the system to refuse every executable page made from now on (the
/// dynamic-code policy, SetProcessMitigationPolicy with
/// ProcessDynamicCodePolicy), looked up when it is made: false where the system
/// lacks it or refuses. It holds for every module of the process, for its
/// life: only for a program that knows nothing foreign is loaded into it, as
/// screen readers' helpers, input methods and shell extensions fail under it.
/// The thunks' stubs then come only from pages already
/// made, so call it while a CProcThunk holds the first page, and keep that
/// one alive: the objects bound at any one time then share its other stubs
/// (a page holds 255 on x86 and 127 on x64, by the size of a stub's slot, so
/// 254 and 126 beside the one kept), and an object beyond them is left unbound.
bool ProhibitDynamicCode();

}  // namespace trellwick
