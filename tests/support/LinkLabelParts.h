#pragma once
#include <windows.h>

#include "controls/LinkLabel.h"

// What a link label keeps to itself (its fonts, colours, cursor and whether
// it paints), read through the members that only a label of the kit's own
// kind sees: a pointer to a protected member, named through this class, may
// be applied to any label.
class CLinkLabelParts : public trellwick::CLinkLabel {
public:
    static bool PaintsItselfOf(const CLinkLabel& label) { return (label.*&CLinkLabelParts::PaintsItself)(); }
    static HFONT LinkFontOf(const CLinkLabel& label) { return (label.*&CLinkLabelParts::LinkFont)(); }
    static HFONT NormalFontOf(const CLinkLabel& label) { return (label.*&CLinkLabelParts::NormalFont)(); }
    static HCURSOR LinkCursorOf(const CLinkLabel& label) { return (label.*&CLinkLabelParts::LinkCursor)(); }
    static COLORREF LinkColorOf(const CLinkLabel& label) { return (label.*&CLinkLabelParts::LinkColor)(); }
    static COLORREF VisitedColorOf(const CLinkLabel& label) { return (label.*&CLinkLabelParts::VisitedColor)(); }
};

inline bool PaintsItselfOf(const trellwick::CLinkLabel& label) { return CLinkLabelParts::PaintsItselfOf(label); }
inline HFONT LinkFontOf(const trellwick::CLinkLabel& label) { return CLinkLabelParts::LinkFontOf(label); }
inline HFONT NormalFontOf(const trellwick::CLinkLabel& label) { return CLinkLabelParts::NormalFontOf(label); }
inline HCURSOR LinkCursorOf(const trellwick::CLinkLabel& label) { return CLinkLabelParts::LinkCursorOf(label); }
inline COLORREF LinkColorOf(const trellwick::CLinkLabel& label) { return CLinkLabelParts::LinkColorOf(label); }
inline COLORREF VisitedColorOf(const trellwick::CLinkLabel& label) { return CLinkLabelParts::VisitedColorOf(label); }
