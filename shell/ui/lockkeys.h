#pragma once
// The keyboard's lock states (Caps, Num, Scroll Lock) as the window system holds
// them. Only some platforms can tell: X11 through its keyboard extension; the
// others (offscreen, Wayland) cannot, and then nothing is shown.
struct LockKeyStates {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

bool CanReadLockKeys();
// False when the platform cannot tell.
bool ReadLockKeys(LockKeyStates* states);
// The keys whose release may have changed a lock state.
bool IsLockKey(int qtKey);
