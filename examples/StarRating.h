#pragma once
#include <trellwick/controls/EnhancedControl.h>
#include <trellwick/framework/TextCopy.h>

// A static turned into a rating of up to five stars (0: not rated yet). A
// click on a star gives that many; the arrows take one more or one fewer
// (Right towards the line's end, which a mirrored window has on the left),
// Home none and End five. The parent hears RATING_CHANGED (WM_COMMAND) at each
// change the user makes and reads Value(); screen readers hear a slider named
// by the label before it, with the value text its host gives.
class CStarRating : public trellwick::CEnhancedControl {
public:
    enum { STARS = 5, RATING_CHANGED = 0x0100 };

    CStarRating();

    int Value() const { return value; }
    // Shows stars (0 to STARS; others are taken as the nearest). A value the
    // program sets tells the parent nothing unless notify says so.
    void SetValue(int stars, bool notify = false);
    // The value's text for screen readers, in the host's language: format
    // with %d where the number of stars goes ("%d of 5 stars", the default).
    // False when it cannot be copied; the format then stays as it was.
    bool SetValueFormat(const char* format);

private:
    bool OnPress(POINT point) override;
    bool OnKeyDown(WPARAM key) override;
    void PaintControl(HDC dc) override;
    trellwick::CAccessibleProxy* MakeAccessible() override;
    int StarSize() const;
    void ShowValue();

    int value;
    trellwick::CUniqueText format;     // null for the default
    trellwick::CUniqueText valueText;  // what screen readers read
};
