#pragma once
/// \file
/// Notification reflection: a parent sends its children's notifications back to them.
#include <windows.h>

namespace trellwick {

/// A reflected message's number: the number of the message it stands for,
/// raised by this base, with the same wParam and lParam.
const UINT REFLECT_BASE = 0x2000;

/// A control map's last entry: answers every reflected number that the parent
/// can send with what DefWindowProcA gives for the message it stands for, so
/// that none reaches the control's own procedure. False for any other message.
bool AnswerReflectedDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

/// Reflection for a parent of any kind, a plain window procedure included:
/// sends a child's notification back to the child it concerns, its number
/// raised by REFLECT_BASE, with the child's reply in result. False, and
/// nothing sent, when the message names no child or is not one that is reflected.
bool ReflectNotification(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace trellwick
