#include <windows.h>

// A call of a pure virtual function is a fault of the program: it ends the
// process at once. Without this definition the C++ runtime's own handler
// brings its unwinder, terminate handler and demangler into the exe.
extern "C" void __cxa_pure_virtual()
{
    TerminateProcess(GetCurrentProcess(), 3);
}
