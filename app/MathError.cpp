// The program raises no math errors (its numbers are integers). MinGW-w64's
// default handler would print one to a standard error that a GUI program
// lacks, and brings its texts into the exe; this one takes the run time's
// default handling, as the platform's own run time does.
struct _exception;

extern "C" int __cdecl _matherr(struct _exception*)
{
    return 0;
}
