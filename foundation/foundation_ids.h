#pragma once
// Named constants of the foundation library: inter-program link ids and codes.

// Application ids of the inter-program link, and the profile key holding its values.
inline constexpr char LINK_PROFILE_KEY[] = "Software/Ostrany";
inline constexpr char LINK_APP_QUARN[] = "QUARN";
inline constexpr char LINK_APP_PAVILO[] = "PVL";
inline constexpr char LINK_APP_FENNIC[] = "FNC";
// The sibling program's file in the program folder, used when it has not registered.
inline constexpr char LINK_FENNIC_PROGRAM[] = "Fennic";

// Command codes of the inter-program link.
enum : unsigned {
    LINK_CODE_OPEN = 0,         // open a file or address in the receiver's editor
    LINK_CODE_OPEN_AND_FIND = 1, // "path;text": open the file and select the text
    LINK_CODE_PAGE_LOADED = 3,  // the companion browser has loaded the page under debugging
    LINK_CODE_DISCONNECT = 4,   // the companion browser is closing
    LINK_CODE_CLOSE = 5,        // the companion browser is asked to close
};
