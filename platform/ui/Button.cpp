/*
 * Runs the button's onClick event when it is clicked while interactable.
 */
#include "platform/ui/Button.h"

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(Button)

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace eng
