#include "controls/AccessibleSlot.h"

#include "controls/AccessibleProxy.h"

namespace trellwick {

CAccessibleSlot::~CAccessibleSlot()
{
    Retire();
}

bool CAccessibleSlot::AnswerWithObject(WPARAM wParam, LRESULT& result)
{
    result = object->Answer(wParam);
    return true;
}

void CAccessibleSlot::Retire()
{
    if (!object)
        return;
    object->Retire();
    object = 0;
}

}  // namespace trellwick
