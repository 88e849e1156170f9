// The calls kept for programs written against 1.x of the kit, each where its
// work went in 2.0.
#include "controls/LinkLabel.h"

namespace trellwick {

void CLinkLabel::SetUpLabel()
{
    // Binding set the label up; what a 1.x program may have changed between
    // binding and this call is the style, which the link font follows.
    if (hwnd)
        FollowFont();
}

}  // namespace trellwick
