#pragma once
// The look record of the owner-drawn button: 17 numbered fields, colours as
// COLORREF values with -1 (all bits) for none where the drawing allows it.
#include "platform/wintypes.h"

#include <cstdint>

struct ButtonLook {
    enum Field : int {
        Face = 0,
        Highlight = 1,
        Shadow = 2,
        InnerHighlight = 3,
        InnerShadow = 4,
        CaptionColor = 5,
        CaptionX = 6,
        CaptionY = 7,
        CaptionShadowColor = 8,
        CaptionShadowX = 9,
        CaptionShadowY = 10,
        FrameWidth = 11,
        InnerFrameWidth = 12,
        FrameGap = 13,
        Outline = 14,
        DisabledCaption = 15,
        Spare = 16,
        FieldCount = 17,
    };
    static constexpr std::int32_t kNone = -1;

    std::int32_t field[FieldCount] = {};

    std::int32_t& operator[](int index) { return field[index]; }
    std::int32_t operator[](int index) const { return field[index]; }
};

// The static default look; callers copy it before changing fields.
const ButtonLook& GetDefaultButtonLook();
