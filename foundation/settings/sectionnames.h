#pragma once
// The names of the settings file's sections, one spelling each for every subsystem.
// (The string table holds some of them too, for the Parts that look them up by id.)
inline constexpr char kSecGeneral[] = "General";
inline constexpr char kSecInit[] = "Init";
inline constexpr char kSecServer[] = "Server";
inline constexpr char kSecIntellisense[] = "Intellisense";
inline constexpr char kSecEditor[] = "EDITOR";
inline constexpr char kSecPrint[] = "PRINT";
inline constexpr char kSecCleanup[] = "Cleanup";
inline constexpr char kSecReformat[] = "Reformat";
inline constexpr char kSecVerifyLinks[] = "VerifyLinks";
inline constexpr char kSecLinkVerify[] = "LinkVerify";
inline constexpr char kSecWorkspace[] = "Workspace";
inline constexpr char kSecMru[] = "MRU";
inline constexpr char kSecHistory[] = "History";
inline constexpr char kSecRes[] = "Res";
inline constexpr char kSecResSel[] = "ResSel";
inline constexpr char kSecResBws[] = "ResBws";
