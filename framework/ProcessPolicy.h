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
/// one alive: the objects bound at any one time then share its stubs (256 on
/// x86, 169 on x64), and an object beyond them is left unbound.
bool ProhibitDynamicCode();

}  // namespace trellwick
