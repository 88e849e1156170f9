#pragma once
/// \file
/// Data exchange between a dialog's controls and its members, with validation.
#include <windows.h>

namespace trellwick {

/// What the binder hands to the dialog when a value fails its check.
struct ValidationFailure {
    int kind;     ///< VALIDATION_INT_RANGE: an integer outside its range
    int value;    ///< the value read
    int minimum;  ///< the smallest value allowed
    int maximum;  ///< the largest value allowed
};

/// The kinds of ValidationFailure.
enum { VALIDATION_INT_RANGE = 2 };

/// Moves values between a dialog's controls and its members: loading writes the
/// members into the controls, saving reads them back and checks them. A mixin
/// without data; THost is the dialog, a CWindowObject that supplies
/// ReportInvalidValue(UINT controlId, bool save, const ValidationFailure&).
template <class THost>
class CDialogDataBinder {
public:
    /// Loads member into the control's text, or saves the text into member and,
    /// with validate, checks it against minimum and maximum. False when the text
    /// is not a number (with a beep and the focus on the control) or out of range
    /// (after ReportInvalidValue).
    bool ExchangeInt(UINT controlId, int& member, bool isSigned, bool save, bool validate, int minimum, int maximum)
    {
        THost* dialog = static_cast<THost*>(this);
        BOOL translated = TRUE;
        if (save)
            member = static_cast<int>(GetDlgItemInt(dialog->hwnd, controlId, &translated, isSigned));
        else
            translated = SetDlgItemInt(dialog->hwnd, controlId, static_cast<UINT>(member), isSigned);
        if (!translated) {
            MessageBeep(0xFFFFFFFF);
            SetFocus(GetDlgItem(dialog->hwnd, controlId));
            return false;
        }
        if (save && validate && (member < minimum || member > maximum)) {
            ValidationFailure failure = {VALIDATION_INT_RANGE, member, minimum, maximum};
            dialog->ReportInvalidValue(controlId, save, failure);
            return false;
        }
        return true;
    }
};

}  // namespace trellwick
