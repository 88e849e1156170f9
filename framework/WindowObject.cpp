#include "framework/WindowObject.h"

namespace trellwick {

CWindowObject::CWindowObject() : hwnd(0)
{
}

CWindowObject::~CWindowObject()
{
}

void CWindowObject::OnLastMessage(HWND)
{
}

}  // namespace trellwick
