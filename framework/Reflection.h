#pragma once
/// \file
/// Notification reflection: a parent sends its children's notifications back to them.
#include <windows.h>

/// A reflected message's number: the number of the message it stands for,
/// raised by this base, with the same wParam and lParam.
const UINT REFLECT_BASE = 0x2000;

/// A control map's last entry: answers every reflected number that the parent
/// can send with what DefWindowProcA gives for the message it stands for, so
/// that none reaches the control's own procedure. False for any other message.
bool AnswerReflectedDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
