#pragma once
/// \file
/// What a dialog does for the colour mode (SetColourMode): its title bar,
/// its ground, and the colours of the platform's controls in it, which have
/// no dark look of their own that a documented call asks for.
#include <windows.h>

namespace trellwick {

/// At WM_INITDIALOG, after the controls are attached, and after every colour
/// change (IsColourChange): in dark, asks the window manager for a dark title
/// bar (Windows 11 and later) and gives the trees and lists dark colours; in
/// light after dark, gives them their light ones back. Nothing in a process
/// that has never been dark.
void ApplyColourMode(HWND dialog);
/// The dialog's answers in dark, for its map to ask before its other entries:
/// WM_CTLCOLOR* (the ground and the texts of the dialog, its statics and
/// edits) and the push buttons' NM_CUSTOMDRAW. False, with nothing done, in
/// light and for every other message.
bool AnswerColourMode(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
/// For a list view's map: its header's NM_CUSTOMDRAW in dark. False, with
/// nothing done, in light and for every other message.
bool AnswerHeaderColourMode(UINT msg, LPARAM lParam, LRESULT& result);
/// For a list view with check boxes, first in its map: in dark, WM_PAINT by
/// listProc (the list's own procedure) and then dark boxes over the light
/// ones of the list. False, with nothing done, in light and for other messages.
bool PaintCheckBoxesColourMode(HWND list, WNDPROC listProc, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
/// When a tooltip is made and at every colour change: dark colours, drawn
/// without the visual style, in dark; in light after dark, the style's look
/// back. Nothing in a process that has never been dark.
void ApplyColourModeToTip(HWND tip);

}  // namespace trellwick
