/*
 * Starts an object unbound and gives it an empty last-message hook.
 */
#include "framework/WindowObject.h"

CWindowObject::CWindowObject() : hwnd(0)
{
}

CWindowObject::~CWindowObject()
{
}

void CWindowObject::OnLastMessage(HWND)
{
}
