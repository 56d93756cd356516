/*
 * Builds the look every button starts from, once, and hands out a reference to that single
 * read-only record. ParseButtonCodes copies it and lets the codes change the copy.
 */
#include "foundation/text/buttonlook.h"

namespace {

ButtonLook MakeDefault()
{
    // All fields start at 0, and those not set below stay so: CaptionX, CaptionY, DisabledCaption
    // and Spare.
    ButtonLook look;
    look[ButtonLook::Face] = static_cast<std::int32_t>(RGB(192, 192, 192));
    look[ButtonLook::Highlight] = static_cast<std::int32_t>(RGB(255, 255, 255));
    look[ButtonLook::Shadow] = static_cast<std::int32_t>(RGB(128, 128, 128));
    // The inner pair uses the two outer colours the other way round.
    look[ButtonLook::InnerHighlight] = static_cast<std::int32_t>(RGB(128, 128, 128));
    look[ButtonLook::InnerShadow] = static_cast<std::int32_t>(RGB(255, 255, 255));
    look[ButtonLook::CaptionColor] = static_cast<std::int32_t>(RGB(0, 0, 0));
    look[ButtonLook::CaptionShadowColor] = static_cast<std::int32_t>(RGB(255, 255, 255));
    look[ButtonLook::CaptionShadowX] = 1;
    look[ButtonLook::CaptionShadowY] = 1;
    look[ButtonLook::FrameWidth] = 2;
    look[ButtonLook::InnerFrameWidth] = 2;
    look[ButtonLook::FrameGap] = 6;
    look[ButtonLook::Outline] = 1;
    return look;
}

} // namespace

const ButtonLook& GetDefaultButtonLook()
{
    // Created on the first call and kept until the program ends, so the reference stays valid.
    static const ButtonLook look = MakeDefault();
    return look;
}
