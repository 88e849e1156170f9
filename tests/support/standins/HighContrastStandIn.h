#pragma once
#include <windows.h>

#include <vector>

// Windows' high contrast where Wine has none: Wine 8 cannot switch it on
// (SPI_SETHIGHCONTRAST fails with error 1439) and SPI_GETHIGHCONTRAST always
// says off. While the stand-in lives, the program's own SystemParametersInfoA
// answers SPI_GETHIGHCONTRAST as Windows would, from the stand-in's setting,
// and passes every other question on. One at a time. The kit keeps its answer
// until the colours change: the stand-in makes it ask afresh as it comes and
// goes, and Switch tells the windows as Windows does.
class CHighContrastStandIn {
public:
    // High contrast on or off from the first question.
    explicit CHighContrastStandIn(bool on);
    ~CHighContrastStandIn();

    bool IsReady() const;
    // What the questions hear from now on; failing, the call fails as a
    // broken one would, with ERROR_INVALID_PARAMETER.
    void Set(bool on, bool failing = false);
    // The questions asked since the stand-in was made, or since the last call.
    int TakeQuestions();
    // What Windows sends every top-level window when the user switches high
    // contrast: the setting, then the new colours.
    void Switch(bool on, const std::vector<HWND>& topLevel);
};
