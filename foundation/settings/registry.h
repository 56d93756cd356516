#pragma once
// Registry helpers over the per-user profile store. Only HKEY_CURRENT_USER (and keys
// opened below it) maps to a store; the other predefined roots fail every call.
// Key paths may use '\' or '/'.
#include "platform/profilestore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

typedef std::intptr_t HKEY;
constexpr HKEY HKEY_CLASSES_ROOT = HKEY(0x80000000u);
constexpr HKEY HKEY_CURRENT_USER = HKEY(0x80000001u);
constexpr HKEY HKEY_LOCAL_MACHINE = HKEY(0x80000002u);
constexpr HKEY HKEY_USERS = HKEY(0x80000003u);

enum : std::uint32_t { KEY_READ = 0x20019, KEY_WRITE = 0x20006 };

// Keys: an opened key is a small handle naming its path; 0 on failure.
HKEY RegKeyOpen(HKEY root, const QString& subkey, std::uint32_t access = KEY_READ);
HKEY RegKeyCreate(HKEY root, const QString& subkey, std::uint32_t access = KEY_WRITE);
void RegKeyClose(HKEY key);
// Only the local machine (an empty name) can be reached.
HKEY RegKeyConnect(const QString& machine, HKEY root);

// The typed value record.
struct RegValue {
    std::uint32_t type = platform::REG_NONE;
    std::uint32_t dword = 0;  // type 4
    QByteArray data;          // other types: the value's bytes (texts with their zero)
    std::uint32_t size = 0;   // size of the bytes
};
void RegValueInit(RegValue& value);
void RegValueFree(RegValue& value);
bool RegValueToDword(const RegValue& value, std::uint32_t& out);
bool RegValueToBinary(const RegValue& value, QByteArray& out);
bool RegValueToText(const RegValue& value, QString& out);
bool RegValueToStringArray(const RegValue& value, QStringList& out);
bool RegValueFromDword(RegValue& value, std::uint32_t number);
bool RegValueFromBinary(RegValue& value, const QByteArray& bytes);
bool RegValueFromString(RegValue& value, const QString& text);
bool RegValueFromStringArray(RegValue& value, const QStringList& texts);

// Reads and writes; subkey may be empty (the root itself), valueName empty for the
// key's default value. A missing subkey fails a read; a write creates it.
bool RegValueQuery(HKEY root, const QString& subkey, const QString& valueName, RegValue& out);
bool RegValueSet(HKEY root, const QString& subkey, const QString& valueName, const RegValue& value);
// True when the value is text (types 1, 2, 6, 7) and its size with the terminating
// zero fits bufferSize; the buffer then holds it.
bool RegValueGetStringBuf(HKEY root, const QString& subkey, const QString& valueName, char* buffer, int bufferSize);
// True for a text value; out unchanged when the value is missing or of another type.
bool RegValueGetString(HKEY root, const QString& subkey, const QString& valueName, QString& out);
bool RegValueSetString(HKEY root, const QString& subkey, const QString& valueName, const QString& text);
bool RegValueGetDword(HKEY root, const QString& subkey, const QString& valueName, std::uint32_t& out);
bool RegValueSetDword(HKEY root, const QString& subkey, const QString& valueName, std::uint32_t number);
bool RegValueGetBinary(HKEY root, const QString& subkey, const QString& valueName, QByteArray& out);
bool RegValueSetBinary(HKEY root, const QString& subkey, const QString& valueName, const QByteArray& bytes);
bool RegValueGetStringArray(HKEY root, const QString& subkey, const QString& valueName, QStringList& out);
bool RegValueSetStringArray(HKEY root, const QString& subkey, const QString& valueName, const QStringList& texts);

// Deletes every subkey of the key, depth first.
bool RegKeyDeleteTree(HKEY key);
// With a value name deletes that value; without, the subkey and its whole tree.
bool RegKeyDelete(HKEY root, const QString& subkey, const QString& valueName = QString());
// The numbers of direct subkeys and values; both 0 and false on failure.
bool RegKeyQueryInfo(HKEY root, const QString& subkey, int& subkeyCount, int& valueCount);
