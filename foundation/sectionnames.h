#pragma once
// The names of the settings file's sections, one spelling each, for every subsystem.
inline constexpr char kSecGeneral[] = "General";
inline constexpr char kSecIntellisense[] = "Intellisense";
